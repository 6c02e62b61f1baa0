/*
 * Runs one visit to the room. Open prepares keys, chests and buttons; a tap on a closed chest
 * spends a key in OnChestClicked, and when none is left either the two buttons appear or, after
 * the bonus, a timer starts. Both the timer and the no-thanks button end in OnNoThanksClicked,
 * which raises ChestGameFinished and leaves the hiding to Close. _x3KeysAreUsed and _leaving hold
 * the state of the visit and are cleared only in ResetGame.
 */
#include "game/meta/chest_room/ChestOpeningMetaMiniGameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "game/core/Extensions.h"
#include "game/meta/RewardAnalytics.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/meta/chest_room/ChestBehaviour.h"
#include "game/meta/chest_room/KeyBehaviour.h"
#include "game/ui/UIManager.h"
#include "services/CV_AdUtility.h"

namespace tidepool::meta::chest_room {
namespace {

// Skips references whose object is gone and keeps the order of the rest, which GetUsableKey relies
// on to spend keys from first to last.
template <class T>
std::vector<T*> Live(const std::vector<engine::Ref<T>>& refs) {
    std::vector<T*> live;
    live.reserve(refs.size());
    for (const engine::Ref<T>& ref : refs)
        if (T* t = ref.get()) live.push_back(t);
    return live;
}

template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& pointers) {
    return std::vector<engine::Ref<T>>(pointers.begin(), pointers.end());
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.get()) b->gameObject().SetActive(shown);
}

}  // namespace

void ChestOpeningMetaMiniGameManager::SetParts(const Parts& parts) {
    _camera = engine::Ref<engine::Camera>(parts.camera);
    _chests = Refs(parts.chests);
    _chestParents = Refs(parts.chestParents);
    _keyBehaviours = Refs(parts.keyBehaviours);
    _watchRewardedButton = engine::Ref<engine::Button>(parts.watchRewardedButton);
    _noThanksButton = engine::Ref<engine::Button>(parts.noThanksButton);
    _lighting = parts.lighting;
}

std::vector<BaseChestBehaviour*> ChestOpeningMetaMiniGameManager::Chests() const {
    return Live(_chests);
}
std::vector<KeyBehaviour*> ChestOpeningMetaMiniGameManager::Keys() const {
    return Live(_keyBehaviours);
}

// The buttons are read once, so SetParts has to run before this.
void ChestOpeningMetaMiniGameManager::Awake() {
    _taps += ChestBehaviour::ChestClicked.Subscribe([this](ChestBehaviour& chest) { OnChestClicked(chest); });
    if (engine::Button* button = _watchRewardedButton.get())
        _taps += button->onClick.Subscribe([this] { OnWatchRewardedClicked(); });
    if (engine::Button* button = _noThanksButton.get())
        _taps += button->onClick.Subscribe([this] { OnNoThanksClicked(); });
}

void ChestOpeningMetaMiniGameManager::Open() {
    ResetGame();
    FillRandom();
    // Shown last, once the keys are back and the chests are in their places.
    gameObject().SetActive(true);
    if (ui::UIManager* ui = ui::UIManager::Instance())
        ui->CloseOverlay(ui::OverlayTypes::KeySlotsRect3DOverlayUI);
}

void ChestOpeningMetaMiniGameManager::Close() {
    gameObject().SetActive(false);
    if (ui::UIManager* ui = ui::UIManager::Instance())
        ui->OpenOverlay(ui::OverlayTypes::KeySlotsRect3DOverlayUI);
}

void ChestOpeningMetaMiniGameManager::ResetGame() {
    _x3KeysAreUsed = false;
    _leaving = false;
    // A timer or video subscription left from the previous visit would otherwise end this one
    // early or give it bonus keys.
    _autoLeave.Cancel();
    _moreKeysRewarded.Reset();
    SetButtonsShown(false, false);
    for (KeyBehaviour* key : Keys()) key->ResetKey();
    for (BaseChestBehaviour* chest : Chests()) chest->ResetChest();
}

