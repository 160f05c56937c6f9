#pragma once
#include "engine/Matrix4.h"
#include "engine/Vector3.h"

namespace tw {

class GameObject;

/// Placement of a GameObject: local values relative to its parent, world values computed through parents.
///
/// Every GameObject has exactly one Transform (it is part of the object, not a separate component).
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vector3 localPosition;
    /// Euler angles in degrees, applied about z, then x, then y.
    Vector3 localEulerAngles;
    Vector3 localScale = Vector3::one();

    GameObject& gameObject() const { return *m_owner; }
    /// The parent's Transform, or nullptr for a root.
    Transform* parent() const;
    /// Same as gameObject().SetParent(...).
    void SetParent(Transform* parent, bool keepWorldPosition = true);
    int childCount() const;
    Transform& GetChild(int index) const;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    /// World rotation; a root returns its local angles as set, a child the angles read back from its
    /// world matrix (each in [0, 360)).
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 world);
    /// World scale as seen along the object's own axes (exact without skew).
    Vector3 lossyScale() const;

    void Translate(Vector3 delta) { localPosition += delta; }
    Matrix4 localMatrix() const { return Matrix4::TRS(localPosition, localEulerAngles, localScale); }
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }

    /// Sets position, rotation and scale so that the world placement equals `world` under the current parent.
    void SetWorldMatrix(const Matrix4& world);

private:
    GameObject* m_owner;
};

}  // namespace tw
