#include "fuzz/FuzzInput.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace tidepool::fuzz {
namespace {

// Gone when the process exits normally; a crashed run leaves it behind with the input that crashed.
struct Scratch {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tidepool-fuzz-" + std::to_string(::getpid()));
    Scratch() { std::filesystem::create_directories(folder); }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
    static const Scratch scratch;
    return scratch.folder;
}

std::filesystem::path WriteScratchFile(const std::filesystem::path& relative, std::string_view content) {
    const std::filesystem::path file = ScratchFolder() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
}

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
        linkAllBut(from, to, folder);
        from /= folder;
        to /= folder;
        std::filesystem::create_directory(to);
    }
    linkAllBut(from, to, _relative.filename());
    ::setenv("TIDEPOOL_ASSETS", overlay.c_str(), 1);
}

void ShippedAsset::Write(std::string_view content) const {
    WriteScratchFile("assets" / _relative, content);
}

}  // namespace tidepool::fuzz

// Every bad input logs, by design; printed, those lines would cost more than the loads. TIDEPOOL_FUZZ_LOG=1
// shows them when a reproducer is run by hand.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* show = std::getenv("TIDEPOOL_FUZZ_LOG");
    tidepool::engine::Log::SetConsoleEnabled(show && std::string_view(show) == "1");
    return 0;
}
