#pragma once

#include "bots/MiniGameBot.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/math/Types.h"

namespace tidepool::engine {
class Camera;
class GameObject;
}  // namespace tidepool::engine
namespace tidepool::ui {
class Floating3DItemOverlayUIsHandler;
}

namespace tidepool::bots {

// A player's answers to the rewards around the mini-games, through the pointer only. In the chest room the
// winning mode opens closed chests while keys are left, tries the rewarded chest and the bonus keys once
// each (when a video is there) and then leaves; outside the room it pops the key bubble and asks the money
// bubble for its video. The random mode does any of that at random moments, leaving the room early too.
// While a video it asked for plays, it waits, as a person in front of the video must, and so does the
// mini-game's bot. A tap goes out only when the game would give it to the thing aimed at (nothing of the
// UI in front of it).
class RewardsBot {
public:
    static constexpr float kRandomTapsPerSecond = 1.5f;
    // A video whose outcome never came is given up after this long (real seconds).
    static constexpr float kVideoPatienceSeconds = 30.f;
    // How long the winning player waits in the room for a video to load before passing an offer by.
    static constexpr float kVideoWaitSeconds = 8.f;

    RewardsBot();

    // Plays the chest room while it runs and waits out the videos it asked for: true then, and the
    // mini-game's bot must wait.
    bool TickChestRoom(BotContext& context);
    // Pops or asks the bubbles, if the mini-game's bot left the pointer free this frame.
    void TickBubbles(BotContext& context);

private:
    bool TapIfItHits(BotContext& context, engine::Vector3 worldPoint, const engine::Camera& camera,
                     const engine::GameObject& target);
    bool TapVideoOffer(BotContext& context, engine::Vector3 worldPoint, const engine::Camera& camera,
                       const engine::GameObject& target);
    void VideoAsked(BotContext& context);
    void PlayRoom(BotContext& context);
    // Whether the winning player takes an offer now: true with a video; false while one may still load.
    // Once the wait is over the offer is passed by (tried).
    bool TakeOffer(BotContext& context, bool& tried);
    bool Chance(BotContext& context) const;

    engine::Ref<ui::Floating3DItemOverlayUIsHandler> _stage;
    engine::Subscription _videoOutcomes;
    bool _videoPending = false;
    float _videoAskedAt = 0;
    // What has been tried in the room's current opening.
    bool _roomRunning = false;
    bool _triedRewardedChest = false;
    bool _triedBonusKeys = false;
    float _offerWaitSince = -1;
};

}  // namespace tidepool::bots
