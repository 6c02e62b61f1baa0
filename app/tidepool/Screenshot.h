#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/tidepool/AppOptions.h"
#include "engine/core/Subscription.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::app {

// The --screenshot of a run: which frame to keep, and the PNG of it. The frame loop asks Due after every
// frame, before the window (if any) swaps, and calls Take when it says so.
class Screenshot {
public:
    // The level-end popup opens in 0.4 s and moves on by itself a second later: the shot lands in between,
    // with the popup at rest over the frozen last frame of the level.
    static constexpr long kLevelEndDelayFrames = 36;

    Screenshot(std::filesystem::path path, AppOptions::ScreenshotMoment moment);
    // Its level-end handler points at it.
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    // Whether the file can be written, checked before the game starts so that a bad path costs nothing; an
    // existing file is left as it is until the shot replaces it.
    static bool CheckWritable(const std::filesystem::path& path, std::string& error);

    // After a frame: whether it is the one to keep. runEnding says that the run stops after this frame.
    bool Due(long frame, bool runEnding);
    // Writes what the world's GlRenderer drew last. False, with the reason, when there is no GlRenderer
    // or the file cannot be written.
    bool Take(engine::World& world, std::string& error);

    bool Taken() const { return _taken; }
    AppOptions::ScreenshotMoment Moment() const { return _moment; }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    AppOptions::ScreenshotMoment _moment;
    bool _popupJustOpened = false;
    std::optional<long> _dueFrame;
    bool _taken = false;
    engine::Subscription _popupOpened;
};

}  // namespace tidepool::app
