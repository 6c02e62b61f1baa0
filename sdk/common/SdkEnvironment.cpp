/*
 * Builds the settings of the simulated SDKs in layers: the defaults of the structs, then a JSON
 * file, then environment variables for the secrets. Load runs these steps in order and later
 * layers overwrite earlier ones. The helpers change a target only when a usable value is found, so
 * a partial or faulty file leaves the remaining fields as they were.
 */
#include "sdk/common/SdkEnvironment.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace tidepool::sdk {
namespace {

// Reads one optional field; a field of the wrong type keeps the default and says so.
template <class T>
void Read(const nlohmann::json& object, const char* key, T& target, std::string_view section) {
    // A missing key is silent; only a value of the wrong type is logged.
    auto it = object.find(key);
    if (it == object.end()) return;
    const bool fits = [&] {
        // bool is itself an integral type, so it must be tested before the integral branch, or
        // true and false would be refused. A floating-point target takes any number, so 2 is fine
        // for seconds, while an integer target refuses 2.0.
        if constexpr (std::is_same_v<T, bool>)
            return it->is_boolean();
        else if constexpr (std::is_same_v<T, std::string>)
            return it->is_string();
        else if constexpr (std::is_integral_v<T>)
            return it->is_number_integer();
        else
            return it->is_number();
    }();
    if (!fits) {
        engine::Log::Warning("SDK settings: " + std::string(section) + "." + key +
                             " has the wrong type; default kept");
        return;
    }
    target = it->template get<T>();
}

void ReadSecret(const nlohmann::json& object, const char* key, Secret& target, std::string_view section) {
    std::string value;
    // Going through a string reuses the type check and its warning, which names the key but not
    // the value.
    Read(object, key, value, section);
    // An empty string in the file counts as not set and keeps the secret already there.
    if (!value.empty()) target = Secret(std::move(value));
}

const nlohmann::json& Section(const nlohmann::json& settings, const char* name) {
    // Static because a reference to it is returned. A section that is missing or not an object
    // then reads as one without keys, and its fields keep their values.
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = settings.find(name);
    return it != settings.end() && it->is_object() ? *it : empty;
}

void KeepIfSet(Secret& target, const char* variable) {
    // An unset or empty variable must not wipe out a secret read from the file.
    if (Secret fromEnvironment = Secret::FromEnvironment(variable); !fromEnvironment.Empty())
        target = std::move(fromEnvironment);
}

}  // namespace

std::filesystem::path SdkEnvironment::SdkFolder() const {
    // Joining "sdk" to an empty path would give a relative folder in the working directory, so the
    // empty path is passed on instead.
    return dataFolder.empty() ? std::filesystem::path() : dataFolder / "sdk";
}

std::filesystem::path SdkEnvironment::JournalPath(std::string_view sdkName) const {
    // An empty result is what turns a Journal off. With a data folder, "attribution" gives
    // <data>/sdk/attribution.jsonl.
    if (dataFolder.empty()) return {};
    return SdkFolder() / (std::string(sdkName) + ".jsonl");
}

SdkEnvironment SdkEnvironment::Load(const std::filesystem::path& dataFolder) {
    SdkEnvironment environment;
    environment.dataFolder = dataFolder;
    if (!dataFolder.empty()) {
        const auto file = environment.SdkFolder() / "settings.json";
        // A file that cannot be opened is skipped without a warning, as having no settings file is
        // normal.
        if (std::ifstream in(file); in) {
            // Parsing without exceptions yields a discarded value for malformed text, which is not
            // an object and so ends in the warning below.
            auto settings = nlohmann::json::parse(in, nullptr, false);
            if (settings.is_object())
                environment.Apply(settings);
            else
                engine::Log::Warning("SDK settings: " + file.string() +
                                     " is not a JSON object; defaults used");
        }
    }
    // Runs last so that the environment wins over the file, and also when there is no data folder.
    environment.ReadSecretsFromEnvironment();
    return environment;
}

