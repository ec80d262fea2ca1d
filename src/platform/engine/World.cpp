/*
 * Keeps the objects of a scene alive, wakes them, runs their hooks and takes them down again. A
 * component enters through OnAttached, which files it in the hook and renderer lists and then
 * wakes it, or queues it while a batch is open. Wake queues Start, RunStarts delivers it, and
 * RunHook calls only started components. Removal leaves null slots in the lists that passes walk
 * by index, and FlushDestroyed closes them once no pass is running. Callbacks may create, switch
 * off or destroy objects in the middle of these steps, which is why flags are set before calls and
 * liveness is checked after them.
 */
#include "platform/engine/World.h"

#include "platform/engine/Render.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <typeinfo>

namespace Kelvo::Platform {

World::World() = default;
// The teardown runs here, while all members still exist, because OnDisable and OnDestroy may call
// back into the world.
World::~World() {
    DestroyAll();
}

// The counter is shared by all worlds: if one world takes 1 and another takes 2, the next change
// in the first gives it 3. FindObjectsOfTypeCached compares this number, so any new code that
// alters the structure has to call this or cached lists go stale.
void World::MarkStructureChanged() {
    static std::uint64_t s_Version = 0;
    m_StructureVersion = ++s_Version;
}

// The Transform is put in as a component directly, without OnAttached, so it sits in no hook list
// and gets no wake. It is marked awoken for the same reason. The map owns the object; the roots
// list and the parent's child list hold plain pointers.
GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    MarkStructureChanged();
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* go = owned.get();
    auto t = std::make_unique<Transform>();
    t->m_GameObject = go;
    go->m_Transform = t.get();
    go->m_Components.push_back(std::move(t));
    go->m_Transform->m_Awoken = true;
    m_Objects.emplace(go->GetInstanceID(), std::move(owned));
    if (parent) {
        go->m_Transform->m_Parent = parent;
        parent->m_Children.push_back(go->m_Transform);
        go->m_ActiveInHierarchy = parent->gameObject()->m_ActiveInHierarchy && go->m_ActiveSelf;
    } else {
        m_Roots.push_back(go);
        go->m_ActiveInHierarchy = go->m_ActiveSelf;
    }
    return go;
}

// Appending keeps each list in creation order, and the stored slot numbers let removal find the
// entry without a search.
void World::OnAttached(Component* c) {
    MarkStructureChanged();
    c->m_BehaviourIndex = static_cast<int>(m_Behaviours.size());
    m_Behaviours.push_back(c);
    // A component known to lack a hook is left out of that hook's list. With only bit 1 set in
    // m_NoHooks, slot 0 (Update) becomes -1 and the other three hooks get real slots.
    for (std::size_t h = 0; h < kHookCount; ++h) {
        if (c->m_NoHooks & HookBit(h)) {
            c->m_HookSlot[h] = -1;
        } else {
            c->m_HookSlot[h] = static_cast<int>(m_Hooked[h].size());
            m_Hooked[h].push_back(c);
        }
    }
    if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
        c->m_RendererIndex = static_cast<int>(m_MeshRenderers.size());
        m_MeshRenderers.push_back(r);
    }
    if (m_BatchDepth > 0)
        m_PendingWake.push_back(c);
    else if (c->m_GameObject->m_ActiveInHierarchy)
        Wake(c);
}

// Awake runs once in a component's life, OnEnable at each activation. Either call may free the
// component, so its id is taken first and checked before the pointer is used again.
void World::Wake(Component* c) {
    if (c->m_Destroying || !c->m_GameObject->m_ActiveInHierarchy)
        return;
    const int id = c->GetInstanceID();
    if (!c->m_Awoken) {
        c->m_Awoken = true;
        c->Awake();
    }
    // Awake may have deactivated or destroyed it (at once, with its object, too).
    if (!Object::IsAlive(id) || c->m_Destroying || !c->m_GameObject->m_ActiveInHierarchy || !c->m_Enabled ||
        c->m_EnableCalled)
        return;
    // Set before the call, so that an OnEnable that switches its own component off is paired with
    // an OnDisable in OnComponentEnabled.
    c->m_EnableCalled = true;
    c->OnEnable();
    if (!Object::IsAlive(id))
        return;
    // The queued flag prevents a second entry when a component is switched off and on again before
    // its Start has run.
    if (!c->m_Started && !c->m_StartQueued) {
        c->m_StartQueued = true;
        m_PendingStart.push_back(c);
    }
}

