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
    // Makes every write from its construction to Commit() one change: after a kill or a failed commit the
    // saved store holds either all of them or none, and a scope left without Commit() (an early return, an
    // exception) undoes them in memory too. Reads inside the scope see the writes already made. Used where
    // two values only make sense together, such as a level's money and the level index after it. Scopes do
    // not nest: a second one on the same store throws std::logic_error.
    class Transaction {
    public:
        explicit Transaction(SettingsStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        void Commit();

    private:
        SettingsStore& _store;
        bool _open = true;
    };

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
    // A transaction's bounds. A commit that cannot reach the disk keeps the writes in memory and reports it
    // as a single write would; an abandoned one restores memory as it was at the start.
    virtual void BeginBatch() = 0;
    virtual void EndBatch(bool commit) = 0;

    bool _inBatch = false;
};

}  // namespace tidepool::engine
