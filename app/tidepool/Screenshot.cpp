/*
 * Chooses one frame of a run and saves it as a PNG. The popup's event just raises a flag; Due
 * turns the flag into a frame number, and a successful Take makes Due answer false from then on.
 */
#include "app/tidepool/Screenshot.h"

#include <fstream>
#include <system_error>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/ui/popups/LevelEndPopupUI.h"
#include "render_gl/GlRenderer.h"

namespace tidepool::app {

Screenshot::Screenshot(std::filesystem::path path, AppOptions::ScreenshotMoment moment)
    : _path(std::move(path)), _moment(moment) {
    if (_moment == AppOptions::ScreenshotMoment::LevelEnd)
        _popupOpened =
            ui::LevelEndPopupUI::OnLevelEndPopUpOpen.Subscribe([this] { _popupJustOpened = true; });
}

bool Screenshot::CheckWritable(const std::filesystem::path& path, std::string& error) {
    std::error_code ignored;
    const bool existed = std::filesystem::exists(path, ignored);
    // Appending opens the file for writing without touching what it holds.
    if (!std::ofstream(path, std::ios::binary | std::ios::app)) {
        error = "cannot write " + path.string();
        return false;
    }
    // Appending creates a missing file, so one that was not there before is removed again.
    if (!existed) std::filesystem::remove(path, ignored);
    return true;
}

bool Screenshot::Due(long frame, bool runEnding) {
    if (_taken) return false;
    if (_moment == AppOptions::ScreenshotMoment::LastFrame) return runEnding;
    // A popup noticed at frame 100 makes frame 136 due; popups that open later do not move it.
    if (_popupJustOpened && !_dueFrame) _dueFrame = frame + kLevelEndDelayFrames;
    _popupJustOpened = false;
    return _dueFrame && frame >= *_dueFrame;
}

bool Screenshot::Take(engine::World& world, std::string& error) {
    auto* renderer =
        dynamic_cast<render_gl::GlRenderer*>(&world.System<engine::RenderSystem>().GetRenderer());
    if (!renderer) {
        error = "nothing draws the screen";
        return false;
    }
    if (!renderer->SaveScreenshotPng(_path.string(), error)) return false;
    // Set after the save succeeded, so a failed one does not count as taken.
    _taken = true;
    return true;
}

}  // namespace tidepool::app
