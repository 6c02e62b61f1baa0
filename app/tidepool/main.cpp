// tidepool: the game. See --help.
#include <atomic>
#include <csignal>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/tidepool/AppOptions.h"
#include "app/tidepool/TidepoolGame.h"

namespace {

// Global because a signal handler takes no context; Run polls it between frames.
std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tidepool::app;
    // The views point into argv, which lasts as long as the program.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedOptions parsed = ParseAppOptions(args);
    if (std::holds_alternative<HelpRequested>(parsed)) {
        std::cout << Usage();
        return 0;
    }
    if (const auto* error = std::get_if<OptionError>(&parsed)) {
        std::cerr << "tidepool: " << error->message << "\n";
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        // Help and option errors have returned by now, leaving the options. An exception unwinds
        // Run's locals before the message below is printed, so its log sink is already gone.
        return TidepoolGame(std::get<AppOptions>(parsed), std::cout, std::cerr).Run(g_stop);
    } catch (const std::exception& e) {
        std::cerr << "tidepool: " << e.what() << "\n";
        return 1;
    }
}
