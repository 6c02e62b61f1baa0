/*
 * Builds a mirror of the asset folder in which a single path can be written freely. The
 * constructor does the linking and sets TIDEPOOL_ASSETS last; Write can then be called for each
 * input.
 */
#include "fuzz/ShippedAsset.h"

#include <cstdlib>

#include "engine/assets/Assets.h"
#include "fuzz/FuzzInput.h"

namespace tidepool::fuzz {

ShippedAsset::ShippedAsset(std::filesystem::path relative) : _relative(std::move(relative)) {
    // Real folders on the way to the replaced file, links to everything beside them.
    const auto linkAllBut = [](const std::filesystem::path& from, const std::filesystem::path& to,
                               const std::filesystem::path& except) {
        for (const auto& entry : std::filesystem::directory_iterator(from))
            if (entry.path().filename() != except)
                std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
    };
    const std::filesystem::path overlay = ScratchFolder() / "assets";
    std::filesystem::path from = engine::Assets::Root();
    std::filesystem::path to = overlay;
    std::filesystem::create_directories(to);
    for (const std::filesystem::path& folder : _relative.parent_path()) {
        // For meta/chest_room.json this links everything but meta, which then becomes a real
        // folder.
        linkAllBut(from, to, folder);
        from /= folder;
        to /= folder;
        std::filesystem::create_directory(to);
    }
    // The replaced file must stay unlinked: Write would follow a link and truncate the shipped
    // file behind it.
    linkAllBut(from, to, _relative.filename());
    ::setenv("TIDEPOOL_ASSETS", overlay.c_str(), 1);
}

void ShippedAsset::Write(std::string_view content) const {
    WriteScratchFile("assets" / _relative, content);
}

}  // namespace tidepool::fuzz
