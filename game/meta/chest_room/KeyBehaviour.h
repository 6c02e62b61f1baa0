#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace tidepool::engine {
class Animator;
}

namespace tidepool::meta::chest_room {

// One of the keys shown in the chest room: used by a chest ("Use") and given back for the next round or the
// next opening ("Reset").
class KeyBehaviour final : public engine::Behaviour {
public:
    void SetAnimator(engine::Animator* animator);

    bool IsUsed() const { return _isUsed; }
    void UseKey();
    void ResetKey();

private:
    void Fire(const char* trigger);

    engine::Ref<engine::Animator> _animator;
    bool _isUsed = false;
};

}  // namespace tidepool::meta::chest_room