void ChestOpeningMetaMiniGameManager::FillRandom() {
    std::vector<BaseChestBehaviour*> chests = Chests();
    for (BaseChestBehaviour* chest : chests) chest->gameObject().SetActive(false);
    for (engine::Transform* anchor : Live(_chestParents)) {
        if (chests.empty()) break;
        // The drawn chest leaves the local list, so no chest gets two places. With 8 chests and 7
        // places one stays hidden, as all were hidden above.
        BaseChestBehaviour* chest = core::Extensions::PickRandom(chests, world().Random(), true);
        chest->transform().SetParent(anchor, false);
        chest->transform().SetLocalPosition(engine::Vector3(0));
        chest->gameObject().SetActive(true);
    }
}

KeyBehaviour* ChestOpeningMetaMiniGameManager::GetUsableKey() const {
    for (KeyBehaviour* key : Keys())
        if (!key->IsUsed()) return key;
    return nullptr;
}

void ChestOpeningMetaMiniGameManager::OnChestClicked(ChestBehaviour& chestBehaviour) {
    KeyBehaviour* key = GetUsableKey();
    if (!key) return;
    key->UseKey();
    chestBehaviour.Open();
    // With three keys the first two taps stop here and the third goes on.
    if (GetUsableKey()) return;
    if (_x3KeysAreUsed) {
        _autoLeave = core::TweenWrapper::GetWrapped(
            world()
                .System<engine::TweenSystem>()
                .DelayedCall(gameObject(), kAutoLeaveSeconds, [this] { OnNoThanksClicked(); })
                .SetIgnoreTimeScale(true),
            gameObject());
        return;
    }
    SetButtonsShown(true, true);
}

void ChestOpeningMetaMiniGameManager::OnWatchRewardedClicked() {
    SendLevelEvent("UI_Button_Rewarded_MoreKeys", "LevelIndex",
                   {{"MoneyEarned", RewardedKeysManager::SessionScoreOnlyNonRewarded()}});
    if (services::CV_AdUtility::HasRewardedVideo()) {
        SetShown(_watchRewardedButton, false);
        // Subscribed before the show, so an outcome sent during ShowRewardedAd is not missed.
        _moreKeysRewarded = services::CV_AdUtility::OnRewardedAdWatched.Subscribe(
            [this](const std::string&, const std::string& from, services::AdResult result) {
                OnMoreKeysRewarded(from, result);
            });
        // A video that went between the question and the show sends no outcome: offer it again.
        if (services::CV_AdUtility::ShowRewardedAd(std::string(kMoreKeysPlacement))) return;
        _moreKeysRewarded.Reset();
        SetShown(_watchRewardedButton, true);
    }
    if (ui::UIManager* ui = ui::UIManager::Instance()) ui->ShowFeedBackText("No video available!");
}

void ChestOpeningMetaMiniGameManager::OnMoreKeysRewarded(const std::string& from, services::AdResult result) {
    // An outcome from another placement is ignored and the subscription keeps waiting.
    if (from != kMoreKeysPlacement) return;
    _moreKeysRewarded.Reset();
    // Without the reward the watch button stays hidden, so only the no-thanks button is left.
    if (result != services::AdResult::REWARD) return;
    SetButtonsShown(false, false);
    // Set when the bonus is granted, not when it is spent: the next time the keys run out,
    // OnChestClicked starts the timer instead of offering another video.
    _x3KeysAreUsed = true;
    // Opened chests stay open: three keys and three bonus keys take six different chests.
    for (KeyBehaviour* key : Keys()) key->ResetKey();
}

void ChestOpeningMetaMiniGameManager::OnNoThanksClicked() {
    if (_leaving) return;
    _leaving = true;
    ChestGameFinished.Raise();
}

void ChestOpeningMetaMiniGameManager::SetButtonsShown(bool watchShown, bool noThanksShown) {
    SetShown(_watchRewardedButton, watchShown);
    SetShown(_noThanksButton, noThanksShown);
}

}  // namespace tidepool::meta::chest_room