// Only the outermost call wakes anything: at depth 2 the first call leaves 1 and returns, the
// second reaches 0 and goes on. A call without an open batch does nothing.
void World::EndBatch() {
    if (m_BatchDepth == 0 || --m_BatchDepth > 0)
        return;
    std::vector<Component*> pending;
    // The list is taken over first, so a batch opened inside a callback starts with an empty one.
    // Destruction cleans m_PendingWake but not this local copy, hence the ids gathered before the
    // first callback.
    pending.swap(m_PendingWake);
    std::vector<int> ids;
    ids.reserve(pending.size());
    for (Component* c : pending)
        ids.push_back(c->GetInstanceID());
    // An earlier Awake may have destroyed later members of the batch at once.
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (Object::IsAlive(ids[i]))
            Wake(pending[i]);
}

// On an inactive object nothing is called; the enabled flag is looked at when the object becomes
// active and Wake runs. OnDisable is sent only to a component that has had its OnEnable.
void World::OnComponentEnabled(Component* c, bool enabled) {
    if (!c->m_GameObject->m_ActiveInHierarchy || c->m_Destroying)
        return;
    if (enabled) {
        if (m_BatchDepth == 0)
            Wake(c);
    } else if (c->m_EnableCalled) {
        c->m_EnableCalled = false;
        c->OnDisable();
    }
}

void World::OnActiveChanged(GameObject* go) {
    MarkStructureChanged();
    const bool parentActive =
        go->m_Transform->m_Parent ? go->m_Transform->m_Parent->gameObject()->m_ActiveInHierarchy : true;
    RefreshActive(go, parentActive);
}

// Active in the hierarchy means active itself and under an active parent. If the result is
// unchanged, the whole subtree is skipped, since its state depends on this value: switching on a
// child of an inactive parent gives false again and ends here.
void World::RefreshActive(GameObject* go, bool parentActive) {
    const bool now = parentActive && go->m_ActiveSelf;
    if (now == go->m_ActiveInHierarchy)
        return;
    go->m_ActiveInHierarchy = now;
    if (now) {
        // Walked by index with the size read anew each time, because Awake or OnEnable may add
        // components and move the vector's storage.
        for (std::size_t i = 0; i < go->m_Components.size(); ++i) {
            Component* c = go->m_Components[i].get();
            if (c == go->m_Transform)
                continue;
            if (m_BatchDepth > 0) {
                // A component attached during this batch is already in the queue, so it is looked
                // up before being added.
                if (std::find(m_PendingWake.begin(), m_PendingWake.end(), c) == m_PendingWake.end())
                    m_PendingWake.push_back(c);
            } else {
                Wake(c);
            }
        }
    } else {
        Engine* engine = Engine::Current();
        for (const auto& cp : go->m_Components) {
            Component* c = cp.get();
            if (c->m_EnableCalled) {
                c->m_EnableCalled = false;
                c->OnDisable();
            }
            // Deactivation ends the routines of the object's components.
            if (engine)
                engine->routines().StopOwner(c->GetInstanceID());
        }
    }
    for (std::size_t i = 0; i < go->m_Transform->m_Children.size(); ++i)
        RefreshActive(go->m_Transform->m_Children[i]->gameObject(), now);
}

