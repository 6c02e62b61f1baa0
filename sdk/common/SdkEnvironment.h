#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "sdk/common/Secret.h"

namespace tidepool::sdk {

// How the simulated ad network behaves. Probabilities are shares in 0..1; times are real seconds.
struct AdNetworkSettings {
    std::uint32_t seed = 20240601;  // its own random source, so ads never disturb the game's draws
    double initialisationSeconds = 0.5;
    double minLatencySeconds = 0.5;  // a load answers after a latency drawn evenly in [min, max]
    double maxLatencySeconds = 2.0;
    double fillRate = 0.85;           // loads that fill
    double errorRate = 0.05;          // loads that fail with an error; the other failures are "no fill"
    double rewardProbability = 0.85;  // rewarded shows watched to the reward
    double closeProbability = 0.10;   // rewarded shows closed early; the rest fail to play
    double adDisplaySeconds =
        5.0;  // a full-screen ad stays up this long before the simulated player closes it
    double earlyCloseSeconds = 2.0;  // when a rewarded video is closed before its reward
    double expirySeconds = 0.0;      // a loaded ad expires after this long; 0: never
    bool showScreen = true;          // put full-screen ads on screen (a canvas with a close button)
    bool neverAnswers = false;       // after initialising, loads and shows are accepted and never answered
    std::string rewardLabel = "Reward";
    int rewardAmount = 1;
    float bannerHeight = 50.f;
};

// The consent dialog and the decision whether consent rules apply to this player.
struct ConsentSettings {
    std::optional<bool> gdprApplicable = true;  // none: the SDK does not know yet
    double dialogLoadSeconds = 0.5;
    bool dialogLoadFails = false;
    bool personAgrees = true;      // the simulated person's answer when the dialog is shown
    double decisionSeconds = 2.0;  // time the person takes to answer
};

struct FirebaseSettings {
    std::string dependencyStatus = "Available";  // anything else is the failure reason of the check
    double checkSeconds = 0.2;
};

struct FacebookSettings {
    std::string appId = "tidepool-facebook-app";
    Secret clientToken;  // TIDEPOOL_FACEBOOK_CLIENT_TOKEN
    bool initialisationSucceeds = true;
    double initialisationSeconds = 0.2;
};

struct GameAnalyticsSettings {
    Secret gameKey;    // TIDEPOOL_GAMEANALYTICS_GAME_KEY
    Secret secretKey;  // TIDEPOOL_GAMEANALYTICS_SECRET_KEY
};

struct GameServiceSettings {
    bool signInSucceeds = true;
    double signInSeconds = 0.5;
    bool reportsSucceed = true;
    double reportSeconds = 0.2;
};

// The one settings object the app fills for the SDK stand-ins: where they write, what the device is like and
// how each simulated SDK behaves. Stand-ins read it at every call, so a change takes effect at once.
struct SdkEnvironment {
    std::filesystem::path dataFolder;  // empty: nothing is written
    std::string platform = "Android";
    std::string applicationIdentifier = "com.jovialux.tidepool";
    std::string applicationVersion = "1.0.0";
    bool networkReachable = true;
    AdNetworkSettings ads;
    ConsentSettings consent;
    FirebaseSettings firebase;
    FacebookSettings facebook;
    GameAnalyticsSettings gameAnalytics;
    GameServiceSettings gameService;

    // <data>/sdk/<name>.jsonl, or empty when there is no data folder.
    std::filesystem::path JournalPath(std::string_view sdkName) const;
    std::filesystem::path SdkFolder() const;

    // Defaults, then <data>/sdk/settings.json if present (a file a person edits: a field that is missing or
    // of the wrong type keeps its default and is reported), then the secrets from the environment.
    static SdkEnvironment Load(const std::filesystem::path& dataFolder);
    void Apply(const nlohmann::json& settings);
    void ReadSecretsFromEnvironment();
};

}  // namespace tidepool::sdk
