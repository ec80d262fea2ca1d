/*
 * Ties components, transforms and objects into one scene tree and reports changes of its structure
 * and state to the current engine's World. A GameObject owns its components, and the links from a
 * component to its object and from a transform to its parent and children are plain pointers.
 * Transforms store local values alone; world position, rotation and scale are worked out by
 * climbing the parents on each call, so a parent's change shows in its descendants at once.
 * Creation, cloning, reparenting and destruction are handed to the World, while coroutines go to
 * the engine's scheduler under the component's instance ID.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <typeinfo>

namespace Kelvo::Platform {

// ---- Component -------------------------------------------------------------------------------

Component::~Component() = default;

Transform* Component::transform() const {
    return m_GameObject ? m_GameObject->transform() : nullptr;
}

// Returns a reference, so an unattached component needs a string that outlives the call: the
// static empty one.
const std::string& Component::name() const {
    static const std::string empty;
    return m_GameObject ? m_GameObject->name() : empty;
}

// The flag changes before the world is told, so code run by that notification already reads the
// new value. An unattached component just keeps the flag.
void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    if (m_GameObject)
        Engine::Require().world().OnComponentEnabled(this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return m_Enabled && m_GameObject && m_GameObject->activeInHierarchy() && !m_Destroying;
}

// Being enabled is not required: a disabled component on an active object can still start
// routines. The instance ID passed as owner is what StopAllCoroutines uses to find them again.
RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!m_GameObject || !m_GameObject->activeInHierarchy() || m_Destroying) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + name() +
                        "' is inactive!");
        return {};
    }
    return Engine::Require().routines().Start(GetInstanceID(), std::move(routine));
}

// Uses Current rather than Require, so stopping is a quiet no-op when no engine is live.
void Component::StopCoroutine(RoutineHandle handle) {
    if (Engine* e = Engine::Current())
        e->routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::Current())
        e->routines().StopOwner(GetInstanceID());
}

// ---- Transform -------------------------------------------------------------------------------

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent)
        return;
    // IsChildOf climbs from the new parent; meeting this transform on the way would mean a cycle,
    // and every climb to the root would then loop forever.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Debug::LogError("Cannot parent a transform under itself or its descendants");
        return;
    }
    // The world pose has to be read before Reparent, since these getters go through m_Parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    Engine::Require().world().Reparent(this, parent);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides the old world scale by the new parent's, per axis: world scale 6 under a parent
        // of scale 2 gives local 3. An axis where the parent's scale is 0 gets 0 instead of a
        // division by zero.
        const Vector3 ps = m_Parent ? m_Parent->lossyScale() : Vector3(1.0f);
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        m_LocalScale = Vector3(safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z));
    }
}

// Takes one name per round: for "a/b" the first slash is at 1, so "a" is matched, then start
// becomes 2 and "b" is the last part. Among children of equal name the first wins, and inactive
// ones match too. An empty part, as after a trailing slash, matches only a child whose name is
// empty.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_Children)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        cur = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (m_Parent) {
        const auto& list = m_Parent->m_Children;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    // Objects without a parent are ordered by the world's root list.
    const auto& roots = Engine::Require().world().roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_Parent)
        return;
    auto& list = m_Parent->m_Children;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // Clamped after the erase, so the index counts positions among the other children. With three
    // children, two remain and 2 means last; SetAsLastSibling passes 3, which ends up as 2.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (Engine* e = Engine::Current())
        e->world().MarkStructureChanged();
}

void Transform::SetAsLastSibling() {
    if (m_Parent)
        SetSiblingIndex(static_cast<int>(m_Parent->m_Children.size()));
}

// The climb starts at this transform itself, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == other)
            return true;
    return false;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    // The parent's matrix stands on the left: a point is first placed by the local values, then by
    // each ancestor outwards.
    return m_Parent ? m_Parent->localToWorldMatrix() * local : local;
}

// Needs a non-zero scale on every axis up the chain, as a flattened matrix has no inverse.
// SetPosition depends on this for the parent.
Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::position() const {
    return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::SetPosition(const Vector3& p) {
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    return m_Parent ? glm::normalize(m_Parent->rotation() * m_LocalRotation) : m_LocalRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves world = parent * local for local, hence the parent's inverse on the left. Normalizing
    // keeps rounding errors from building up in the stored rotation.
    m_LocalRotation = m_Parent ? glm::normalize(glm::inverse(m_Parent->rotation()) * q) : glm::normalize(q);
}

// A per-axis product that ignores rotation, so it is only approximate where a rotated child sits
// under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    return m_Parent ? m_Parent->lossyScale() * m_LocalScale : m_LocalScale;
}

// ---- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(std::string name) : m_Name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first so that their destructors can still see the object.
    while (!m_Components.empty())
        m_Components.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Require().world().CreateObject(name, parent);
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original)
        return nullptr;
    return Engine::Require().world().Clone(original, parent, worldPositionStays);
}

// Position and rotation are world values even with a parent, because the setters convert them to
// local ones. Both are written before the batch closes; the copy's local scale is left alone.
GameObject* GameObject::Instantiate(const GameObject* original, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent) {
    if (!original)
        return nullptr;
    World& w = Engine::Require().world();
    w.BeginBatch();
    GameObject* copy = w.Clone(original, parent, false);
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(rotation);
    w.EndBatch();
    return copy;
}

void GameObject::Destroy(Object* object, float delay) {
    if (object)
        Engine::Require().world().Destroy(object, delay);
}

void GameObject::DestroyImmediate(Object* object) {
    if (object)
        Engine::Require().world().DestroyImmediate(object);
}

void GameObject::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object))
            go = c->gameObject();
    if (!go)
        return;
    // The mark goes on the root and isDontDestroyOnLoad reads it there, so it covers the whole
    // tree, and an object moved under another root takes on that root's answer.
    go->transform()->root()->gameObject()->m_DontDestroyOnLoad = true;
}

bool GameObject::isDontDestroyOnLoad() const {
    return m_Transform->root()->gameObject()->m_DontDestroyOnLoad;
}

GameObject* GameObject::Find(const std::string& name) {
    return Engine::Require().world().FindByName(name);
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active)
        return;
    m_ActiveSelf = active;
    Engine::Require().world().OnActiveChanged(this);
}

// Takes ownership. The back-pointer and the list entry are in place before OnAttached, so the
// world sees a fully attached component. The raw pointer stays valid when the vector grows, since
// only the unique_ptrs move.
Component* GameObject::Attach(std::unique_ptr<Component> c, Component::Cloner cloner) {
    Component* raw = c.get();
    raw->m_GameObject = this;
    raw->m_Cloner = cloner;
    m_Components.push_back(std::move(c));
    Engine::Require().world().OnAttached(raw);
    return raw;
}

Component* GameObject::AddComponentCopy(const Component& original, CloneContext& ctx) {
    // AddComponent leaves the cloner null for types that are not copy constructible.
    if (!original.m_Cloner) {
        Debug::LogWarning("Component " + std::string(typeid(original).name()) + " of '" + original.name() +
                          "' cannot be copied and is left out of the copy");
        return nullptr;
    }
    std::unique_ptr<Component> copy = original.m_Cloner(original);
    // Passing the cloner on lets the copy be copied in turn; the map entry pairs original and copy
    // for redirecting handles.
    Component* raw = Attach(std::move(copy), original.m_Cloner);
    ctx.Map(&original, raw);
    return raw;
}

// False means that fn asked to stop, and it ends the walk at every level. A skipped object returns
// true, so its subtree is left out but its siblings are still visited. With includeInactive,
// objects pending destruction are visited as well.
bool GameObject::Walk(const std::function<bool(GameObject&)>& fn, bool includeInactive) {
    if (!includeInactive && !m_ActiveInHierarchy)
        return true;
    if (m_PendingDestroy && !includeInactive)
        return true;
    if (!fn(*this))
        return false;
    // Index walk: fn may add children.
    for (std::size_t i = 0; i < m_Transform->m_Children.size(); ++i)
        if (!m_Transform->m_Children[i]->gameObject()->Walk(fn, includeInactive))
            return false;
    return true;
}

} // namespace Kelvo::Platform
