/*
 * Simulates a consent dialog with delayed callbacks and keeps the resulting status across runs. A
 * load sets _ready after a delay, a show uses that readiness up, and after a second delay the
 * simulated decision reaches ChangeStatus. Partner calls go to ChangeStatus directly, with no
 * dialog involved. ChangeStatus updates the memory copy and the file at once, but posts the event
 * for later, so callers can read the new status before listeners hear of it.
 */
#include "sdk/consent/LocalConsentDialog.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace tidepool::sdk {
namespace {
// An empty path means there is no data folder; LoadState and SaveState then do nothing and the
// status lives in memory only.
std::filesystem::path StatePath(const SdkEnvironment& environment) {
    return environment.dataFolder.empty() ? std::filesystem::path()
                                          : environment.SdkFolder() / "consent_state.json";
}
}  // namespace

LocalConsentDialog::LocalConsentDialog(engine::World& world, const SdkEnvironment& environment)
    : _environment(environment),
      _journal(environment.JournalPath("consent"), world.Time()),
      _callbacks(world) {
    // Assigns _status directly instead of going through ChangeStatus, so restoring an earlier
    // decision raises no event and rewrites no file.
    LoadState();
}

bool LocalConsentDialog::ShouldShowConsentDialog() const {
    // An applicability that is not known yet counts as false here, so no question is due, while
    // CanCollectPersonalInfo also answers false in that state.
    return _environment.consent.gdprApplicable.value_or(false) && _status == ConsentStatus::Unknown;
}

bool LocalConsentDialog::CanCollectPersonalInfo() const {
    const auto applicable = _environment.consent.gdprApplicable;
    if (!applicable.has_value()) return false;  // not known yet: assume the rules apply
    // Where the rules do not apply, even Denied allows collection; where they do, only Consented
    // does, so PotentialWhitelist gives false.
    return !*applicable || _status == ConsentStatus::Consented;
}

void LocalConsentDialog::LoadConsentDialog() {
    _journal.Write("LoadConsentDialog", [&] {
        return Journal::Fields{{"alreadyReady", _ready}, {"loading", _loading}};
    });
    // A repeated call while loading or ready is journalled but starts no second load and brings no
    // second notification.
    if (_ready || _loading) return;
    _loading = true;
    _callbacks.PostAfter(_environment.consent.dialogLoadSeconds, [this] {
        _loading = false;
        // Read when the delay ends, not when the load was requested. After a failure both flags
        // are false, so the caller may load again.
        if (_environment.consent.dialogLoadFails) {
            _journal.Write("notify", [&] { return Journal::Fields{{"event", "ConsentDialogFailed"}}; });
            OnConsentDialogFailedEvent.Raise("Consent dialog failed to load");
            return;
        }
        _ready = true;
        _journal.Write("notify", [&] { return Journal::Fields{{"event", "ConsentDialogLoaded"}}; });
        OnConsentDialogLoadedEvent.Raise();
    });
}

void LocalConsentDialog::ShowConsentDialog() {
    if (!_ready || _showing) {
        _journal.Write("ShowConsentDialog", [&] {
            return Journal::Fields{{"shown", false}, {"reason", _showing ? "already showing" : "not loaded"}};
        });
        return;
    }
    // One load serves one show: a further show needs another LoadConsentDialog first.
    _ready = false;
    _showing = true;
    _journal.Write("ShowConsentDialog", [&] { return Journal::Fields{{"shown", true}}; });
    _callbacks.Post([this] {
        _journal.Write("notify", [&] { return Journal::Fields{{"event", "ConsentDialogShown"}}; });
        OnConsentDialogShownEvent.Raise();
    });
    _callbacks.PostAfter(_environment.consent.decisionSeconds, [this] {
        _showing = false;
        // personAgrees is read when the delay ends. If the answer equals the current status,
        // ChangeStatus returns early and no status event follows.
        ChangeStatus(_environment.consent.personAgrees ? ConsentStatus::Consented : ConsentStatus::Denied,
                     "dialog");
    });
}

void LocalConsentDialog::GrantConsent() {
    _journal.Write("GrantConsent");
    ChangeStatus(ConsentStatus::Consented, "partner");
}

void LocalConsentDialog::RevokeConsent() {
    _journal.Write("RevokeConsent");
    ChangeStatus(ConsentStatus::Denied, "partner");
}

void LocalConsentDialog::ChangeStatus(ConsentStatus status, const char* reason) {
    if (status == _status) return;  // the SDK only notifies real changes
    const ConsentStatus old = _status;
    _status = status;
    SaveState();
    // The old and new states are fixed now, but canCollect is worked out at delivery from the
    // status and settings of that moment. The reason is held as a bare pointer, so it must outlive
    // the callback; the callers pass string literals.
    _callbacks.Post([this, old, status, reason] {
        const bool canCollect = CanCollectPersonalInfo();
        _journal.Write("notify", [&] {
            return Journal::Fields{{"event", "ConsentStatusChanged"},
                                   {"old", ToString(old)},
                                   {"new", ToString(status)},
                                   {"canCollectPersonalInfo", canCollect},
                                   {"by", reason}};
        });
        OnConsentStatusChangedEvent.Raise(old, status, canCollect);
    });
}

void LocalConsentDialog::LoadState() {
    const auto path = StatePath(_environment);
    if (path.empty()) return;
    std::ifstream in(path);
    if (!in) return;
    // The file is the player's: anything unexpected in it means "not asked yet".
    const auto state = nlohmann::json::parse(in, nullptr, false);
    if (!state.is_object() || !state.contains("status") || !state["status"].is_string()) {
        engine::Log::Warning("Consent state file is unreadable; the consent question is open again");
        return;
    }
    ConsentStatus status;
    // A name outside the table leaves _status at Unknown, so the question stays open.
    if (TryParseConsentStatus(state["status"].get<std::string>(), status)) _status = status;
}

void LocalConsentDialog::SaveState() const {
    const auto path = StatePath(_environment);
    if (path.empty()) return;
    // The error_code overload and the stream report failure without throwing, so the status in
    // memory stands even if the folder or file cannot be written.
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::trunc);
    out << nlohmann::json{{"status", ToString(_status)}}.dump() << '\n';
}

}  // namespace tidepool::sdk
