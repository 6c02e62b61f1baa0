#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/core/ILightAndShadowSettingsOverridable.h"
#include "game/core/MiniGameManager.h"
#include "game/core/TweenWrapper.h"
#include "services/AdResult.h"

namespace tidepool::engine {
class Button;
class Camera;
class Transform;
class World;
}  // namespace tidepool::engine

namespace tidepool::meta::chest_room {

class BaseChestBehaviour;
class ChestBehaviour;
class KeyBehaviour;

// The chest room. Every opening shuffles the chests over the room's places and gives the player three keys;
// each key opens one normal chest. With the keys spent the player may watch a rewarded video ("3MoreKeys")
// for three more, once per opening, or leave; once the bonus keys are spent too the room is left by itself a
// second later. The rewarded chest takes a video instead of a key. Everything here runs while the game clock
// is stopped: delays are on unscaled time.
class ChestOpeningMetaMiniGameManager final : public engine::Behaviour,
                                              public core::ILightAndShadowSettingsOverridable {
public:
    static constexpr float kAutoLeaveSeconds = 1.f;
    static constexpr std::string_view kMoreKeysPlacement = "3MoreKeys";

    // The player left the room.
    engine::Event<> ChestGameFinished;

    struct Parts {
        engine::Camera* camera = nullptr;  // the room's view, through which the chests are tapped
        std::vector<BaseChestBehaviour*> chests;
        std::vector<engine::Transform*> chestParents;
        std::vector<KeyBehaviour*> keyBehaviours;
        engine::Button* watchRewardedButton = nullptr;
        engine::Button* noThanksButton = nullptr;
        core::LightAndShadowSettings lighting;
    };
    void SetParts(const Parts& parts);
    // Builds the room as a scene of its own ("ChestRoom") from assets/meta/chest_room.json and
    // assets/meta/chest_room_ui.json, closed: its camera (which picks the chests), sun, lighting, floor, the
    // places and chests, the key markers and a canvas with the two buttons over the game's UI.
    static ChestOpeningMetaMiniGameManager& Build(engine::World& world);

    std::shared_ptr<engine::SkyMaterial> CustomSkyBox() const override { return _lighting.customSkyBox; }
    engine::Light* CustomSun() const override { return _lighting.customSun.get(); }
    bool UseSkyBoxAsEnvironmentLightingSource() const override {
        return _lighting.useSkyBoxAsEnvironmentLightingSource;
    }
    engine::Color AmbientColor() const override { return _lighting.ambientColor; }
    bool UseCustomShadowDistance() const override { return _lighting.useCustomShadowDistance; }
    float CustomShadowDistance() const override { return _lighting.customShadowDistance; }

    // Reset, shuffle, show the room, hide the key slots.
    void Open();
    // Hide the room, show the key slots again.
    void Close();
    void ResetGame();
    // Puts one chest, drawn without repetition, on every place; chests left without a place are hidden.
    void FillRandom();
    void OnChestClicked(ChestBehaviour& chestBehaviour);
    // The first key not used yet, or null.
    KeyBehaviour* GetUsableKey() const;
    void OnWatchRewardedClicked();
    void OnNoThanksClicked();

    // Read by tests and bots.
    bool IsOpen() const { return gameObject().ActiveSelf(); }
    bool X3KeysAreUsed() const { return _x3KeysAreUsed; }
    engine::Camera* RoomCamera() const { return _camera.get(); }
    std::vector<BaseChestBehaviour*> Chests() const;
    std::vector<KeyBehaviour*> Keys() const;
    engine::Button* WatchRewardedButton() const { return _watchRewardedButton.get(); }
    engine::Button* NoThanksButton() const { return _noThanksButton.get(); }

protected:
    void Awake() override;

private:
    void SetButtonsShown(bool watchShown, bool noThanksShown);
    void OnMoreKeysRewarded(const std::string& from, services::AdResult result);

    engine::Ref<engine::Camera> _camera;
    std::vector<engine::Ref<BaseChestBehaviour>> _chests;
    std::vector<engine::Ref<engine::Transform>> _chestParents;
    std::vector<engine::Ref<KeyBehaviour>> _keyBehaviours;
    engine::Ref<engine::Button> _watchRewardedButton;
    engine::Ref<engine::Button> _noThanksButton;
    core::LightAndShadowSettings _lighting;
    bool _x3KeysAreUsed = false;
    // Set by the first leave of an opening, so a second tap within the closing half second leaves nothing.
    bool _leaving = false;
    core::TweenWrapper _autoLeave;
    engine::Subscriptions _taps;
    engine::Subscription _moreKeysRewarded;
};

}  // namespace tidepool::meta::chest_room
