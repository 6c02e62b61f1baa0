/*
 * Holds the game's tunable settings in one Values object for the whole process, reached through
 * Current. It starts from the defaults below, the setters overwrite single fields in memory, and
 * ResetToDefaults replaces the whole object. Setters store what they are given without checking
 * it, so ranges and list contents are up to the caller. The description texts are fixed and lie
 * outside that object.
 */
#include "game/core/GameConfig.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/log/Log.h"

namespace tidepool::core {
namespace {

using enum LevelIDs;

// The default level order: level number n plays entry n - 1 while n <= 81. Entry 18 is Pe, not Pb.
// clang-format off
const std::vector<LevelIDs> kDefaultLevelOrder = {
    Ea, Ka, Ja, Na, Ta, Sa, Ma, Qa, Ia, Ha, Ka, Ga, Ec, Ba, Ua, Va, Wa, Pe, Ca, Oa, Da, Ra, Xa, Fa, La, Aa, Ea,
    Ka, Jb, Nb, Tb, Sb, Mb, Qb, Ib, Hb, Ka, Gb, Ec, Ba, Ub, Vb, Wb, Pa, Ca, Oa, Db, Ra, Xa, Fb, Lb, Aa, Ea, Ka,
    Jc, Nc, Tc, Sc, Mc, Qc, Ic, Hc, Ka, Gc, Ec, Ba, Uc, Vc, Wc, Pc, Ca, Oa, Dc, Ra, Xa, Fc, Lc, Aa, Ba, Ra, Fa,
};
// clang-format on

const std::vector<std::string> kDefaultBubbleGames = {"K", "J", "T", "M", "I", "H",
                                                      "G", "B", "C", "D", "R", "F"};

// Covers the same 24 letters as the descriptions below, so by default each of those game types may
// show the hand.
const std::vector<std::string> kDefaultTutorialHandGames = {"A", "B", "C", "D", "E", "F", "G", "H",
                                                            "I", "J", "K", "L", "M", "N", "O", "P",
                                                            "Q", "R", "S", "T", "U", "V", "W", "X"};

// Game type letter -> the description overlay's text, A (CrossySharks) to X (HitTheBalloon).
const std::array<std::pair<std::string_view, std::string>, 24> kDescriptions = {{
    {"A", "Swim Across!"},
    {"B", "Hit the Target and Tap Quick!"},
    {"C", "Tap on Green and Slide!"},
    {"D", "Avoid Obstacles and Reach the Finish"},
    {"E", "Push Everyone to the Sea!"},
    {"F", "Tap and Beat the Enemy"},
    {"G", "Drag Objects to Right Places"},
    {"H", "Hit the Red Button!"},
    {"I", "Throw Ball to Bucket"},
    {"J", "Find the Pearl"},
    {"K", "Throw the Water Ball"},
    {"L", "Ride Banana and Collect Golds"},
    {"M", "Take Waterdrops to Shower by Digging the Sand."},
    {"N", "Save The Girl by Using Boat"},
    {"O", "Aim and Hit Ducks"},
    {"P", "Shoot All The Balloons!"},
    {"Q", "Group by Same Colors"},
    {"R", "Sort the Seashells by Color"},
    {"S", "Destroy the Castles!"},
    {"T", "Slide Around to Clean"},
    {"U", "Flatten & Clean the Beach"},
    {"V", "Tap to Let Passengers in, Watch Out for Overload"},
    {"W", "Sort Life-Savers by Color"},
    {"X", "Hit the Ballons!"},
}};

// The member initializers are the defaults, so a freshly built Values is a full reset. The two
// bubble lists start equal but are separate copies, and changing one leaves the other as it was.
struct Values {
    std::vector<LevelIDs> levelOrder = kDefaultLevelOrder;
    std::vector<std::string> moneyBubbleGames = kDefaultBubbleGames;
    std::vector<std::string> keyBubbleGames = kDefaultBubbleGames;
    std::vector<std::string> tutorialHandGames = kDefaultTutorialHandGames;
    int normalChestMinScore = 50;
    int normalChestMaxScore = 500;
    int megaChestMinScore = 750;
    int megaChestMaxScore = 1500;
    int wheelTurnChance = 3;
    bool isDescriptionsActive = false;
    int showRateUsAfterLevel = 8;
    int rateUsShowInEachXCall = 3;
    float adShowWithADelayAmount = 0.f;
};

// Built on the first call, when it copies the default lists above. Those are initialized at
// program start, so the first call must not come from a static initializer in another source file,
// which could run before them.
Values& Current() {
    static Values values;
    return values;
}

// An exact, case-sensitive match: "K" is found in the default bubble lists, while "k" or "Ka" is
// not.
bool Contains(const std::vector<std::string>& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// The reference stays bound to the live list and shows later changes. Iterators and element
// references taken from it do not survive SetLevelOrder or ResetToDefaults.
const std::vector<LevelIDs>& GameConfig::LevelOrder() {
    return Current().levelOrder;
}
const std::vector<std::string>& GameConfig::GamesHavingMoneyBubble() {
    return Current().moneyBubbleGames;
}
const std::vector<std::string>& GameConfig::GamesHavingKeyBubble() {
    return Current().keyBubbleGames;
}
const std::vector<std::string>& GameConfig::GamesHavingTutorialHand() {
    return Current().tutorialHandGames;
}

// Replaces the whole order instead of adding to it. The span must not view the stored list itself,
// since assign may not read from the vector it is overwriting. An empty span leaves an empty
// order, so readers must check the size before indexing.
void GameConfig::SetLevelOrder(std::span<const LevelIDs> levelOrder) {
    Current().levelOrder.assign(levelOrder.begin(), levelOrder.end());
}
void GameConfig::SetMoneyBubbleGames(std::span<const std::string> games) {
    Current().moneyBubbleGames.assign(games.begin(), games.end());
}
void GameConfig::SetKeyBubbleGames(std::span<const std::string> games) {
    Current().keyBubbleGames.assign(games.begin(), games.end());
}
void GameConfig::SetTutorialHandGames(std::span<const std::string> games) {
    Current().tutorialHandGames.assign(games.begin(), games.end());
}

// An empty list turns the bubble off for every game type.
bool GameConfig::CanGameShowMoneyBubble(std::string_view gameType) {
    return Contains(Current().moneyBubbleGames, gameType);
}
bool GameConfig::CanGameShowKeyBubble(std::string_view gameType) {
    return Contains(Current().keyBubbleGames, gameType);
}
bool GameConfig::CanGameTutorialHand(std::string_view gameType) {
    return Contains(Current().tutorialHandGames, gameType);
}

// Expects the single game type letter, not a level id: "P" gives "Shoot All The Balloons!", while
// "Pe" matches no entry and is logged as an error.
const std::string& GameConfig::GetMiniGameDescription(std::string_view miniGameLabel) {
    for (const auto& [label, text] : kDescriptions)
        if (label == miniGameLabel) return text;
    engine::Log::Error("GameConfig: no description for the game type \"" + std::string(miniGameLabel) + "\"");
    // Static because the function returns a reference, which would dangle if it were bound to a
    // local string.
    static const std::string kNone;
    return kNone;
}

int GameConfig::NormalChestMinScore() {
    return Current().normalChestMinScore;
}
int GameConfig::NormalChestMaxScore() {
    return Current().normalChestMaxScore;
}
int GameConfig::MegaChestMinScore() {
    return Current().megaChestMinScore;
}
int GameConfig::MegaChestMaxScore() {
    return Current().megaChestMaxScore;
}
// Each chest bound is stored on its own and is not compared with its partner. Setting the normal
// minimum to 600 while the maximum is still 500 leaves the range reversed until the maximum is
// raised, so a caller changing both must finish before the scores are read.
void GameConfig::SetNormalChestMinScore(int value) {
    Current().normalChestMinScore = value;
}
void GameConfig::SetNormalChestMaxScore(int value) {
    Current().normalChestMaxScore = value;
}
void GameConfig::SetMegaChestMinScore(int value) {
    Current().megaChestMinScore = value;
}
void GameConfig::SetMegaChestMaxScore(int value) {
    Current().megaChestMaxScore = value;
}

int GameConfig::WheelTurnChance() {
    return Current().wheelTurnChance;
}
bool GameConfig::IsDescriptionsActive() {
    return Current().isDescriptionsActive;
}
int GameConfig::ShowRateUsAfterLevel() {
    return Current().showRateUsAfterLevel;
}
int GameConfig::RateUsShowInEachXCall() {
    return Current().rateUsShowInEachXCall;
}
float GameConfig::AdShowWithADelayAmount() {
    return Current().adShowWithADelayAmount;
}

// Writes the value that WheelTurnChance returns, despite the different name.
void GameConfig::SetWheelTurnCount(int count) {
    Current().wheelTurnChance = count;
}
void GameConfig::SetDescriptionStatus(bool active) {
    Current().isDescriptionsActive = active;
}
void GameConfig::SetRateUsShowInEachXCall(int count) {
    Current().rateUsShowInEachXCall = count;
}
void GameConfig::SetShowRateUsAfterLevel(int level) {
    Current().showRateUsAfterLevel = level;
}
void GameConfig::SetAdShowDelay(float seconds) {
    Current().adShowWithADelayAmount = seconds;
}

// Assigns into the existing object, so references to the lists handed out earlier remain valid and
// now show the defaults. Everything set at run time is lost, including the level order.
void GameConfig::ResetToDefaults() {
    Current() = Values{};
}

}  // namespace tidepool::core
