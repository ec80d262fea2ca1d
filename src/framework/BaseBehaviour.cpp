/*
 * Holds the one scene-search cache that components share, built on first use.
 */
#include "framework/BaseBehaviour.h"

namespace Kelvo {

std::unordered_map<Registry::TypeKey, Registry::StoredValue>& BaseBehaviour::FindDictionary() {
    static std::unordered_map<Registry::TypeKey, Registry::StoredValue> dict;
    return dict;
}

} // namespace Kelvo
