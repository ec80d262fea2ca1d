#pragma once
// Identity of engine objects and weak handles that read null once their target is destroyed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Kelvo::Platform {

class Object {
public:
    Object();
    // A copy is a new object: it gets its own id.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // Unique for the life of the process; never handed out twice.
    int GetInstanceID() const { return m_InstanceId; }

    static bool IsAlive(int instanceId);
    static Object* FindLive(int instanceId);
    static int LiveCount();

private:
    int m_InstanceId;
};

class RefBase;

// The handles copied during one clone: open addressing over their addresses, so tracking one costs no
// allocation once the table has grown.
class RefSet {
public:
    void Insert(RefBase* ref);
    void Erase(RefBase* ref);
    template <class F> void ForEach(F&& f) const {
        for (RefBase* r : m_Slots)
            if (r)
                f(r);
    }
    void Clear();

private:
    std::size_t Home(const RefBase* ref) const;
    void Grow();
    std::vector<RefBase*> m_Slots;
    std::size_t m_Count = 0;
};

// Collects every handle copied while a tree is being duplicated, so that handles into the
// copied tree can be pointed at the copies afterwards.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void Map(const Object* original, Object* copy) { m_Map.emplace_back(original->GetInstanceID(), copy); }
    // Redirects the collected handles and stops collecting.
    void Finish();

    static CloneContext* Current();
    void Track(RefBase* ref) { m_Refs.Insert(ref); }
    void Untrack(RefBase* ref) { m_Refs.Erase(ref); }

private:
    // Original id and copy, in the order mapped; sorted once when the handles are redirected.
    std::vector<std::pair<int, Object*>> m_Map;
    RefSet m_Refs;
    CloneContext* m_Previous;
    bool m_Finished = false;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* target) : m_Target(target), m_Id(target ? target->GetInstanceID() : 0) {}
    RefBase(const RefBase& o) : m_Target(o.m_Target), m_Id(o.m_Id) { Track(); }
    RefBase(RefBase&& o) noexcept : m_Target(o.m_Target), m_Id(o.m_Id) { Track(); }
    RefBase& operator=(const RefBase& o) {
        m_Target = o.m_Target;
        m_Id = o.m_Id;
        Track();
        return *this;
    }
    RefBase& operator=(RefBase&& o) noexcept { return *this = static_cast<const RefBase&>(o); }
    ~RefBase() {
        if (auto* c = CloneContext::Current())
            c->Untrack(this);
    }

    int TargetId() const { return m_Id; }
    // True while the target lives.
    bool Alive() const { return m_Id != 0 && Object::IsAlive(m_Id); }
    explicit operator bool() const { return Alive(); }

protected:
    Object* RawLive() const { return Alive() ? m_Target : nullptr; }
    void Reset(Object* target) {
        m_Target = target;
        m_Id = target ? target->GetInstanceID() : 0;
    }

private:
    friend class CloneContext;
    void Track() {
        if (m_Id != 0)
            if (auto* c = CloneContext::Current())
                c->Track(this);
    }
    Object* m_Target = nullptr;
    int m_Id = 0;
};

// A weak reference to an engine object. Reads null once the target is destroyed; ids are never
// reused, so a handle can never alias an object created later.
template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(ToObject(target)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.Get()) {}

    Ref& operator=(T* target) {
        Reset(ToObject(target));
        return *this;
    }

    T* Get() const { return static_cast<T*>(RawLive()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    static Object* ToObject(T* t) { return t; }
};

} // namespace Kelvo::Platform
