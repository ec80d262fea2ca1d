#pragma once
// The parameters of an analytics event: named values of a few types, kept in insertion order (the
// order the analytics back ends receive them in).
#include "persistence/JsonFields.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Kelvo {

using AnalyticValue = std::variant<int, long long, float, double, bool, std::string>;

class AnalyticParams {
public:
    using Entry = std::pair<std::string, AnalyticValue>;

    AnalyticParams() = default;
    AnalyticParams(std::initializer_list<Entry> entries) {
        for (const auto& [key, value] : entries)
            Set(key, value);
    }

    // Replaces the value of an existing key in place; a new key goes last.
    void Set(std::string_view key, AnalyticValue value);
    const AnalyticValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    std::size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }

    JsonTree ToTree() const;
    // The type's name as the back ends' logs show it.
    static const char* TypeName(const AnalyticValue& value);

private:
    std::vector<Entry> m_Entries;
};

} // namespace Kelvo
