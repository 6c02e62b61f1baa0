#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"
#include "game/core/MiniGameManager.h"
#include "game/minigames/scenery/SceneryProp.h"

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::minigames::water_ball {

// The authored numbers of Water Ball (assets/minigames/water_ball/layouts.json): the pool and the beach
// around it, where the two characters stand and how they look, the camera, the timing bar and the throws-left
// counter (both placed in the camera's frame, so they stay put on the screen), the lighting and the canvas
// with its hint (under "hud", read by ui::UILayout).
//
// The thrower's animations fly the ball in the thrower's own frame (assets/animators/waterball_purple.json):
// they are authored for the target's centre 10 m straight ahead of the thrower and the water 5 m ahead, on
// either side of the lane rope, so moving one of them here means moving the ball's keys there too (the
// content test checks that the ball still reaches both).
struct WaterBallLayout {
    static constexpr std::string_view kFile = "minigames/water_ball/layouts.json";

    // A primitive of the scene: sand, pool, parasol.
    using Prop = scenery::SceneryProp;
    struct CharacterLook {
        engine::Color skin, shirt, shorts;
    };
    struct Bar {
        engine::Vector3 cameraOffset{0, -1, 3};  // in the camera's frame
        float scale = 0.085f;                    // of the bar's local units, which run from left to right end
        float indicatorLeftX = -10;
        float indicatorRightX = 10;
        engine::Color indicatorRed = engine::Color::White();
        engine::Color indicatorGreen = engine::Color::White();
        engine::Color track = engine::Color::Black();
        engine::Color zone = engine::Color::White();
    };
    struct Counter {
        engine::Vector3 cameraOffset{0, 1, 3};
        float characterSize = 0.2f;
        engine::Color color = engine::Color::White();
    };

    engine::Vector3 purplePosition{0};
    CharacterLook purple;
    // The target's walk starts at loopPosition; it is hit or dodges at centerPosition.
    engine::Vector3 greenLoopPosition{0};
    engine::Vector3 greenCenterPosition{0};
    CharacterLook green;
    engine::Color ballColor = engine::Color::White();
    engine::Color splashColor = engine::Color::White();

    engine::Vector3 cameraPosition{0};
    engine::Vector3 cameraEulerAngles{0};
    float cameraFieldOfView = 60;
    engine::Color cameraBackground = engine::Color::Black();
    Bar bar;
    Counter counter;
    std::vector<Prop> props;
    core::LightAndShadowSettings lighting;

    // The mini-game's canvas: above the frozen picture, below the game's UI and the bubbles' stage.
    int canvasSortingOrder = -10;
    engine::Vector2 canvasReferenceResolution{1080, 1920};
    float canvasMatchWidthOrHeight = 0.5f;

    // Throws engine::AssetError naming the file and the field for anything missing, of the wrong type or out
    // of range (a bar whose left end is not left of its right end, a counter without size).
    static WaterBallLayout FromJson(const engine::JsonField& root);
};

}  // namespace tidepool::minigames::water_ball
