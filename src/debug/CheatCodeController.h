#pragma once
// The game's entries in the testers' panel: level jumps, forced wins and losses, the solver, hint and
// intro versions, data resets, and the live fields of the game switches and the generation settings
// (added each time the panel opens), and the drop-downs other controllers register through
// DebugDropdowns. In development runs it also reads the desktop shortcuts. It
// talks to the panel only through CheatCode's interface and to the game through the registries.
#include "debug/DebugDropdowns.h"
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "framework/modules/CheatCode.h"

#include <string_view>

namespace Kelvo {

class CheatCodeController : public _BaseBehaviour,
                            public IController,
                            public IEventListener,
                            public IEventAwake,
                            public IEventStart,
                            public IEventUpdate,
                            public IDebugDropdownSink {
public:
    void LocateController() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    bool IsActive() const override;
    void BehaviourAwake() override {}
    // Registers the entries with the panel found under the module holder.
    void BehaviourStart() override;
    // The desktop shortcuts (development runs only, and never while the panel is shown).
    void BehaviourUpdate(float deltaTime) override;

    // Flips the reskin switch and starts the level again.
    void Reskin();
    bool isShowTotalGrid() const { return m_IsShowTotalGrid; }

    // The panel the entries went to (null before the start step, or without a module holder).
    _KelvoModules::CheatCode* cheatCode() const { return m_CheatCode.Get(); }

    void OnGUI() override;
    void OnDestroy() override;

    // Drop-downs other controllers register (the A/B tests' "AB Test Config" and "AB Test Version"):
    // a tester's pick goes back through DebugDropdowns::Pick.
    void AddDropdown(const DebugDropdown& dropdown) override;

private:
    void RegisterEntries(_KelvoModules::CheatCode& panel);
    void AddObjectEntries();
    void NewGameAtLevel(int level);
    Routine LevelSurvey();
    Routine FixedTileSurvey();
    void CompareLevelLists() const;

    bool m_IsShowTotalGrid = false;
    bool m_SurveyRunning = false;
    Ref<_KelvoModules::CheatCode> m_CheatCode;
};

} // namespace Kelvo