// Overwrites only the keys present, so it can be applied again on top of earlier settings.
void SdkEnvironment::Apply(const nlohmann::json& settings) {
    if (!settings.is_object()) return;
    Read(settings, "platform", platform, "sdk");
    Read(settings, "applicationIdentifier", applicationIdentifier, "sdk");
    Read(settings, "applicationVersion", applicationVersion, "sdk");
    Read(settings, "networkReachable", networkReachable, "sdk");

    const auto& a = Section(settings, "ads");
    Read(a, "seed", ads.seed, "ads");
    Read(a, "initialisationSeconds", ads.initialisationSeconds, "ads");
    Read(a, "minLatencySeconds", ads.minLatencySeconds, "ads");
    Read(a, "maxLatencySeconds", ads.maxLatencySeconds, "ads");
    Read(a, "fillRate", ads.fillRate, "ads");
    Read(a, "errorRate", ads.errorRate, "ads");
    Read(a, "rewardProbability", ads.rewardProbability, "ads");
    Read(a, "closeProbability", ads.closeProbability, "ads");
    Read(a, "adDisplaySeconds", ads.adDisplaySeconds, "ads");
    Read(a, "earlyCloseSeconds", ads.earlyCloseSeconds, "ads");
    Read(a, "expirySeconds", ads.expirySeconds, "ads");
    Read(a, "neverAnswers", ads.neverAnswers, "ads");
    Read(a, "showScreen", ads.showScreen, "ads");
    Read(a, "rewardLabel", ads.rewardLabel, "ads");
    Read(a, "rewardAmount", ads.rewardAmount, "ads");
    Read(a, "bannerHeight", ads.bannerHeight, "ads");

    const auto& c = Section(settings, "consent");
    // Handled by hand because the field has three states: a missing key keeps the current value,
    // null clears it to "not known yet", and a boolean sets it. Read would report null as a wrong
    // type.
    if (auto it = c.find("gdprApplicable"); it != c.end()) {
        if (it->is_null())
            consent.gdprApplicable.reset();
        else if (it->is_boolean())
            consent.gdprApplicable = it->get<bool>();
        else
            engine::Log::Warning("SDK settings: consent.gdprApplicable has the wrong type; default kept");
    }
    Read(c, "dialogLoadSeconds", consent.dialogLoadSeconds, "consent");
    Read(c, "dialogLoadFails", consent.dialogLoadFails, "consent");
    Read(c, "personAgrees", consent.personAgrees, "consent");
    Read(c, "decisionSeconds", consent.decisionSeconds, "consent");

    const auto& f = Section(settings, "firebase");
    Read(f, "dependencyStatus", firebase.dependencyStatus, "firebase");
    Read(f, "checkSeconds", firebase.checkSeconds, "firebase");

    const auto& fb = Section(settings, "facebook");
    Read(fb, "appId", facebook.appId, "facebook");
    ReadSecret(fb, "clientToken", facebook.clientToken, "facebook");
    Read(fb, "initialisationSucceeds", facebook.initialisationSucceeds, "facebook");
    Read(fb, "initialisationSeconds", facebook.initialisationSeconds, "facebook");

    const auto& ga = Section(settings, "gameAnalytics");
    // Both keys may be replaced afterwards by ReadSecretsFromEnvironment.
    ReadSecret(ga, "gameKey", gameAnalytics.gameKey, "gameAnalytics");
    ReadSecret(ga, "secretKey", gameAnalytics.secretKey, "gameAnalytics");

    const auto& gs = Section(settings, "gameService");
    Read(gs, "signInSucceeds", gameService.signInSucceeds, "gameService");
    Read(gs, "signInSeconds", gameService.signInSeconds, "gameService");
    Read(gs, "reportsSucceed", gameService.reportsSucceed, "gameService");
    Read(gs, "reportSeconds", gameService.reportSeconds, "gameService");
}

void SdkEnvironment::ReadSecretsFromEnvironment() {
    KeepIfSet(facebook.clientToken, "TIDEPOOL_FACEBOOK_CLIENT_TOKEN");
    KeepIfSet(gameAnalytics.gameKey, "TIDEPOOL_GAMEANALYTICS_GAME_KEY");
    KeepIfSet(gameAnalytics.secretKey, "TIDEPOOL_GAMEANALYTICS_SECRET_KEY");
}

}  // namespace tidepool::sdk
