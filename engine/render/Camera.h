#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/math/Types.h"
#include "engine/render/RenderTexture.h"

namespace tidepool::engine {

class GameObject;
class World;

// What a camera does to its target before drawing; the values are the engine's.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the world. It looks down +Z of its transform (position and rotation; the object's scale is
// ignored, as the engine ignores it), sees the layers in its culling mask and draws into its target texture,
// or into its viewport rect of the screen when it has none.
//
// Coordinate spaces, all the engine's:
// - screen: pixels of the target (the texture if set, else the screen), origin bottom left;
// - viewport: the camera's own rect normalised, (0, 0) bottom left and (1, 1) top right;
// - for both, z is the distance in world units along the camera's forward axis, not along the ray.
//
// The camera holds its target texture with shared ownership: whoever shows the picture (a raw image, say)
// keeps it too, and it lives as long as either needs it.
class Camera final : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The enabled camera tagged "MainCamera" that draws first (lowest depth), or null.
    static Camera* Main(World& world);
    // Every enabled camera, by depth; equal depths in the order they were enabled.
    static std::vector<Camera*> AllCameras(World& world);

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the vertical size of the view volume, in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // Vertical, in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }

    // The part of the target the camera draws into, normalised; (0, 0, 1, 1) is all of it.
    Rect ViewportRect() const { return _rect; }
    void SetViewportRect(Rect rect) { _rect = rect; }
    // Cameras with a lower depth draw first.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }

    uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
    bool SeesLayer(int layer) const;
    bool Sees(const GameObject& gameObject) const;

    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }

    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { _targetTexture = std::move(texture); }

    // The viewport rect in pixels of the target, clamped to it.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    // Width over height of the pixel rect.
    float Aspect() const;

    // The ray from the near plane through the point, away from the camera: along the view line for a
    // perspective camera, along the forward axis for an orthographic one. z of the point is ignored.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ScreenPointToRay(Vector2(screen)); }
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ViewportPointToRay(Vector3 viewport) const { return ViewportPointToRay(Vector2(viewport)); }

    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Check z: a perspective camera mirrors points behind it (z < 0), as the engine does, and a point in its
    // own plane (z = 0) has no picture position at all and gives zero.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // For the renderer, OpenGL conventions: clip = ProjectionMatrix() * WorldToCameraMatrix() * world
    // (column vectors). Camera space is right-handed with the camera looking down -Z, x right, y up; clip z
    // runs from -1 at the near plane to +1 at the far plane. The z flip keeps the picture the engine sees, so
    // a triangle wound clockwise on screen in the engine is still clockwise in clip space: cull with
    // glFrontFace(GL_CW) for meshes wound the engine's way.
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 WorldToCameraMatrix() const;
    // Position and rotation of the camera, the engine's +Z forward (no z flip).
    Matrix4x4 CameraToWorldMatrix() const;

    // Draws once, now, into the target through the world's renderer; works on a disabled camera too.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;

    Vector2 TargetSize() const;
    // Camera space here is the engine's: +Z forward, z = distance along it.
    Vector3 ViewportToCameraSpace(Vector3 viewport) const;
    // False (and zero) for a point a perspective camera cannot project.
    bool WorldToViewport(Vector3 world, Vector3& viewport) const;

    bool _orthographic = false;
    float _orthographicSize = 5.f;
    float _fieldOfView = 60.f;
    float _near = 0.3f;
    float _far = 1000.f;
    Rect _rect{0, 0, 1, 1};
    float _depth = 0.f;
    uint32_t _cullingMask = Layers::kEverything;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _backgroundColor{0.192f, 0.302f, 0.475f, 0.f};
    std::shared_ptr<RenderTexture> _targetTexture;
    // Set by the render system when the camera is enabled; breaks ties between equal depths.
    uint64_t _enableSerial = 0;
};

}  // namespace tidepool::engine
