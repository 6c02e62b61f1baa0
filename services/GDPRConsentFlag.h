#pragma once

namespace tidepool::engine {
class SettingsStore;
}

namespace tidepool::services {

// The stored decision whether personal data may be collected: key "CV_GDPR_CONSENT", an int 1 or 0, read
// as true when not 0 and true when never stored.
class GDPRConsentFlag {
public:
    static constexpr const char* Key = "CV_GDPR_CONSENT";

    explicit GDPRConsentFlag(engine::SettingsStore& store) : _store(store) {}

    bool Get() const;
    void Set(bool consent);

private:
    engine::SettingsStore& _store;
};

}  // namespace tidepool::services
