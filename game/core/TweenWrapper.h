#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace tidepool::core {

// The game's handle on one running tween: what a class keeps as a member to cancel, pause, resume or
// re-time the tween it started. The tween itself belongs to its game object and dies with it, so a wrapper
// left behind by a destroyed object is harmless.
class TweenWrapper {
public:
    TweenWrapper() = default;
    TweenWrapper(engine::TweenHandle tween, engine::GameObject& gameObject);

    // Wraps a tween just made on gameObject: `_wrapper = TweenWrapper::GetWrapped(tweens.Move(...), go);`.
    static TweenWrapper GetWrapped(engine::TweenHandle tween, engine::GameObject& gameObject) {
        return TweenWrapper(std::move(tween), gameObject);
    }

    // Cancels the held tween (running its completion when asked) and forgets it; nothing without one.
    void Cancel(bool callOnComplete = false);
    // Stops the tween advancing, remembering its direction; Resume restores it.
    void Pause();
    void Resume();
    // Changes the duration of the current leg, keeping the completed fraction: a one-second tween half done
    // given two seconds is still half done, with one second left.
    void SetTimer(float time);

    // True while the held tween is still running. A tween that ended by itself, was cancelled or lost its
    // object reads as not active, so a caller never waits on, or skips work because of, a dead tween.
    bool HasActiveTween() const { return _descr.IsActive(); }
    const engine::TweenHandle& Tween() const { return _descr; }
    engine::GameObject* gameObject() const { return _gameObject.get(); }

private:
    engine::TweenHandle _descr;
    engine::Ref<engine::GameObject> _gameObject;
};

}  // namespace tidepool::core
