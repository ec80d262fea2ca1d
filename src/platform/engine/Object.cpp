/*
 * Gives objects ids from a process-wide counter and keeps a table from id to live object:
 * constructors add an entry, destructors remove it, and weak handles look their target up there.
 * Clone contexts nest through a per-thread pointer, and each redirects its collected handles when
 * it finishes.
 */
#include "platform/engine/Object.h"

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
    m_Finished = true;
    g_CloneContext = m_Previous;
    for (RefBase* ref : m_Refs) {
        // Handles to objects outside the copied tree have no entry here and keep their target.
        auto it = m_Map.find(ref->m_Id);
        if (it != m_Map.end()) {
            ref->m_Target = it->second;
            ref->m_Id = it->second->GetInstanceID();
        }
    }
    m_Refs.clear();
}

} // namespace Kelvo::Platform
