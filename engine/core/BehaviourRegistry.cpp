/*
 * Keeps the effective behaviours in a flat list and runs their frame callbacks over it. A
 * behaviour stores its own slot index, so removal blanks the slot without a search or shift.
 * RunStarts sets the started flag, without which the update passes skip a behaviour.
 */
#include "engine/core/BehaviourRegistry.h"

#include "engine/core/Behaviour.h"

namespace tidepool::engine {

void BehaviourRegistry::Add(Behaviour& behaviour) {
    behaviour._registryIndex = static_cast<int>(_items.size());
    _items.push_back(&behaviour);
}

void BehaviourRegistry::Remove(Behaviour& behaviour) {
    if (behaviour._registryIndex < 0) return;
    _items[static_cast<size_t>(behaviour._registryIndex)] = nullptr;
    behaviour._registryIndex = -1;
    ++_holes;
    // Compacting during a pass would shift entries under its index. Otherwise 33 holes in 65 slots
    // compact, but 33 in 66 do not.
    if (_iterating == 0 && _holes > 32 && _holes * 2 > _items.size()) Compact();
}

void BehaviourRegistry::QueueStart(Behaviour& behaviour) {
    behaviour._startQueued = true;
    _startQueue.emplace_back(&behaviour);
}

void BehaviourRegistry::RunStarts() {
    // Starts may enable more behaviours; those start in the same pass.
    while (!_startQueue.empty()) {
        std::vector<Ref<Behaviour>> queue;
        queue.swap(_startQueue);
        for (const Ref<Behaviour>& ref : queue) {
            Behaviour* b = ref.get();
            if (!b) continue;
            // Cleared even when the start is skipped below, so enabling the behaviour later queues
            // it again.
            b->_startQueued = false;
            if (b->_started || !b->IsActiveAndEnabled()) continue;
            b->_started = true;
            b->Start();
        }
    }
}

template <class F>
void BehaviourRegistry::ForEachStarted(F&& call) {
    ++_iterating;
    const size_t count = _items.size();  // behaviours enabled during the pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _items[i];
        if (b && b->_started) call(*b);
    }
    // Passes can nest; only the outermost one closes the holes.
    if (--_iterating == 0 && _holes > 0) Compact();
}

void BehaviourRegistry::RunFixedUpdate() { ForEachStarted([](Behaviour& b) { b.FixedUpdate(); }); }
void BehaviourRegistry::RunUpdate() { ForEachStarted([](Behaviour& b) { b.Update(); }); }
void BehaviourRegistry::RunLateUpdate() { ForEachStarted([](Behaviour& b) { b.LateUpdate(); }); }

void BehaviourRegistry::Compact() {
    size_t out = 0;
    for (Behaviour* b : _items) {
        if (!b) continue;
        b->_registryIndex = static_cast<int>(out);
        // The write position never passes the read position, so entries move down in place and
        // keep their order.
        _items[out++] = b;
    }
    _items.resize(out);
    _holes = 0;
}

}  // namespace tidepool::engine
