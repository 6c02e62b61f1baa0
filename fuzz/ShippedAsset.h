#pragma once

#include <filesystem>
#include <string_view>

namespace tidepool::fuzz {

// One shipped asset replaced by the input, for the builders that read a fixed asset path: TIDEPOOL_ASSETS
// points at a folder under the scratch folder that mirrors the shipped assets through symbolic links, except
// this one file. One per process.
class ShippedAsset {
public:
    explicit ShippedAsset(std::filesystem::path relative);
    void Write(std::string_view content) const;

private:
    std::filesystem::path _relative;
};

}  // namespace tidepool::fuzz
