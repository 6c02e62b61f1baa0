/*
 * Holds the values in a map and undoes an abandoned batch by putting back the full copy taken at
 * its start.
 */
#include "engine/storage/MemorySettingsStore.h"

namespace tidepool::engine {

const SettingValue* MemorySettingsStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void MemorySettingsStore::Put(std::string_view key, SettingValue value) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        it->second = std::move(value);
    } else {
        // The owning key string is built only for a new key; overwriting needs none.
        _values.emplace(std::string(key), std::move(value));
    }
}

void MemorySettingsStore::Erase(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void MemorySettingsStore::EndBatch(bool commit) {
    // Needs a preceding BeginBatch, since the snapshot is dereferenced unchecked.
    if (!commit) _values = std::move(*_beforeBatch);
    _beforeBatch.reset();
}

}  // namespace tidepool::engine