// The moved object becomes the last sibling, even when the parent stays the same. Its local
// position, rotation and scale are not touched, so its place in the world may change.
void World::Reparent(Transform* t, Transform* parent) {
    MarkStructureChanged();
    GameObject* go = t->gameObject();
    if (t->m_Parent) {
        auto& list = t->m_Parent->m_Children;
        list.erase(std::remove(list.begin(), list.end(), t), list.end());
    } else {
        m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), go), m_Roots.end());
    }
    t->m_Parent = parent;
    if (parent) {
        parent->m_Children.push_back(t);
        // A kept root that moves under another object is kept through its new root.
        if (go->m_DontDestroyOnLoad) {
            go->m_DontDestroyOnLoad = false;
            parent->root()->gameObject()->m_DontDestroyOnLoad = true;
        }
    } else {
        m_Roots.push_back(go);
    }
    // Moving under an inactive parent switches the subtree off, and moving out can switch it on,
    // with the callbacks that go with it. The links must be in place by now.
    RefreshActive(go, parent ? parent->gameObject()->m_ActiveInHierarchy : true);
}

// Only active objects are searched. The first match in hierarchy order wins, and the result is
// null if there is none.
GameObject* World::FindByName(const std::string& name) const {
    GameObject* found = nullptr;
    WalkAll(
        [&](GameObject& go) {
            if (go.name() == name)
                found = &go;
            return found == nullptr;
        },
        false);
    return found;
}

// A false from the callback ends the whole walk, not just the current tree.
void World::WalkAll(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
    for (std::size_t i = 0; i < m_Roots.size(); ++i)
        if (m_Roots[i] != m_TemplateRoot && !m_Roots[i]->Walk(fn, includeInactive))
            return;
}

// The flags are written directly because the new holder has only its Transform, so there is
// nothing to disable. Objects placed beneath it become inactive in the hierarchy, which keeps
// their components from waking.
Transform* World::TemplateRoot() {
    if (!m_TemplateRoot || !Object::IsAlive(m_TemplateRoot->GetInstanceID())) {
        m_TemplateRoot = CreateObject("[Templates]", nullptr);
        m_TemplateRoot->m_ActiveSelf = false;
        m_TemplateRoot->m_ActiveInHierarchy = false;
        m_TemplateRoot->m_DontDestroyOnLoad = true;
    }
    return m_TemplateRoot->transform();
}

// ---- copying ---------------------------------------------------------------------------------

namespace {
// Copies one object and then its children, parents first. Each source object and transform is
// mapped to its copy, and Clone calls ctx.Finish only when the whole tree is mapped. Only the top
// name changes: "Coin" with a child "Glow" becomes "Coin(Clone)" with "Glow".
GameObject* CloneTree(World& world, CloneContext& ctx, const GameObject* src, Transform* parent,
                      const std::string& name) {
    GameObject* go = world.CreateObject(name, nullptr);
    go->SetTag(src->tag());
    go->SetLayer(src->layer());
    Transform* t = go->transform();
    const Transform* st = src->transform();
    t->SetLocalPosition(st->localPosition());
    t->SetLocalRotation(st->localRotation());
    t->SetLocalScale(st->localScale());
    ctx.Map(src, go);
    ctx.Map(st, t);
    // Active state first, so that components attach to an object that is already (in)active.
    if (!src->activeSelf())
        go->SetActive(false);
    // Done before the components are added, so that an inactive parent already counts when they
    // attach. The local values copied above survive the move.
    if (parent)
        world.Reparent(t, parent);
    for (const auto& c : src->components()) {
        if (c.get() == st)
            continue;
        go->AddComponentCopy(*c, ctx);
    }
    for (Transform* child : st->children())
        CloneTree(world, ctx, child->gameObject(), t, child->gameObject()->name());
    return go;
}
} // namespace

// The batch holds back Awake until the references are finished and the final position is set.
// Closing it before either step would let callbacks see a half-made copy.
GameObject* World::Clone(const GameObject* original, Transform* parent, bool worldPositionStays) {
    BeginBatch();
    GameObject* copy = nullptr;
    {
        CloneContext ctx;
        copy = CloneTree(*this, ctx, original, parent, original->name() + "(Clone)");
        ctx.Finish();
    }
    if (worldPositionStays) {
        copy->transform()->SetPosition(original->transform()->position());
        copy->transform()->SetRotation(original->transform()->rotation());
    }
    EndBatch();
    return copy;
}

