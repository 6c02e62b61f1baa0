/*
 * Keeps a hierarchy node's local position, rotation and scale as the stored values and derives its
 * world pose from them on demand. Setters write local values and mark the subtree stale; world
 * getters go through LocalToWorldMatrix, which refreshes stale parents first. World setters
 * convert into the parent's space and end in the local setters. Reparenting moves the node between
 * child lists or the scene's roots, then updates the pose and the active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {

// The early return relies on LocalToWorldMatrix refreshing the parent before it clears this node's
// own flag.
void Transform::MarkDirty() {
    // A clean node always has clean ancestors, so a dirty node's subtree is already dirty.
    if (_dirty) return;
    _dirty = true;
    for (Transform* child : _children) child->MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        // Scale applies first, then rotation, then translation: with scale 2 and local position
        // (1,0,0), the point (3,0,0) lands at x = 2 * 3 + 1 = 7.
        Matrix4x4 local = glm::translate(Matrix4x4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(Matrix4x4(1), _localScale);
        if (_parent) {
            _localToWorld = _parent->LocalToWorldMatrix() * local;
            // Composed from quaternions instead of being read out of the matrix, whose axes also
            // carry scale and skew. Normalizing stops rounding errors from building up along the
            // chain.
            _worldRotation = glm::normalize(_parent->Rotation() * _localRotation);
        } else {
            _localToWorld = local;
            _worldRotation = _localRotation;
        }
        _dirty = false;
        ++_version;
    }
    return _localToWorld;
}

// Refreshes first, because the counter moves only when the matrix is rebuilt. Three setter calls
// followed by one read therefore raise it by 1, not 3.
unsigned Transform::Version() const {
    LocalToWorldMatrix();
    return _version;
}

// Inverted anew on each call, and needs a non-zero scale on every axis of this node and its
// ancestors.
Matrix4x4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkDirty();
}
Vector3 Transform::LocalEulerAngles() const { return Quat::EulerAngles(_localRotation); }
void Transform::SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

Vector3 Transform::Position() const { return Vector3(LocalToWorldMatrix()[3]); }
Quaternion Transform::Rotation() const {
    LocalToWorldMatrix();
    return _worldRotation;
}
Vector3 Transform::EulerAngles() const { return Quat::EulerAngles(Rotation()); }

Vector3 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    return _parent->LossyScale() * _localScale;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}
// Solves parent * local = q for the local rotation.
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}
void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(Quat::Euler(degrees)); }
// The two conversions use only the parent's pose, so neither call disturbs the other's result.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::Forward() const { return Rotation() * Vec3::forward; }
Vector3 Transform::Right() const { return Rotation() * Vec3::right; }
Vector3 Transform::Up() const { return Rotation() * Vec3::up; }

// The fourth component decides whether translation counts: 1 for points here, 0 for the vectors
// below.
Vector3 Transform::TransformPoint(Vector3 p) const { return Vector3(LocalToWorldMatrix() * Vector4(p, 1)); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const { return Vector3(WorldToLocalMatrix() * Vector4(p, 1)); }
Vector3 Transform::TransformDirection(Vector3 d) const { return Rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return glm::inverse(Rotation()) * d; }
Vector3 Transform::TransformVector(Vector3 v) const { return Vector3(LocalToWorldMatrix() * Vector4(v, 0)); }
Vector3 Transform::InverseTransformVector(Vector3 v) const { return Vector3(WorldToLocalMatrix() * Vector4(v, 0)); }

// A Self delta is turned by the world rotation but not scaled, so the distance moved stays the
// length of delta in world units.
void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion q = Quat::Euler(eulerDegrees);
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 direction = worldPoint - Position();
    // A target at the node's own position gives no direction, so the rotation is kept.
    if (direction == Vector3{0}) return;
    SetRotation(Quat::LookRotation(direction, worldUp));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// Leaves the node in no sibling list, so a caller that keeps it must add it to one, as SetParent
// does.
void Transform::DetachFromParent() {
    if (_parent) {
        std::erase(_parent->_children, this);
    } else {
        gameObject().scene().RemoveRoot(*this);
    }
    _parent = nullptr;
}

// A null parent makes the node a root. Both checks throw before anything changes, so a refused
// move leaves the hierarchy as it was.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf counts a node as its own child, so this also refuses parenting a node to itself.
    if (parent && parent->IsChildOf(*this)) throw std::invalid_argument("SetParent would make a cycle");
    if (parent && &parent->gameObject().scene() != &gameObject().scene())
        throw std::invalid_argument("SetParent across scenes");
    // Read before detaching, since these values derive from the old parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();

    DetachFromParent();
    _parent = parent;
    if (parent)
        parent->_children.push_back(this);
    else
        gameObject().scene().AddRoot(*this);

    if (worldPositionStays) {
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3{1};
        _localPosition = parent ? parent->InverseTransformPoint(position) : position;
        _localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * rotation) : rotation;
        // A world scale of 6 under a parent scale of 2 gives a local 3. An axis where the parent's
        // scale is 0 gets 0 instead of a division by zero.
        _localScale = Vector3{parentScale.x != 0 ? scale.x / parentScale.x : 0,
                              parentScale.y != 0 ? scale.y / parentScale.y : 0,
                              parentScale.z != 0 ? scale.z / parentScale.z : 0};
    }
    _dirty = false;  // force the subtree mark below to run
    // Needed even when the local values are kept, because the whole subtree now hangs from another
    // parent.
    MarkDirty();
    gameObject().SetActiveInHierarchy(gameObject().ActiveSelf() && (!parent || parent->gameObject().ActiveInHierarchy()));
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : gameObject().scene().Roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

// The node is taken out before the index is applied, so the index is its final place: moving A to
// 2 in A, B, C, D gives B, C, A, D. Negative values clamp to the first place, large ones to the
// last.
void Transform::SetSiblingIndex(int index) {
    auto& siblings = _parent ? _parent->_children : gameObject().scene().MutableRoots();
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }

// Each name is matched against direct children only, and the first match is final: if two children
// share a name, the second one's subtree is not tried. An empty path returns this node.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->_children) {
            if (child->gameObject().Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace tidepool::engine
