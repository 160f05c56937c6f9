/*
 * Converts between the local placement stored here and world placement. The owner GameObject holds
 * the hierarchy, so parents are looked up through it, and world values are recomputed on each call
 * by walking up to the root. The setters go the other way, turning a world value into local fields
 * under the current parent.
 */
#include "engine/Transform.h"

#include "engine/Assert.h"
#include "engine/GameObject.h"

namespace tw {

Transform* Transform::parent() const {
    GameObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    m_owner->SetParent(parent ? &parent->gameObject() : nullptr, keepWorldPosition);
}

int Transform::childCount() const { return m_owner->childCount(); }

Transform& Transform::GetChild(int index) const { return m_owner->GetChild(index).transform(); }

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 world = localMatrix();
    // Each parent multiplies on the left, so a point goes through this object's own matrix first
    // and the root's last.
    for (const GameObject* p = m_owner->parent(); p; p = p->parent()) world = p->transform().localMatrix() * world;
    return world;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Vector3 Transform::eulerAngles() const {
    // A root's world rotation is its own: no need to read it back out of a matrix.
    if (!parent()) return localEulerAngles;
    return localToWorldMatrix().eulerAngles();
}

void Transform::SetEulerAngles(Vector3 world) {
    const Transform* p = parent();
    if (!p) {
        localEulerAngles = world;
        return;
    }
    // Local rotation = inverse(parent rotation) * world rotation, read back as Euler angles.
    const Matrix4 parentRotation = Matrix4::TRS({}, p->eulerAngles(), Vector3::one());
    // Zero translation and unit scale leave pure rotations, so the parent's scale stays out of the
    // result.
    const Matrix4 worldRotation = Matrix4::TRS({}, world, Vector3::one());
    localEulerAngles = (parentRotation.InverseAffine() * worldRotation).eulerAngles();
}

Vector3 Transform::lossyScale() const { return localToWorldMatrix().lossyScale(); }

void Transform::SetWorldMatrix(const Matrix4& world) {
    const Transform* p = parent();
    // Since world = parent * local, local = inverse(parent) * world.
    const Matrix4 local = p ? p->worldToLocalMatrix() * world : world;
    localPosition = local.translation();
    localScale = local.lossyScale();
    localEulerAngles = local.eulerAngles();
}

}  // namespace tw
