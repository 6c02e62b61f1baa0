/*
 * Advances the particle systems, then hands the world to the renderer, whose default frame asks
 * back for the cameras by depth. The lists behind this are filled and emptied through Track.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace tidepool::engine {

RenderSystem::RenderSystem(World& world) : WorldSystem(world), _renderer(std::make_unique<NullRenderer>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
    // Never leaves the pointer null, because Render and GetRenderer dereference it unchecked.
    _renderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void RenderSystem::Render() {
    const FrameTime& time = world().Time();
    for (ParticleSystem* particles : _particleSystems)
        particles->Advance(particles->UseUnscaledTime() ? time.UnscaledDeltaTime() : time.DeltaTime());
    _renderer->RenderFrame(world());
}

Light* RenderSystem::Sun() const {
    if (const Ref<Light> sun = _settings.Sun()) return sun->IsActiveAndEnabled() ? sun.get() : nullptr;
    Light* brightest = nullptr;
    // The strict comparison keeps the earlier light on a tie: of intensities 1, 2, 2 the second
    // wins.
    for (Light* light : _lights)
        if (!brightest || light->Intensity() > brightest->Intensity()) brightest = light;
    return brightest;
}

void RenderSystem::Register(Camera& camera) {
    // A new serial on each enable moves a re-enabled camera behind others of equal depth.
    camera._enableSerial = ++_nextCameraSerial;
    _cameras.push_back(&camera);
}

const std::vector<Camera*>& RenderSystem::CamerasByDepth() {
    // Depths may change at any time, so sort on every call; a handful of cameras, no allocation after the
    // first.
    _camerasByDepth.assign(_cameras.begin(), _cameras.end());
    // std::sort is not stable, so serials settle ties: depths 0, -1, 0 come out as second, first,
    // third.
    std::sort(_camerasByDepth.begin(), _camerasByDepth.end(), [](const Camera* a, const Camera* b) {
        return a->Depth() != b->Depth() ? a->Depth() < b->Depth() : a->_enableSerial < b->_enableSerial;
    });
    return _camerasByDepth;
}

}  // namespace tidepool::engine