// ---- destruction -----------------------------------------------------------------------------

void World::Destroy(Object* object, float delay) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->m_PendingDestroy = true;
        MarkStructureChanged();
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying the Transform of an object is not permitted; destroy the object");
            return;
        }
    } else {
        return;
    }
    // The id is stored instead of the pointer, as the object may be gone by then. At time 10 a
    // delay of 2.5 gives 12.5; a negative delay counts as 0, and even that waits for
    // FlushDestroyed.
    m_PendingDestroy.push_back({object->GetInstanceID(), Time::timeAsDouble() + std::max(0.0f, delay)});
}

// Takes effect before returning. Unlike Destroy, it accepts a Transform and then removes the whole
// object.
void World::DestroyImmediate(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c))
            DestroyObjectNow(c->gameObject());
        else
            DestroyComponentNow(c);
    }
}

void World::FlushDestroyed() {
    if (!m_PendingDestroy.empty()) {
        const double now = Time::timeAsDouble();
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (const auto& p : m_PendingDestroy)
            (p.at <= now + 1e-9 ? due : later).push_back(p);
        // Swapped before any callback runs, so a Destroy requested from OnDestroy lands in the
        // live list and waits for the next flush. Ids queued twice, or already gone with a parent,
        // are no longer found and are skipped.
        m_PendingDestroy.swap(later);
        for (const auto& p : due)
            if (Object* o = Object::FindLive(p.id))
                DestroyImmediate(o);
    }
    // Compaction would shift entries under a running pass, so it waits for depth 0. It keeps the
    // order and renumbers: A, null, C becomes A, C, and C's index drops from 2 to 1.
    if (m_BehavioursDirty && m_IterDepth == 0) {
        std::erase(m_Behaviours, nullptr);
        for (std::size_t i = 0; i < m_Behaviours.size(); ++i)
            m_Behaviours[i]->m_BehaviourIndex = static_cast<int>(i);
        m_BehavioursDirty = false;
    }
    for (std::size_t h = 0; h < kHookCount; ++h) {
        if (!m_HookedDirty[h] || m_IterDepth != 0)
            continue;
        auto& list = m_Hooked[h];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->m_HookSlot[h] = static_cast<int>(i);
        m_HookedDirty[h] = false;
    }
}

// Sends OnDisable parent first but leaves the active flags alone; it serves destruction, not
// deactivation.
void World::DisableTree(GameObject* go) {
    for (const auto& cp : go->m_Components) {
        Component* c = cp.get();
        if (c->m_EnableCalled) {
            c->m_EnableCalled = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < go->m_Transform->m_Children.size(); ++i)
        DisableTree(go->m_Transform->m_Children[i]->gameObject());
}

void World::DestroyComponentNow(Component* c) {
    MarkStructureChanged();
    if (c->m_Destroying)
        return;
    // Set before the callbacks, so that a destroy request for the same component from within them
    // returns at once.
    c->m_Destroying = true;
    if (c->m_EnableCalled) {
        c->m_EnableCalled = false;
        c->OnDisable();
    }
    if (c->m_Awoken)
        c->OnDestroy();
    if (Engine* e = Engine::Current())
        e->routines().StopOwner(c->GetInstanceID());
    GameObject* go = c->m_GameObject;
    if (c->m_BehaviourIndex >= 0) {
        // The slot is emptied, not erased, which keeps the other stored indices valid and lets a
        // running pass go on.
        m_Behaviours[static_cast<std::size_t>(c->m_BehaviourIndex)] = nullptr;
        m_BehavioursDirty = true;
    }
    DropHooks(c);
    Unregister(c);
    std::erase(m_PendingWake, c);
    std::erase(m_PendingStart, c);
    auto& list = go->m_Components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Ownership moves out before the erase, so the destructor runs at the end of this block,
        // when the object's component list is already in order.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

// Works in stages: OnDisable for the tree, then OnDestroy, then unlinking, and only then freeing.
// During the callbacks the objects of the tree are therefore still in memory unless a callback
// destroys them itself.
void World::DestroyObjectNow(GameObject* go) {
    MarkStructureChanged();
    if (!go || !Object::IsAlive(go->GetInstanceID()))
        return;
    // Collect the tree first: callbacks may change the hierarchy.
    std::vector<GameObject*> tree;
    go->Walk(
        [&](GameObject& g) {
            tree.push_back(&g);
            return true;
        },
        true);
    for (GameObject* g : tree)
        g->m_PendingDestroy = true;
    if (go->m_ActiveInHierarchy)
        DisableTree(go);
    Engine* engine = Engine::Current();
    for (GameObject* g : tree) {
        for (std::size_t i = 0; i < g->m_Components.size(); ++i) {
            Component* c = g->m_Components[i].get();
            if (c->m_Destroying)
                continue;
            c->m_Destroying = true;
            if (c->m_Awoken && c != g->m_Transform)
                c->OnDestroy();
            if (engine)
                engine->routines().StopOwner(c->GetInstanceID());
        }
    }
    // Detach the root of the doomed tree.
    if (!Object::IsAlive(go->GetInstanceID()))
        return;
    Transform* t = go->m_Transform;
    if (t->m_Parent) {
        auto& list = t->m_Parent->m_Children;
        list.erase(std::remove(list.begin(), list.end(), t), list.end());
        t->m_Parent = nullptr;
    } else {
        m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), go), m_Roots.end());
    }
    // Objects parented under the doomed tree during its callbacks are doomed with it.
    tree.clear();
    go->Walk(
        [&](GameObject& g) {
            tree.push_back(&g);
            return true;
        },
        true);
    // Every world list must drop its pointers before the first object is freed. Freeing then goes
    // backwards, children before parents: root, A, B is released as B, A, root.
    for (GameObject* g : tree)
        Forget(g);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        m_Objects.erase((*it)->GetInstanceID());
}

