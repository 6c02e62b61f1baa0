#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/storage/SettingsStore.h"

namespace tidepool::engine {

// A settings store that lives only as long as the object: for tests, bots and headless runs that must start
// from a clean slate and leave nothing behind.
class MemorySettingsStore final : public SettingsStore {
public:
    MemorySettingsStore() = default;

private:
    const SettingValue* Find(std::string_view key) const override;
    void Put(std::string_view key, SettingValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override { _values.clear(); }
    void BeginBatch() override { _beforeBatch = _values; }
    void EndBatch(bool commit) override;

    using Values = std::map<std::string, SettingValue, std::less<>>;
    // Transparent comparison so lookups by string_view do not allocate.
    Values _values;
    // What an abandoned transaction goes back to.
    std::optional<Values> _beforeBatch;
};

}  // namespace tidepool::engine
