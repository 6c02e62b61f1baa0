#include "fuzz/FuzzInput.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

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

}  // namespace tidepool::fuzz

// Every bad input logs, by design; printed, those lines would cost more than the loads. TIDEPOOL_FUZZ_LOG=1
// shows them when a reproducer is run by hand.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* show = std::getenv("TIDEPOOL_FUZZ_LOG");
    tidepool::engine::Log::SetConsoleEnabled(show && std::string_view(show) == "1");
    return 0;
}
