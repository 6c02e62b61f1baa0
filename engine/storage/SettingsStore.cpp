/*
 * Applies the type rule on top of the raw storage calls, and brackets a transaction's writes
 * between BeginBatch and a single EndBatch.
 */
#include "engine/storage/SettingsStore.h"

#include <stdexcept>

namespace tidepool::engine {

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const SettingValue* value = Find(key);
    // A value of another type yields null here, just like a missing key.
    const auto* typed = value ? std::get_if<std::int32_t>(value) : nullptr;
    return typed ? *typed : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const SettingValue* value = Find(key);
    const auto* typed = value ? std::get_if<float>(value) : nullptr;
    return typed ? *typed : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const SettingValue* value = Find(key);
    const auto* typed = value ? std::get_if<std::string>(value) : nullptr;
    return typed ? *typed : std::string(defaultValue);
}

SettingsStore::Transaction::Transaction(SettingsStore& store) : _store(store) {
    // Thrown before BeginBatch, so the transaction already open keeps its starting state.
    if (_store._inBatch) throw std::logic_error("SettingsStore: a transaction is already open on this store");
    _store.BeginBatch();
    // Set last: if BeginBatch throws, the store is not left marked as in a batch.
    _store._inBatch = true;
}

SettingsStore::Transaction::~Transaction() {
    if (!_open) return;
    _store._inBatch = false;
    _store.EndBatch(false);
}

void SettingsStore::Transaction::Commit() {
    if (!_open) return;
    // Closed before EndBatch, so the destructor does not roll back as well, even if EndBatch
    // throws.
    _open = false;
    _store._inBatch = false;
    _store.EndBatch(true);
}

}  // namespace tidepool::engine