void World::Unregister(Component* c) {
    const int i = c->m_RendererIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= m_MeshRenderers.size() ||
        m_MeshRenderers[static_cast<std::size_t>(i)] != c)
        return;
    // The last entry fills the gap, which is quick but gives up the order: removing A from A, B, C
    // leaves C, B.
    MeshRenderer* moved = m_MeshRenderers.back();
    m_MeshRenderers[static_cast<std::size_t>(i)] = moved;
    moved->m_RendererIndex = i;
    m_MeshRenderers.pop_back();
    // Written last, because when the removed renderer is itself the last entry, the line that
    // renumbers the moved one has just set this field.
    c->m_RendererIndex = -1;
}

void World::Forget(GameObject* g) {
    MarkStructureChanged();
    for (const auto& cp : g->m_Components) {
        Component* c = cp.get();
        Unregister(c);
        if (c->m_BehaviourIndex >= 0 && static_cast<std::size_t>(c->m_BehaviourIndex) < m_Behaviours.size() &&
            m_Behaviours[static_cast<std::size_t>(c->m_BehaviourIndex)] == c) {
            m_Behaviours[static_cast<std::size_t>(c->m_BehaviourIndex)] = nullptr;
            m_BehavioursDirty = true;
        }
        DropHooks(c);
        if (!m_PendingWake.empty())
            std::erase(m_PendingWake, c);
        if (!m_PendingStart.empty())
            std::erase(m_PendingStart, c);
    }
}

// Takes kept objects and templates too. The loop reads the list afresh each time, so roots created
// by a callback are also removed.
void World::DestroyAll() {
    MarkStructureChanged();
    while (!m_Roots.empty())
        DestroyObjectNow(m_Roots.back());
    m_TemplateRoot = nullptr;
    m_PendingDestroy.clear();
    m_Behaviours.clear();
    m_BehavioursDirty = false;
    for (std::size_t h = 0; h < kHookCount; ++h) {
        m_Hooked[h].clear();
        m_HookedDirty[h] = false;
    }
    for (MeshRenderer* r : m_MeshRenderers)
        r->m_RendererIndex = -1;
    m_MeshRenderers.clear();
}

