#pragma once
// Scene graph: objects with components and a transform hierarchy.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Kelvo::Platform {

class GameObject;
class Transform;
class World;

// Base of everything attached to a GameObject. Lifecycle hooks follow the usual engine order:
// Awake (once, when first active), OnEnable, Start (before the first update), per-frame hooks,
// OnDisable, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    // Copies carry the fields of the derived type, never the engine's bookkeeping.
    Component(const Component& o) : Object(o), m_Enabled(o.m_Enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines owned by this component. Starting one on an inactive object is refused (logged).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that the class has nothing to do on that hook, so the frame loop stops
    // calling it for this component. An override must not call them.
    virtual void Update() { m_NoHooks |= kNoUpdate; }
    virtual void FixedUpdate() { m_NoHooks |= kNoFixedUpdate; }
    virtual void LateUpdate() { m_NoHooks |= kNoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // A press on this object's collider (reported by the input layer).
    virtual void OnMouseDown() {}
    // Immediate-mode drawing over the game, once per frame after the late update (see Gui.h).
    virtual void OnGUI() { m_NoHooks |= kNoGui; }

private:
    friend class GameObject;
    friend class World;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* m_GameObject = nullptr;
    Cloner m_Cloner = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    bool m_EnableCalled = false; // OnEnable delivered and OnDisable not yet
    bool m_Destroying = false;
    int m_BehaviourIndex = -1;
    int m_RendererIndex = -1;             // slot in the world's live mesh renderers, -1 none
    int m_HookSlot[4] = {-1, -1, -1, -1}; // slot in the world's list of each frame hook, -1 none
    static constexpr unsigned char kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4, kNoGui = 8;
    unsigned char m_NoHooks = 0;
};

class Transform final : public Component {
public:
    Transform() = default;
    // Takes over the local pose but no links: m_Parent and m_Children start empty, so the copy has
    // to be linked into a hierarchy separately.
    Transform(const Transform& o)
        : Component(o), m_LocalPosition(o.m_LocalPosition), m_LocalRotation(o.m_LocalRotation),
          m_LocalScale(o.m_LocalScale) {}

    Transform* parent() const { return m_Parent; }
    Transform* root();
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(m_Children.size()); }
    // Throws std::out_of_range for a bad index; a negative one turns into a huge unsigned value
    // and throws too.
    Transform* GetChild(int index) const { return m_Children.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return m_Children; }
    // Direct child by name, or a path "a/b/c" through children.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    // Has no effect on a transform without a parent.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;

    const Vector3& localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& p) { m_LocalPosition = p; }
    const Quaternion& localRotation() const { return m_LocalRotation; }
    // Normalised because TRS turns the quaternion into a matrix on the assumption of unit length.
    void SetLocalRotation(const Quaternion& q) { m_LocalRotation = glm::normalize(q); }
    // Angles come back in [0, 360), so a turn set as -30 about x reads as 330.
    Vector3 localEulerAngles() const { return EulerAngles(m_LocalRotation); }
    void SetLocalEulerAngles(const Vector3& e) { m_LocalRotation = Euler(e); }
    const Vector3& localScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& s) { m_LocalScale = s; }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Directions use rotation only: position and scale have no effect, so the length is kept.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    // The delta is in world space; under a turned or scaled parent the local position changes by a
    // different amount.
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    void Rotate(const Vector3& eulerDelta) { SetLocalRotation(m_LocalRotation * Euler(eulerDelta)); }

private:
    friend class GameObject;
    friend class World;
    // Must agree with the parent's m_Children: upward walks such as IsChildOf read this link,
    // while Find and Walk read the list.
    Transform* m_Parent = nullptr;
    // Not owned. The order is the sibling order, which decides the first match in Find and the
    // visiting order in Walk.
    std::vector<Transform*> m_Children;
    Vector3 m_LocalPosition{0.0f};
    // Identity; the first argument is w.
    Quaternion m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_LocalScale{1.0f};
};

