#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace tidepool::engine {

class Behaviour;

// The behaviours that take part in the frame: every active and enabled one, in the order they were enabled.
class BehaviourRegistry {
public:
    void Add(Behaviour& behaviour);
    void Remove(Behaviour& behaviour);
    void QueueStart(Behaviour& behaviour);

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();

    size_t Count() const { return _items.size() - _holes; }

private:
    template <class F>
    void ForEachStarted(F&& call);
    void Compact();

    std::vector<Behaviour*> _items;
    size_t _holes = 0;
    int _iterating = 0;
    std::vector<Ref<Behaviour>> _startQueue;
};

}  // namespace tidepool::engine
