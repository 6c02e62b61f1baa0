#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace tidepool::engine {
class GameObject;
class TextMesh;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::minigames::crossy_sharks {

// The dock at the end of the water: saved swimmer k goes to slot k, and a counter shows how many are home.
class CrossySharkDock final : public engine::Behaviour {
public:
    // Template set-up.
    void Setup(std::vector<engine::Transform*> positions, engine::TextMesh* text);

    // Moves child under slot index, keeping where it is in the world.
    void SetChild(engine::GameObject& child, int index);
    void ChangeCollectedText(std::string text);

    const std::vector<engine::Ref<engine::Transform>>& Positions() const { return _positions; }
    const std::string& CollectedText() const;

private:
    std::vector<engine::Ref<engine::Transform>> _positions;
    engine::Ref<engine::TextMesh> _text;
};

}  // namespace tidepool::minigames::crossy_sharks
