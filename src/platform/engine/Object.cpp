/*
 * Keeps a table of live objects by instance id, and points references inside cloned objects at the
 * copies. A CloneContext holds pairs of original id and copy in m_Map and the references to check
 * in m_Refs, a hash set with linear probing. Finish matches the two, and the contexts of a thread
 * nest through g_CloneContext.
 */
#include "platform/engine/Object.h"

#include <algorithm>
#include <iterator>

namespace Kelvo::Platform {
namespace {
std::unordered_map<int, Object*>& Live() {
    static std::unordered_map<int, Object*> live;
    return live;
}
int g_NextId = 1;
thread_local CloneContext* g_CloneContext = nullptr;
} // namespace

Object::Object() : m_InstanceId(g_NextId++) {
    Live().emplace(m_InstanceId, this);
}
// A copy gets its own id and table entry; sharing the id would let one object's destructor erase
// the other's entry.
Object::Object(const Object&) : Object() {}
Object::~Object() {
    Live().erase(m_InstanceId);
}

bool Object::IsAlive(int instanceId) {
    return Live().contains(instanceId);
}
Object* Object::FindLive(int instanceId) {
    auto it = Live().find(instanceId);
    return it == Live().end() ? nullptr : it->second;
}
int Object::LiveCount() {
    return static_cast<int>(Live().size());
}

std::size_t RefSet::Home(const RefBase* ref) const {
    // Pointers are aligned, so their low bits hardly vary, yet the mask keeps only low bits. The
    // mixing brings the high bits down.
    auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(ref));
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    return static_cast<std::size_t>(v) & (m_Slots.size() - 1);
}

void RefSet::Grow() {
    std::vector<RefBase*> old;
    old.swap(m_Slots);
    // Starting at 64 and doubling keeps the size a power of two, which the masks rely on.
    m_Slots.assign(old.empty() ? 64 : old.size() * 2, nullptr);
    m_Count = 0;
    for (RefBase* r : old)
        if (r)
            Insert(r);
}

void RefSet::Insert(RefBase* ref) {
    // At most half the slots fill, so a probe always meets an empty one. With 64 slots the 33rd
    // entry grows the table (66 > 64), and an empty table grows before Home needs its size.
    if ((m_Count + 1) * 2 > m_Slots.size())
        Grow();
    const std::size_t mask = m_Slots.size() - 1;
    for (std::size_t i = Home(ref);; i = (i + 1) & mask) {
        if (m_Slots[i] == ref)
            return;
        if (!m_Slots[i]) {
            m_Slots[i] = ref;
            ++m_Count;
            return;
        }
    }
}

void RefSet::Erase(RefBase* ref) {
    // Also covers a table without slots, where the mask would wrap around.
    if (m_Count == 0)
        return;
    const std::size_t mask = m_Slots.size() - 1;
    std::size_t i = Home(ref);
    while (m_Slots[i] != ref) {
        if (!m_Slots[i])
            return;
        i = (i + 1) & mask;
    }
    // Backward shift: later entries of the run move up so that no lookup stops early at the hole.
    for (std::size_t j = (i + 1) & mask; m_Slots[j]; j = (j + 1) & mask) {
        // With the hole at 5 and j at 7, an entry with home 6 stays, as its lookup starts past the
        // hole; one with home 4 moves.
        const std::size_t home = Home(m_Slots[j]);
        // The entry may fill the hole when its home does not lie cyclically in (i, j].
        const bool homeBetween = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!homeBetween) {
            m_Slots[i] = m_Slots[j];
            i = j;
        }
    }
    m_Slots[i] = nullptr;
    --m_Count;
}

void RefSet::Clear() {
    if (m_Count)
        std::fill(m_Slots.begin(), m_Slots.end(), nullptr);
    m_Count = 0;
}

CloneContext::CloneContext() : m_Previous(g_CloneContext) {
    g_CloneContext = this;
}
CloneContext::~CloneContext() {
    Finish();
}
CloneContext* CloneContext::Current() {
    return g_CloneContext;
}

void CloneContext::Finish() {
    if (m_Finished)
        return;
    // Lets the destructor run after an explicit Finish without doing the work twice.
    m_Finished = true;
    // Restores the enclosing context, so nested contexts must finish innermost first.
    g_CloneContext = m_Previous;
    // Stable, so that an original mapped twice goes to its last copy.
    std::stable_sort(m_Map.begin(), m_Map.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_Refs.ForEach([this](RefBase* ref) {
        // upper_bound lands just past the equal ids: looking for 5 in 3, 5, 5, 8 stops at 8, and
        // the entry before it is the last copy of 5. References without a match keep their target.
        const auto it = std::upper_bound(m_Map.begin(), m_Map.end(), ref->m_Id,
                                         [](int id, const auto& entry) { return id < entry.first; });
        if (it != m_Map.begin() && std::prev(it)->first == ref->m_Id) {
            Object* copy = std::prev(it)->second;
            ref->m_Target = copy;
            ref->m_Id = copy->GetInstanceID();
        }
    });
    m_Refs.Clear();
    m_Map.clear();
}

} // namespace Kelvo::Platform
