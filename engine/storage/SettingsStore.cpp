#include "engine/storage/SettingsStore.h"

namespace tidepool::engine {

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const SettingValue* value = Find(key);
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

}  // namespace tidepool::engine
