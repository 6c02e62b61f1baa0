#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Layers.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Random.h"

namespace tidepool::engine {

struct ScreenInfo {
    int width = 540;
    int height = 960;
    float dpi = 160.f;  // the window reports the real value where it knows it
};

// The running engine: clock and time, scenes, the behaviours' frame callbacks, routines and the systems
// (physics, tweens, animation, input, drawing). One per game; tests make as many as they like.
class World {
public:
    explicit World(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>(), uint32_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    FrameTime& Time() { return _time; }
    const FrameTime& Time() const { return _time; }
    Clock& GetClock() { return *_clock; }
    RandomSource& Random() { return _random; }
    ScreenInfo& Screen() { return _screen; }
    Layers& LayerNames() { return _layers; }
    PrefabRegistry& Prefabs() { return _prefabs; }
    RoutineScheduler& Routines() { return _routines; }
    BehaviourRegistry& Behaviours() { return _behaviours; }

    Scene& MainScene() { return *_scenes.front(); }
    Scene& CreateScene(std::string name);
    // The scene goes at the end of the frame, with everything in it.
    void UnloadScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }

    // The world's instance of a system, made on first use.
    template <class T>
    T& System() {
        auto it = _systemIndex.find(typeid(T));
        if (it != _systemIndex.end()) return static_cast<T&>(*it->second);
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        AddSystem(typeid(T), std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = _systemIndex.find(typeid(T));
        return it == _systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    GameObject* Instantiate(const std::string& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& scene : _scenes)
            if (T* found = scene->FindObjectOfType<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& scene : _scenes)
            for (T* t : scene->FindObjectsOfType<T>(includeInactive)) found.push_back(t);
        return found;
    }
    // Destroy wherever the object lives.
    void Destroy(GameObject& gameObject) { gameObject.scene().Destroy(gameObject); }
    void Destroy(Component& component) { component.scene().Destroy(component); }

    // One frame of the game loop.
    void Frame();
    void RunFrames(int count);
    // Runs frames until at least this much real (clock) time has passed.
    void RunFor(double seconds);

private:
    void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
    void JoinNewSystems();
    template <class F>
    void ForEachSystem(F&& call);

    std::unique_ptr<Clock> _clock;
    FrameTime _time;
    RandomSource _random;
    ScreenInfo _screen;
    Layers _layers;
    PrefabRegistry _prefabs;
    // Declared before the scenes: they must outlive every object that uses them.
    RoutineScheduler _routines{_time};
    BehaviourRegistry _behaviours;
    std::vector<std::unique_ptr<WorldSystem>> _systems;
    // Systems made while a phase walks the list join it after that phase, so no hook is skipped or repeated.
    std::vector<std::unique_ptr<WorldSystem>> _newSystems;
    int _walkingSystems = 0;
    std::unordered_map<std::type_index, WorldSystem*> _systemIndex;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<Scene*> _scenesToUnload;
};

}  // namespace tidepool::engine
