#pragma once

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/minigames/sun_bed_sorting/ObjectPlace.h"
#include "game/minigames/sun_bed_sorting/ObjectPlaceControl.h"
#include "game/minigames/sun_bed_sorting/ObjectToSort.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingContent.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingController.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingMiniGameManager.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingTemplate.h"
#include "tests/game/FingerPlay.h"

namespace tidepool::minigames::sun_bed_sorting::testing {

inline std::shared_ptr<const SunBedSortingContent> ShippedContent() {
    static const auto content = std::make_shared<const SunBedSortingContent>(
        SunBedSortingContent::Load(SunBedSortingContent::DefaultPath()));
    return content;
}

// The shipped look with beds and one level written by the test: beds of the given sizes, 1.4 apart in depth,
// the first the furthest.
inline std::shared_ptr<const SunBedSortingContent> OneLevel(
    std::vector<int> bedSizes, std::array<ObjectToSortType, kPlaceCount> objects,
    PositionSetType follow = PositionSetType::StaticY) {
    SunBedSortingContent content = *ShippedContent();
    content.beds.clear();
    const float front = 0.7f * static_cast<float>(bedSizes.size() - 1);
    for (size_t i = 0; i < bedSizes.size(); ++i)
        content.beds.push_back({{0, 0, front - 1.4f * static_cast<float>(i)}, 0, bedSizes[i]});
    content.positionSetType = follow;
    content.levels = {{"test", objects}};
    return std::make_shared<const SunBedSortingContent>(std::move(content));
}

// The whole start-up scene playing one Sun Bed Sorting level (Qa, with the variant given) and a finger to
// play it with.
class SunBedSortingPlay : public tidepool::testing::FingerPlay {
public:
    explicit SunBedSortingPlay(int variant = 0,
                               std::shared_ptr<const SunBedSortingContent> content = ShippedContent())
        : FingerPlay(Options(variant, std::move(content))) {}

    static tidepool::testing::GameTestWorld::Options Options(
        int variant, std::shared_ptr<const SunBedSortingContent> content) {
        tidepool::testing::GameTestWorld::Options options;
        options.miniGames = {SunBedSortingTemplate(std::move(content))};
        options.levels = std::vector<core::LevelData>{
            {"Sun Bed Sorting", core::LevelIDs::Qa, core::MiniGameTypes::SunBedSorting, variant}};
        options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Qa};
        return options;
    }

    SunBedSortingMiniGameManager& Manager() const {
        return *dynamic_cast<SunBedSortingMiniGameManager*>(
            core::MiniGameSystemManager::CurrentMiniGameManager());
    }
    SunBedSortingController& Controller() const { return *Manager().Controller(); }
    ObjectPlace& Place(int index) const {
        return *Controller().ObjectPlaces().at(static_cast<size_t>(index));
    }
    ObjectToSort* ItemAt(int place) const { return Place(place).objectToSort(); }
    ObjectPlaceControl& Group(int index) const {
        return *Controller().Groups().at(static_cast<size_t>(index));
    }
    const engine::Camera& Camera() const { return *Manager().MiniGameCamera(); }

    // What every place holds now.
    std::vector<ObjectToSortType> Layout() const {
        std::vector<ObjectToSortType> layout;
        for (int i = 0; i < kPlaceCount; ++i)
            layout.push_back(ItemAt(i) ? ItemAt(i)->Type() : ObjectToSortType::Empty);
        return layout;
    }

    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        return engine::Vector2(Camera().WorldToScreenPoint(world));
    }
    // On the item's bag.
    engine::Vector2 ItemPoint(int place) const {
        return ScreenOf(ItemAt(place)->ObjectRenderer()->transform().Position());
    }
    // Where the finger brings an item sliding at its height onto the place.
    engine::Vector2 PlacePoint(int place) const {
        return ScreenOf(Place(place).ObjectPlacePivot()->Position());
    }

    // A pressed finger from from to to in steps, one move a frame, and two more frames for the physics to
    // see where it went.
    void DragFinger(engine::Vector2 from, engine::Vector2 to, int pointerId = 0, int steps = 10) {
        MoveFingerInSteps(from, to, steps, pointerId);
        RunFrames(2);
    }
    void PressAndDrag(engine::Vector2 from, engine::Vector2 to, int pointerId = 0) {
        Down(from, pointerId);
        DragFinger(from, to, pointerId);
    }
    // Carries the item on one place over another and lets go there.
    void Carry(int from, int to, int pointerId = 0) {
        const engine::Vector2 end = PlacePoint(to);
        PressAndDrag(ItemPoint(from), end, pointerId);
        Up(end, pointerId);
    }
    // Carries and waits for the item to settle.
    void Move(int from, int to) {
        Carry(from, to);
        RunFor(ObjectToSort::kDropSeconds + 0.1);
    }
};

}  // namespace tidepool::minigames::sun_bed_sorting::testing
