#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonField.h"
#include "engine/log/Log.h"

namespace tidepool::fuzz {

// What every fuzz target shares. A target is one file under fuzz/targets/ defining
// LLVMFuzzerTestOneInput; its seed corpus is fuzz/corpus/<target>/.

inline std::string_view Text(const std::uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// This process's own scratch folder (made on first use under the temporary folder, removed at exit), for
// the loaders that read files rather than text.
const std::filesystem::path& ScratchFolder();

// Writes `content` to `relative` under the scratch folder, making its folders, and returns its path.
std::filesystem::path WriteScratchFile(const std::filesystem::path& relative, std::string_view content);

// The rule for authored content: a document that does not hold is an AssetError naming the file and the
// field, which the game reports at start-up. Anything else leaving the loader (another exception, a crash, a
// sanitizer report, a hang) is a finding.
template <class Load>
int LoadAuthored(Load&& load) {
    try {
        load();
    } catch (const engine::AssetError& error) {
        engine::Log::Info(error.what());  // shown with TIDEPOOL_FUZZ_LOG=1
    }
    return 0;
}

// An authored document read from text: `fromJson(engine::ParseJson(input, sourceName))`.
template <class FromJson>
int ParseAuthored(const std::uint8_t* data, size_t size, std::string sourceName, FromJson&& fromJson) {
    return LoadAuthored([&] { fromJson(engine::ParseJson(Text(data, size), std::move(sourceName))); });
}

// An authored document read from a file: the input is written to `relative` under the scratch folder and
// `load` gets its path.
template <class Load>
int LoadAuthoredFile(const std::uint8_t* data, size_t size, const std::filesystem::path& relative,
                     Load&& load) {
    const std::filesystem::path file = WriteScratchFile(relative, Text(data, size));
    return LoadAuthored([&] { load(file); });
}

}  // namespace tidepool::fuzz
