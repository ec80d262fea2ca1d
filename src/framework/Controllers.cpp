/*
 * Holds the one map behind the controller registry, built on first use, and the logging of null
 * controllers.
 */
#include "framework/Controllers.h"

#include "platform/engine/Log.h"

namespace Kelvo {

std::unordered_map<Registry::TypeKey, Registry::StoredValue>& Controllers::Map() {
    static std::unordered_map<Registry::TypeKey, Registry::StoredValue> m_Dict;
    return m_Dict;
}

void Controllers::LogNullController() {
    Platform::Debug::LogError("add null controller");
}

} // namespace Kelvo
