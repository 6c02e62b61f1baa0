#include "engine/core/World.h"

#include <algorithm>

namespace tidepool::engine {

World::World(std::unique_ptr<Clock> clock, uint32_t seed) : _clock(std::move(clock)), _random(seed) {
    _scenes.push_back(std::make_unique<Scene>(*this, "Main"));
}

World::~World() {
    // Objects first (their OnDestroy may still talk to systems), then the systems, newest first.
    while (!_scenes.empty()) _scenes.pop_back();
    JoinNewSystems();
    while (!_systems.empty()) _systems.pop_back();
}

Scene& World::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(*this, std::move(name)));
    return *_scenes.back();
}

void World::UnloadScene(Scene& scene) {
    if (&scene == _scenes.front().get()) return;  // the main scene lives as long as the world
    if (std::find(_scenesToUnload.begin(), _scenesToUnload.end(), &scene) == _scenesToUnload.end())
        _scenesToUnload.push_back(&scene);
}

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
    _systemIndex[type] = system.get();
    _newSystems.push_back(std::move(system));
    if (_walkingSystems == 0) JoinNewSystems();
}

void World::JoinNewSystems() {
    for (auto& system : _newSystems) _systems.push_back(std::move(system));
    _newSystems.clear();
    std::stable_sort(_systems.begin(), _systems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

template <class F>
void World::ForEachSystem(F&& call) {
    ++_walkingSystems;
    for (size_t i = 0; i < _systems.size(); ++i) call(*_systems[i]);
    if (--_walkingSystems == 0 && !_newSystems.empty()) JoinNewSystems();
}

GameObject* World::Instantiate(const std::string& prefab, Transform* parent, bool worldPositionStays) {
    Scene& scene = parent ? parent->gameObject().scene() : MainScene();
    return _prefabs.Instantiate(prefab, scene, parent, worldPositionStays);
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& scene : _scenes)
        if (GameObject* found = scene->Find(name)) return found;
    return nullptr;
}

// The order of work inside one frame. Everything that runs "per frame" hangs off one of these points.
void World::Frame() {
    const double realDelta = _clock->AdvanceFrame();
    _time.BeginFrame(realDelta, _clock->Elapsed());

    // 1. Start for every behaviour enabled since the last frame.
    _behaviours.RunStarts();
    // 2. Fixed steps due this frame: FixedUpdate, then physics (and its trigger and collision callbacks),
    //    then routines waiting for FixedStep.
    while (_time.NextFixedStep()) {
        _behaviours.RunFixedUpdate();
        ForEachSystem([](WorldSystem& s) { s.FixedStep(); });
        _routines.RunAfterFixedStep();
    }
    _time.EndFixedSteps();
    // 3. Input: pointer events reach their handlers.
    ForEachSystem([](WorldSystem& s) { s.Input(); });
    // 4. Update, with Start first for anything enabled by the steps above.
    _behaviours.RunStarts();
    _behaviours.RunUpdate();
    // 5. Routines waiting for frames, seconds or conditions.
    _routines.RunAfterUpdate();
    // 6. Navigation, tweens, animators (with their events), in that order.
    ForEachSystem([](WorldSystem& s) { s.AfterUpdate(); });
    // 7. LateUpdate.
    _behaviours.RunLateUpdate();
    // 8. Drawing.
    ForEachSystem([](WorldSystem& s) { s.Render(); });
    // 9. Routines waiting for the end of the frame.
    _routines.RunEndOfFrame();
    // 10. Deferred destruction, then scenes unloaded this frame.
    for (size_t i = 0; i < _scenes.size(); ++i) _scenes[i]->ProcessDestroyed();
    if (!_scenesToUnload.empty()) {
        std::vector<Scene*> unload;
        unload.swap(_scenesToUnload);
        for (Scene* scene : unload)
            std::erase_if(_scenes, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    }
}

void World::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void World::RunFor(double seconds) {
    const double end = _clock->Elapsed() + seconds - 1e-9;
    while (_clock->Elapsed() < end) Frame();
}

}  // namespace tidepool::engine
