#pragma once

namespace tidepool::services {

// What the services layer needs from the remote-configuration package while the game runs: a fetch at
// every new session, and the interstitial show gap the ad pacing keeps (the built-in value until a remote
// one is applied).
class RemoteConfigLink {
public:
    virtual ~RemoteConfigLink() = default;

    virtual void InGameFetch() = 0;
    virtual int InterstitialShowGap() const = 0;
};

}  // namespace tidepool::services
