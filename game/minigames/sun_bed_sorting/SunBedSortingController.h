#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingLevel.h"

namespace tidepool::engine {
class Camera;
class Canvas;
class Scene;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::minigames::sun_bed_sorting {

class ObjectPlace;
class ObjectPlaceControl;
class ObjectToSort;

// The play of Sun Bed Sorting: builds a level's items on their places and checks the level after every drop.
// A check lets every group see whether it is done and, once every item is in a done group, wins: a success
// pulse, and the mini-game finishes one second later.
//
// The places, groups and items are wired to the controller of their own copy when it is built, so a copy
// being torn down can never reach the next level's controller.
class SunBedSortingController final : public engine::Behaviour {
public:
    static constexpr int kScorePerGroup = 50;
    static constexpr float kWinFinishDelay = 1.f;

    struct Materials {
        engine::Material redMat, greenMat, blueMat;
        engine::Material ghostPlaceMat;  // the place a dragged item will drop into
        engine::Material ghostMat;       // any other free place

        const engine::Material& Of(ObjectToSortType type) const;
    };
    // Builds one item (the item template) under the parent, wired to the controller.
    using ObjectToSortPrefab =
        std::function<ObjectToSort&(engine::Scene&, engine::Transform& parent, SunBedSortingController&)>;

    // The scene as the template's builder made it.
    struct Parts {
        engine::Camera* miniGameCamera = nullptr;
        engine::Canvas* miniGameCanvas = nullptr;
        std::vector<ObjectPlace*> objectPlaces;  // kPlaceCount, in level order
        std::vector<ObjectPlaceControl*> groups;
        std::vector<SunBedSortingLevel> levels;
        engine::Transform* objectToSortsParent = nullptr;
        engine::Transform* objectToSortRotation = nullptr;
        ObjectToSortPrefab objectToSortPrefab;
        Materials materials;
    };

    // Raised at the start of every level check: every group checks itself.
    engine::Event<> ControlPlacements;

    void SetUp(Parts parts);

    // Builds level levelIndex: an item of its colour on every place that has one, the ghost on every other,
    // then checks the level once. An index beyond the authored levels plays them again from the first, as
    // the other mini-games do, and says so in the log.
    void Init(int levelIndex);
    void ControlLevel();
    // Starts the finishing routine, once.
    void Win();
    // Money for the level, through the manager on this object.
    void GetScore(int score);

    engine::Camera* MiniGameCamera() const { return miniGameCamera.get(); }
    engine::Canvas* MiniGameCanvas() const { return miniGameCanvas.get(); }
    const Materials& GetMaterials() const { return _materials; }
    bool ControlLevelFinished() const { return controlLevelFinished; }
    const std::vector<engine::Ref<ObjectToSort>>& ObjectToSorts() const { return objectToSorts; }
    const std::vector<engine::Ref<ObjectPlace>>& ObjectPlaces() const { return objectPlaces; }
    const std::vector<engine::Ref<ObjectPlaceControl>>& Groups() const { return _groups; }
    const std::vector<SunBedSortingLevel>& Levels() const { return levels; }
    // The level Init built (after wrapping); -1 before.
    int PlayedLevel() const { return _playedLevel; }
    bool IsWon() const { return _won; }

private:
    engine::Ref<engine::Camera> miniGameCamera;
    engine::Ref<engine::Canvas> miniGameCanvas;
    std::vector<engine::Ref<ObjectToSort>> objectToSorts;
    std::vector<engine::Ref<ObjectPlace>> objectPlaces;
    std::vector<engine::Ref<ObjectPlaceControl>> _groups;
    std::vector<SunBedSortingLevel> levels;
    engine::Ref<engine::Transform> objectToSortsParent;
    engine::Ref<engine::Transform> objectToSortRotation;
    ObjectToSortPrefab objectToSortPrefab;
    Materials _materials;
    bool controlLevelFinished = true;
    bool _won = false;
    int _playedLevel = -1;
};

}  // namespace tidepool::minigames::sun_bed_sorting
