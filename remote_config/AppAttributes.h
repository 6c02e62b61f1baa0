#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace tidepool::remote_config {

// The application half of the attributes sent with every fetch, which the service uses to place the player
// in a test group. The manager fills the first three at start; the last three are always sent as 0.
struct AppAttributes {
    std::string CurrentConfigID;
    int DaysPassedFromLastLogin = 0;
    bool IsFirstSession = false;
    float TotalSpentHoursInGame = 0.f;
    int TotalInterstitialShown = 0;
    int TotalRewardedShown = 0;

    // Member order as above: the service reads them by name, a person reading the journal in this order.
    nlohmann::ordered_json ToJson() const {
        nlohmann::ordered_json json;
        json["CurrentConfigID"] = CurrentConfigID;
        json["DaysPassedFromLastLogin"] = DaysPassedFromLastLogin;
        json["IsFirstSession"] = IsFirstSession;
        json["TotalSpentHoursInGame"] = TotalSpentHoursInGame;
        json["TotalInterstitialShown"] = TotalInterstitialShown;
        json["TotalRewardedShown"] = TotalRewardedShown;
        return json;
    }
};

}  // namespace tidepool::remote_config
