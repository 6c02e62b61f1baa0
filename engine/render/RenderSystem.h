#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace tidepool::engine {

class Camera;
class Canvas;
class Light;
class MeshRenderer;
class ParticleSystem;
class TextMesh;

// The render model of a world: the cameras, lights, mesh renderers, 3D texts, particle systems and UI canvases
// that are active and enabled, the lighting settings, and the renderer that draws them. In the Render phase it
// advances the particle systems and lets the renderer draw the frame.
//
// The lists hold raw pointers safely: components join in OnEnable and leave in OnDisable, which the engine
// always sends before a component goes away. They are in the order the components became enabled.
class RenderSystem final : public WorldSystem {
public:
    // After every other system's Render hook, so whatever they prepare for drawing is ready.
    static constexpr int kOrder = 1000;

    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    int Order() const override { return kOrder; }
    void Render() override;

    // Null puts the null renderer back.
    void SetRenderer(std::unique_ptr<Renderer> renderer);
    Renderer& GetRenderer() { return *_renderer; }

    RenderSettings& Settings() { return _settings; }
    const RenderSettings& Settings() const { return _settings; }
    // The sun the renderer lights with: the settings' sun if it is set (null while that light is not active
    // and enabled); with none set, the brightest enabled light.
    Light* Sun() const;

    // Enabled cameras by depth, equal depths in the order they were enabled. The reference stays valid; its
    // contents change when a camera is enabled, disabled or re-sorted by the next call.
    const std::vector<Camera*>& CamerasByDepth();
    const std::vector<Light*>& Lights() const { return _lights; }
    const std::vector<MeshRenderer*>& MeshRenderers() const { return _meshRenderers; }
    const std::vector<TextMesh*>& TextMeshes() const { return _textMeshes; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return _particleSystems; }
    // In the order they were enabled; the renderer sorts them by sorting order.
    const std::vector<Canvas*>& Canvases() const { return _canvases; }

    // For the render components' OnEnable (true) and OnDisable (false).
    template <class T>
    static void Track(T& component, bool effective) {
        World& world = component.world();
        if (effective)
            world.System<RenderSystem>().Register(component);
        else if (RenderSystem* system = world.FindSystem<RenderSystem>())
            system->Unregister(component);
    }

private:
    void Register(Camera& camera);
    void Register(Light& light) { _lights.push_back(&light); }
    void Register(MeshRenderer& renderer) { _meshRenderers.push_back(&renderer); }
    void Register(TextMesh& text) { _textMeshes.push_back(&text); }
    void Register(ParticleSystem& particles) { _particleSystems.push_back(&particles); }
    void Register(Canvas& canvas) { _canvases.push_back(&canvas); }
    void Unregister(Camera& camera) { std::erase(_cameras, &camera); }
    void Unregister(Light& light) { std::erase(_lights, &light); }
    void Unregister(MeshRenderer& renderer) { std::erase(_meshRenderers, &renderer); }
    void Unregister(TextMesh& text) { std::erase(_textMeshes, &text); }
    void Unregister(ParticleSystem& particles) { std::erase(_particleSystems, &particles); }
    void Unregister(Canvas& canvas) { std::erase(_canvases, &canvas); }

    std::unique_ptr<Renderer> _renderer;
    RenderSettings _settings;
    std::vector<Camera*> _cameras;
    std::vector<Camera*> _camerasByDepth;
    uint64_t _nextCameraSerial = 0;
    std::vector<Light*> _lights;
    std::vector<MeshRenderer*> _meshRenderers;
    std::vector<TextMesh*> _textMeshes;
    std::vector<ParticleSystem*> _particleSystems;
    std::vector<Canvas*> _canvases;
};

}  // namespace tidepool::engine
