#pragma once

#include <string_view>

namespace tidepool::minigames::crossy_sharks {

// The rules of Crossy Sharks. Timings are seconds of game time, lengths world units.
struct CrossySharkConstants {
    static constexpr int kSwimmersToSave = 3;
    static constexpr std::string_view kCounterSuffix = "/3";

    // One tap swims one step along +z.
    static constexpr float kStepLength = 0.57f;
    static constexpr float kStepDuration = 0.25f;
    // The camera follows the swimmer's step target this far behind it (x and y stay).
    static constexpr float kCameraBehindTarget = 1.3f;
    static constexpr float kCameraFollowDuration = 0.3f;
    static constexpr float kCameraReturnDuration = 0.2f;
    static constexpr float kCameraReturnDelayAfterSave = 0.5f;
    static constexpr float kCameraReturnDelayAfterDeath = 0.3f;
    static constexpr float kQueueAdvanceDuration = 0.25f;
    static constexpr float kDockSettleDuration = 0.5f;
    static constexpr float kFinishDelayAfterThirdSave = 2.f;
    // The tutorial hand taps over the start this long after the mini-game starts.
    static constexpr float kTutorialDelay = 2.f;

    // Sharks turn at these world x and lean into their turn.
    static constexpr float kLaneLeftEnd = -3.f;
    static constexpr float kLaneRightEnd = 3.f;
    static constexpr float kSharkRoll = -15.f;
    static constexpr float kDefaultSharkAnimTime = 4.f;

    static constexpr int kSwimmerLayer = 25;
    static constexpr std::string_view kRewardedPlacement = "CrossRoadRewarded";
    static constexpr std::string_view kStageCompleteEvent = "GD_CrossySharks_StageComplete";

    // Animator states.
    static constexpr std::string_view kSwimmingState = "Swimming_Guy_Swimming";
    static constexpr std::string_view kClimbingState = "Swimming_Guy_Climbing";
    static constexpr std::string_view kDeathState = "Swimming_Guy_Death";
    static constexpr std::string_view kIdleState = "Swimming_Guy_Idle";
    static constexpr std::string_view kSharkAttackState = "Shark_Attack";
};

}  // namespace tidepool::minigames::crossy_sharks
