#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Position, rotation and scale of a game object relative to its parent. Left-handed like the courses:
// +z is forward, +y is up, +x is right.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  // Child by name, or a path of names separated by '/' ("Time/Lap1"); nullptr when absent.
  Transform* Find(std::string_view path) const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  int GetSiblingIndex() const;

  // Moves this transform under `parent` (nullptr: to the scene root). With worldPositionStays the
  // world pose is kept, as when a mower's attachment is re-hung; otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& r);
  void setLocalScale(const glm::vec3& s);
  // Both at once, marking the children's world poses stale once rather than twice.
  void setLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& r);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  // Turns so forward points at `target` and up stays as close to world up as it can.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void Rotate(const glm::vec3& eulerDegrees);  // about the local axes
  void Translate(const glm::vec3& delta);      // in world space

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  void MarkDirty();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable bool worldDirty_ = true;
};

// Euler angles in degrees applied in the order z, x, y (roll, pitch, yaw), as the courses author them.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
