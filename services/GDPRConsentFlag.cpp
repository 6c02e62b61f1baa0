/*
 * Keeps the consent decision as an int in the settings store, with no cached copy.
 */
#include "services/GDPRConsentFlag.h"

#include "engine/storage/SettingsStore.h"

namespace tidepool::services {

bool GDPRConsentFlag::Get() const {
    return _store.GetInt(Key, 1) != 0;
}

void GDPRConsentFlag::Set(bool consent) {
    _store.SetInt(Key, consent ? 1 : 0);
}

}  // namespace tidepool::services
