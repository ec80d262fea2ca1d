/*
 * Keeps the entries in a plain vector and finds a key by linear scan, so the order of insertion
 * survives and Set never leaves a key twice.
 */
#include "services/analytics/AnalyticParams.h"

#include <algorithm>

namespace Kelvo {

void AnalyticParams::Set(std::string_view key, AnalyticValue value) {
    const auto it =
        std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.first == key; });
    if (it != m_Entries.end())
        it->second = std::move(value);
    else
        m_Entries.emplace_back(std::string(key), std::move(value));
}

const AnalyticValue* AnalyticParams::Find(std::string_view key) const {
    const auto it =
        std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.first == key; });
    // Points into the vector, so a later Set that adds a key can leave it dangling.
    return it == m_Entries.end() ? nullptr : &it->second;
}

JsonTree AnalyticParams::ToTree() const {
    JsonTree tree = JsonTree::object();
    for (const auto& [key, value] : m_Entries)
        std::visit([&, &name = key](const auto& v) { tree[name] = JsonFields::ToTree(v); }, value);
    return tree;
}

const char* AnalyticParams::TypeName(const AnalyticValue& value) {
    static constexpr const char* kNames[] = {"int", "long", "float", "double", "bool", "string"};
    // The names follow the order of AnalyticValue's alternatives: a double has index 3 and reads
    // "double".
    return kNames[value.index()];
}

} // namespace Kelvo
