#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/Camera.h"

namespace tidepool::ui {
class TutorialHandOverlayUI;
}

namespace tidepool::core {

enum class HandActionTypes { Free = 0, Drag = 1, Click = 2 };
enum class LoopTypes { None = 0, Normal = 1, PingPong = 2 };

// One showing of the tutorial hand: the gesture, seen through a camera, from one world point to another.
struct HandMovementData {
    engine::Ref<engine::Camera> RenderingCam;
    HandActionTypes HandActionType = HandActionTypes::Click;
    engine::Vector3 StartWorldPos{0};
    engine::Vector3 EndWorldPos{0};
    LoopTypes LoopType = LoopTypes::None;
    float Time = 1.f;  // seconds for one movement from start to end
};

// Owns the tutorial hand overlay and decides whether the hand may show: only for the game types in the
// configured tutorial list.
class TutorialManager final : public engine::Behaviour {
public:
    static TutorialManager* Instance() { return _instance; }

    // Once, at start-up (after the rewarded keys, before the level manager): opens the hand's overlay,
    // which stays open for the whole run.
    void Initialize();

    static void ShowHand(const HandMovementData& data);
    static void HideHand();

protected:
    void OnDestroy() override;

private:
    inline static TutorialManager* _instance = nullptr;
    engine::Ref<ui::TutorialHandOverlayUI> _tutorialHandOverlayUi;
};

}  // namespace tidepool::core
