/*
 * Keeps both registries as function-local statics, built on first use, so code running during
 * static initialisation elsewhere can already register or look up entries.
 */
#include "framework/Pool.h"

#include "platform/engine/Log.h"

namespace Kelvo {

std::unordered_map<Registry::TypeKey, Pool::Entry>& Pool::Singles() {
    static std::unordered_map<Registry::TypeKey, Entry> m_Dict;
    return m_Dict;
}

std::unordered_map<Registry::TypeKey, std::any>& Pool::Factories() {
    static std::unordered_map<Registry::TypeKey, std::any> m_DictCreate;
    return m_DictCreate;
}

void Pool::LogNullSet() {
    Platform::Debug::LogError("Cannot set null object to Pool");
}

} // namespace Kelvo
