#pragma once
// The loaded scene content: owns every GameObject, dispatches the engine hooks, runs deferred
// destruction and scene loads.
#include "platform/engine/GameObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kelvo::Platform {

class MeshRenderer;

class World {
public:
    using SceneBuilder = std::function<void()>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Destroys everything not kept across scene loads, then runs the builder. Components created
    // by the builder wake (Awake, OnEnable) after the whole scene exists, in hierarchy order.
    void LoadScene(const std::string& name, const SceneBuilder& builder);
    const std::string& sceneName() const { return m_SceneName; }

    // Groups creation so that Awake runs once the whole batch exists (nested batches allowed).
    void BeginBatch() { ++m_BatchDepth; }
    void EndBatch();

    const std::vector<GameObject*>& roots() const { return m_Roots; }
    // Inactive holder of templates: outside scene searches, kept across scene loads.
    Transform* TemplateRoot();
    int objectCount() const { return static_cast<int>(m_Objects.size()); }

    // Scene searches in hierarchy order (roots in order, each tree pre-order).
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindByName(const std::string& name) const;
    // FindObjectsOfType<T>() kept until the scene's structure changes (objects or components made or
    // destroyed, activation, parents, sibling order), so per-frame and per-press lookups do not walk
    // the scene. Callers still check each component's own enabled flag.
    template <class T> const std::vector<T*>& FindObjectsOfTypeCached() const;
    // Changes with every structural change, unique across worlds for the run of the program.
    std::uint64_t structureVersion() const { return m_StructureVersion; }
    void MarkStructureChanged();
    // Every mesh renderer attached and not yet destroyed, templates and inactive ones included, in no
    // particular order; kept as components come and go, so drawing needs no scene walk.
    const std::vector<MeshRenderer*>& liveMeshRenderers() const { return m_MeshRenderers; }
    void WalkAll(const std::function<bool(GameObject&)>& fn, bool includeInactive) const;

    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    // Objects whose delayed destroy has come due, then every pending destroy.
    void FlushDestroyed();
    void DestroyAll();

    // Engine hooks, each delivered to active and enabled components in creation order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunGui();
    void RunPause(bool paused);
    void RunFocus(bool focused);
    void RunQuit();

    // Internal: called by GameObject and Component.
    GameObject* CreateObject(const std::string& name, Transform* parent);
    void OnAttached(Component* c);
    void OnActiveChanged(GameObject* go);
    void OnComponentEnabled(Component* c, bool enabled);
    void Reparent(Transform* t, Transform* parent);
    GameObject* Clone(const GameObject* original, Transform* parent, bool worldPositionStays);

private:
    void Wake(Component* c);
    void WakeTree(GameObject* go);
    void DisableTree(GameObject* go);
    void RefreshActive(GameObject* go, bool parentActive);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Forget(GameObject* go);
    // Frame hooks: FixedUpdate, Update, LateUpdate, OnGUI; each has Component's kNo... bit 1 << h.
    static constexpr std::size_t kFixedUpdateHook = 1, kUpdateHook = 0, kLateUpdateHook = 2, kGuiHook = 3,
                                 kHookCount = 4;
    static constexpr unsigned char HookBit(std::size_t h) { return static_cast<unsigned char>(1u << h); }
    // One hook, to every started, active and enabled component that has it.
    void RunHook(std::size_t h);
    void DropHooks(Component* c);
    void Unregister(Component* c);

    std::uint64_t m_StructureVersion = 0;
    std::string m_SceneName;
    std::unordered_map<int, std::unique_ptr<GameObject>> m_Objects;
    std::vector<GameObject*> m_Roots;
    std::vector<Component*> m_Behaviours; // creation order; null slots are compacted later
    std::vector<Component*> m_Hooked[4];  // per hook, creation order; null slots compacted later
    bool m_HookedDirty[4] = {};
    bool m_BehavioursDirty = false;
    std::vector<MeshRenderer*> m_MeshRenderers;
    std::vector<Component*> m_PendingWake;
    std::vector<Component*> m_PendingStart;
    struct PendingDestroy {
        int id;
        double at;
    };
    std::vector<PendingDestroy> m_PendingDestroy;
    GameObject* m_TemplateRoot = nullptr;
    int m_BatchDepth = 0;
    int m_IterDepth = 0;
};

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    WalkAll(
        [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    WalkAll(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

template <class T> const std::vector<T*>& World::FindObjectsOfTypeCached() const {
    struct Cache {
        const World* world = nullptr;
        std::uint64_t version = 0;
        std::vector<T*> items;
    };
    static Cache cache;
    if (cache.world != this || cache.version != m_StructureVersion) {
        cache.items = FindObjectsOfType<T>();
        cache.world = this;
        cache.version = m_StructureVersion;
    }
    return cache.items;
}

} // namespace Kelvo::Platform
