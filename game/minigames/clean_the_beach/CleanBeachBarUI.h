#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace tidepool::engine {
class GameObject;
}

namespace tidepool::minigames::clean_the_beach {

// The health bar floating over a castle: the bar object's local y scale runs from full (1.5) down to 0 as
// the castle's spray time runs up to its kill time; the bar is hidden once the time is up.
class CleanBeachBarUI final : public engine::Behaviour {
public:
    static constexpr float kFullHeight = 1.5f;

    // Template set-up, by the builder: the object that is scaled.
    void SetBar(engine::GameObject& bar) { _bar = bar; }

    // Takes the castle's kill time and turns the bar to face the way the current mini-game's camera looks.
    void Initialize(float time);
    void Resize(float current);

    float MaxTime() const { return maxTime; }
    engine::GameObject* Bar() const { return _bar.get(); }

private:
    engine::Ref<engine::GameObject> _bar;
    float maxTime = 1.f;
};

}  // namespace tidepool::minigames::clean_the_beach
