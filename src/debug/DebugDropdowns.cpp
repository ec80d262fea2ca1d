#include "debug/DebugDropdowns.h"

#include <algorithm>

namespace Kelvo {
namespace {
struct State {
    std::vector<DebugDropdown> entries;
    IDebugDropdownSink* sink = nullptr;
};

State& Get() {
    static State state;
    return state;
}

DebugDropdown* FindEntry(const std::string& text) {
    auto& entries = Get().entries;
    const auto it =
        std::find_if(entries.begin(), entries.end(), [&](const auto& d) { return d.text == text; });
    return it == entries.end() ? nullptr : &*it;
}
} // namespace

void DebugDropdowns::Add(DebugDropdown dropdown) {
    const std::string text = dropdown.text;
    if (DebugDropdown* existing = FindEntry(text))
        *existing = std::move(dropdown);
    else
        Get().entries.push_back(std::move(dropdown));
    if (Get().sink)
        Get().sink->AddDropdown(*FindEntry(text));
}

void DebugDropdowns::SetSink(IDebugDropdownSink* sink) {
    Get().sink = sink;
    if (!sink)
        return;
    // A copy: the panel may add entries of its own while it takes these.
    const std::vector<DebugDropdown> entries = Get().entries;
    for (const auto& d : entries)
        sink->AddDropdown(d);
}

const DebugDropdown* DebugDropdowns::Find(const std::string& text) {
    return FindEntry(text);
}

std::vector<DebugDropdown> DebugDropdowns::All() {
    return Get().entries;
}

bool DebugDropdowns::Pick(const std::string& text, int index) {
    DebugDropdown* entry = FindEntry(text);
    if (!entry || index < 0 || index >= static_cast<int>(entry->options.size()))
        return false;
    entry->value = index;
    // The action may replace this very entry (the A/B controller refreshes its drop-downs), so it
    // runs from a copy.
    const std::function<void(int)> action = entry->action;
    if (action)
        action(index);
    return true;
}

void DebugDropdowns::Clear() {
    Get().entries.clear();
    Get().sink = nullptr;
}

} // namespace Kelvo