void World::LoadScene(const std::string& name, const SceneBuilder& builder) {
    // Collected first, since each destruction edits m_Roots.
    std::vector<GameObject*> doomed;
    for (GameObject* root : m_Roots)
        if (!root->m_DontDestroyOnLoad)
            doomed.push_back(root);
    for (GameObject* root : doomed)
        DestroyObjectNow(root);
    FlushDestroyed();
    // The name is set before the builder runs, so code in it already reads the new scene's name.
    // An empty builder leaves just the kept objects.
    m_SceneName = name;
    BeginBatch();
    if (builder)
        builder();
    EndBatch();
}

// ---- hooks -----------------------------------------------------------------------------------

void World::RunStarts() {
    // Repeats until the queue stays empty, so components created and woken in a Start get their
    // own Start in the same call.
    while (!m_PendingStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(m_PendingStart);
        for (Component* c : batch) {
            // Cleared even if the component is skipped as inactive; Wake can then queue it again
            // on its next activation.
            c->m_StartQueued = false;
            if (c->m_Started || !c->isActiveAndEnabled())
                continue;
            c->m_Started = true;
            c->Start();
        }
    }
}

// Checks that the slot still holds this component before emptying it, so a stale number cannot
// remove another one's entry.
void World::DropHooks(Component* c) {
    for (std::size_t h = 0; h < kHookCount; ++h) {
        const int slot = c->m_HookSlot[h];
        if (slot >= 0 && static_cast<std::size_t>(slot) < m_Hooked[h].size() &&
            m_Hooked[h][static_cast<std::size_t>(slot)] == c) {
            m_Hooked[h][static_cast<std::size_t>(slot)] = nullptr;
            m_HookedDirty[h] = true;
        }
        c->m_HookSlot[h] = -1;
    }
}

void World::RunHook(std::size_t h) {
    ++m_IterDepth;
    // Each hook walks only the components not yet known to lack it, in creation order; the base
    // hook marks itself absent on its first call, and the component leaves that list.
    const unsigned char bit = HookBit(h);
    auto& list = m_Hooked[h];
    // The length is fixed at the start: components attached during the pass are first called in
    // the next one. Indexing is needed because attaching may move the list's storage.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->m_Started || !c->isActiveAndEnabled())
            continue;
        if (bit == Component::kNoFixedUpdate)
            c->FixedUpdate();
        else if (bit == Component::kNoUpdate)
            c->Update();
        else if (bit == Component::kNoLateUpdate)
            c->LateUpdate();
        else
            c->OnGUI();
        if ((c->m_NoHooks & bit) && list[i] == c) {
            list[i] = nullptr;
            c->m_HookSlot[h] = -1;
            m_HookedDirty[h] = true;
        }
    }
    --m_IterDepth;
}

void World::RunFixedUpdate() {
    RunHook(kFixedUpdateHook);
}
void World::RunUpdate() {
    RunHook(kUpdateHook);
}
void World::RunLateUpdate() {
    RunHook(kLateUpdateHook);
}
void World::RunGui() {
    RunHook(kGuiHook);
}

// Goes through m_Behaviours and asks for m_Awoken instead of m_Started, so components still
// waiting for their Start are told as well.
void World::RunPause(bool paused) {
    ++m_IterDepth;
    const std::size_t n = m_Behaviours.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = m_Behaviours[i]; c && c->m_Awoken && c->isActiveAndEnabled())
            c->OnApplicationPause(paused);
    --m_IterDepth;
}

void World::RunFocus(bool focused) {
    ++m_IterDepth;
    const std::size_t n = m_Behaviours.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = m_Behaviours[i]; c && c->m_Awoken && c->isActiveAndEnabled())
            c->OnApplicationFocus(focused);
    --m_IterDepth;
}

// As in the other passes, the raised depth keeps slots from being compacted while callbacks
// destroy components.
void World::RunQuit() {
    ++m_IterDepth;
    const std::size_t n = m_Behaviours.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = m_Behaviours[i]; c && c->m_Awoken && c->isActiveAndEnabled())
            c->OnApplicationQuit();
    --m_IterDepth;
}

} // namespace Kelvo::Platform
