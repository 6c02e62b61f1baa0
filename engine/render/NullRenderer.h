#pragma once

#include "engine/render/Renderer.h"

namespace tidepool::engine {

// Draws nothing. Render textures are still created and marked rendered, so headless runs and tests see the
// same snapshots happen as a window would.
class NullRenderer final : public Renderer {
protected:
    void DrawCamera(Camera&) override {}
};

}  // namespace tidepool::engine
