#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tidepool::engine {

// One stored value. The alternative held is the type the key was last written as.
using SettingValue = std::variant<std::int32_t, float, std::string>;

// The key/value store behind every piece of persistent game data, with the semantics of a mainstream engine's
// player prefs: each key holds one typed value, and reading it as another type gives the caller's default
// rather than a conversion, so a key reused with a new type can never be misread as garbage.
//
// The typed calls are non-virtual so the type rule and the defaults live in exactly one place;
// implementations only provide raw storage. Stores are used from the main thread only.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, std::int32_t value) { Put(key, SettingValue{value}); }

    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    void SetFloat(std::string_view key, float value) { Put(key, SettingValue{value}); }

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value) {
        Put(key, SettingValue{std::string(value)});
    }

    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    void DeleteKey(std::string_view key) { Erase(key); }
    void DeleteAll() { EraseAll(); }

protected:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = default;
    SettingsStore& operator=(const SettingsStore&) = default;

private:
    // Returns the stored value or null; the pointer is only valid until the next write.
    virtual const SettingValue* Find(std::string_view key) const = 0;
    virtual void Put(std::string_view key, SettingValue value) = 0;
    virtual void Erase(std::string_view key) = 0;
    virtual void EraseAll() = 0;
};

}  // namespace tidepool::engine
