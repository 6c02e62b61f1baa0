#pragma once

namespace tidepool::engine {
class World;
}

namespace tidepool::app {

// Builds the preview's scene in the world's main scene: a beach of primitives under a gradient sky and a sun,
// a 3D title, bubbles, a second camera drawing the beach from above into a render texture, and a UI canvas
// with a panel, a text, a button that counts taps, fill bars and a raw image of that texture.
void BuildDemoScene(engine::World& world);

}  // namespace tidepool::app