// The constructor is private and copying is deleted, so callers get new objects from Create or
// Instantiate, which go through the world.
class GameObject final : public Object {
public:
    // Creates an object in the current world, at the root or under parent.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // Deep copy of a tree: components with all their fields, children; handles into the copied
    // tree are redirected to the copies, handles elsewhere stay.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    template <class T> static T* Instantiate(const T* originalComponent, Transform* parent = nullptr);
    // Destroyed at the end of the frame (after the delay, in scaled seconds, when given).
    static void Destroy(Object* object, float delay = 0.0f);
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(Object* object);
    // First active object with this name, searching the whole scene.
    static GameObject* Find(const std::string& name);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    int layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    Transform* transform() const { return m_Transform; }
    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);
    bool isDontDestroyOnLoad() const;
    bool isPendingDestroy() const { return m_PendingDestroy; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

    // Attaches a copy of a component of another object (used when copying trees).
    Component* AddComponentCopy(const Component& original, CloneContext& ctx);

    // Pre-order walk of this object and its descendants; stops early when fn returns false.
    bool Walk(const std::function<bool(GameObject&)>& fn, bool includeInactive = true);

private:
    friend class World;
    friend class Component;
    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> c, Component::Cloner cloner);

    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    // Separate from m_ActiveSelf: SetActive writes only its own flag and then notifies the world.
    // Walk and isActiveAndEnabled go by this one, not by m_ActiveSelf.
    bool m_ActiveInHierarchy = true;
    bool m_DontDestroyOnLoad = false;
    bool m_PendingDestroy = false;
    // Used without a null check by Walk and the root lookups, so it must be set before the object
    // is used.
    Transform* m_Transform = nullptr;
    // Sole owner of the components, in attachment order; GetComponent returns the earliest match.
    std::vector<std::unique_ptr<Component>> m_Components;
};

// ---- templates -------------------------------------------------------------------------------

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
    Component::Cloner cloner = nullptr;
    // Decided at compile time, since the copying lambda wouldn't compile for a type without a copy
    // constructor.
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            // The downcast holds because this cloner is stored only with components built as T.
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), cloner));
}

// dynamic_cast also matches base classes, so T may be a shared base or interface. Gives null when
// nothing matches.
template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : m_Components)
        if (!c->m_Destroying)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_Components)
        if (!c->m_Destroying)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    return out;
}

// Walk is pre-order, so this object is tried before its descendants. Returning false at the first
// hit ends the walk with found still set; otherwise the last miss leaves it null.
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    // Walk isn't const, but the lambda only reads; the cast lets const lookups share it.
    const_cast<GameObject*>(this)->Walk(
        [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->Walk(
        [&](GameObject& go) {
            // Goes on after a match, so nested objects are gathered too, in pre-order.
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

// Starts at this object itself and doesn't look at active state, so inactive ancestors count.
template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = m_Transform; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>())
            return c;
    return nullptr;
}

// Needs an attached component: m_GameObject is used without a check here and in the two forwarders
// below.
template <class T> T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentsInChildren<T>(includeInactive);
}

// Copies the whole object the component sits on, children included, not the component alone.
template <class T> T* GameObject::Instantiate(const T* originalComponent, Transform* parent) {
    if (!originalComponent)
        return nullptr;
    const GameObject* src = originalComponent->gameObject();
    // Find the matching component in the copy by its index on the object.
    std::size_t index = 0;
    for (; index < src->m_Components.size(); ++index)
        if (src->m_Components[index].get() == originalComponent)
            break;
    // src is a GameObject pointer, so overload resolution picks the non-template version rather
    // than this template again.
    GameObject* copy = Instantiate(src, parent);
    if (!copy || index >= copy->m_Components.size())
        return nullptr;
    return dynamic_cast<T*>(copy->m_Components[index].get());
}

} // namespace Kelvo::Platform
