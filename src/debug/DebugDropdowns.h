#pragma once
// The tester panel's drop-down entries that game code registers before (or without) the panel.
//
// Promises: Add keeps one entry per text (a later Add with the same text replaces it) and hands it
// to the panel once one is attached; Pick runs an entry's action as the panel does when a tester
// picks an option, so the actions work and are testable without any panel.
// Callers: game controllers (the A/B controller) add entries; the tester panel attaches itself as
// the sink and forwards a tester's pick to Pick. It never draws anything and never stores a choice:
// what a pick does is the entry's action.
#include <functional>
#include <string>
#include <vector>

namespace Kelvo {

struct DebugDropdown {
    std::string text;                 // the entry's label and identity
    std::vector<std::string> options; // in display order
    int value = 0;                    // the selected option
    std::function<void(int)> action;  // called with the picked option's index
};

// What the tester panel implements to show the entries.
class IDebugDropdownSink {
public:
    virtual ~IDebugDropdownSink() = default;
    // A new entry, or a new version of an entry with the same text.
    virtual void AddDropdown(const DebugDropdown& dropdown) = 0;
};

class DebugDropdowns {
public:
    static void Add(DebugDropdown dropdown);
    // Attaches the panel (null detaches it); every entry added so far is handed to it, in order.
    static void SetSink(IDebugDropdownSink* sink);

    static const DebugDropdown* Find(const std::string& text);
    static std::vector<DebugDropdown> All();
    // Selects option `index` of the entry and runs its action; false when there is no such entry or
    // option.
    static bool Pick(const std::string& text, int index);
    // Forgets every entry and the sink (a new run of the scene, tests).
    static void Clear();
};

} // namespace Kelvo
