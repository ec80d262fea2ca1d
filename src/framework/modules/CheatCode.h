#pragma once
// The testers' hidden debug panel, a module under the ModuleController. It promises: opening by a
// series of taps in enabled screen corners (and, once per run, a password typed into a field), a
// searchable, scrollable list of entries that run actions, and live editing of the listed fields of
// chosen objects. While it is shown, presses reach only the panel. Game code registers entries
// through this interface (CheatCodeController does); the panel never knows what an entry does, and
// it draws only through the immediate-mode seam (platform/engine/Gui.h), so its rules run headless.
#include "platform/Platform.h"
#include "platform/reflect/FieldText.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace _KelvoModules {

// Corners whose taps count, as bits.
enum class PositionActivate : int { TopLeft = 1, TopRight = 2, BotLeft = 4, BotRight = 8 };
enum class ShowCheatCodeState { Hide = 0, ShowPasswordInput = 1, ShowCheatCode = 2 };
enum class CheatCodeType { Button = 0, ButtonWithInputText = 1, ButtonWithDropdown = 2 };

struct InputParam {
    std::string label;
    std::string value;
};

struct DropdownParam {
    int value = 0; // selected index
    std::vector<std::string> options;
    bool isShowOption = false;
    Kelvo::Platform::Vector2 scrollPosition{0.0f};
    Kelvo::Platform::Rect rect; // where the option list was last drawn (screen pixels)
};

// One entry. Its text is also its identity: adding an entry removes those with the same text.
struct CheatCodeParam {
    CheatCodeType type = CheatCodeType::Button;
    // Called with the entry itself, so an action can rewrite the entry's text.
    std::function<void(CheatCodeParam&)> action;
    std::string buttonText;
    std::vector<InputParam> inputParams;
    DropdownParam dropdownParam;
    std::vector<std::any> extraParameters; // for the entry's owner; the panel never reads it
};

using CheatCodeAction = std::function<void(CheatCodeParam&)>;
using CheatCodeParamPtr = std::shared_ptr<CheatCodeParam>;

class CheatCode : public Kelvo::Platform::Component {
public:
    // The setting holding the unlock password (a deployment setting; never logged or stored).
    static constexpr const char* kPasswordSetting = "cheat.unlockPassword";
    static constexpr const char* kDefaultPassword = "wmf807263";

    int positionActivate =
        static_cast<int>(PositionActivate::TopRight) | static_cast<int>(PositionActivate::BotLeft);
    std::vector<std::function<void()>> onCheatCodeOpen;
    std::vector<std::function<void()>> onCheatCodeClose;
    std::vector<std::function<void(ShowCheatCodeState)>> onCheatCodeStateChange;
    bool haveOpenedCheatCode = false;

    // Screen width / 27 (integer division) and (10, 2) times that, fixed when the first panel starts.
    static int FontSize;
    static Kelvo::Platform::Vector2 ButtonSize;

    // ---- entries ----
    // Removes every entry with this text, then appends a new one.
    CheatCodeParamPtr AddCheatCode(CheatCodeType type, const std::string& buttonText);
    CheatCodeParamPtr AddCheatCodeButton(const std::string& buttonText, CheatCodeAction action);
    CheatCodeParamPtr AddCheatCodeButtonWithInput(const std::string& buttonText, CheatCodeAction action,
                                                  std::vector<InputParam> inputParams);
    CheatCodeParamPtr AddCheatCodeButtonWithDropdown(const std::string& buttonText, CheatCodeAction action,
                                                     std::vector<std::string> options, int defaultValue);
    void RemoveCheatCodeButtonByName(const std::string& buttonText);
    // The first entry with this text, or null.
    CheatCodeParamPtr GetCheatCodeParam(const std::string& buttonText) const;
    const std::vector<CheatCodeParamPtr>& cheatCodeParamList() const { return m_CheatCodeParamList; }

    // The listed boolean and number fields of an object as entries "className/field", with a button
    // that hides and shows them. The object is looked up through `source` on every press, so an
    // object replaced in its registry is edited, never a dead one.
    template <Kelvo::Platform::HasFields T>
    void AddCheatCodeFromObject(const std::string& className, std::function<T*()> source);
    template <Kelvo::Platform::HasFields T>
    void AddCheatCodeFromObject(const std::string& className, T& object) {
        AddCheatCodeFromObject<T>(className, std::function<T*()>([&object] { return &object; }));
    }
    // Shows the hidden entries of the class again (true), or hides its visible ones (false).
    bool ToggleClassParam(const std::string& className);

    // ---- state ----
    void SetCheatCodeState(ShowCheatCodeState state);
    ShowCheatCodeState showCheatCodeState() const { return m_ShowCheatCodeState; }
    bool haveInputPassword() const { return m_HaveInputPassword; }
    int testIndex() const { return m_TestIndex; }
    // A touch released at a screen point (pixels, y up from the bottom): the corner tap rule.
    void OnTapReleased(Kelvo::Platform::Vector2 screenPoint);
    // The password field's text as the player typed it; it unlocks once it matches.
    void SetPasswordInput(const std::string& text);
    const std::string& searchString() const { return m_InputSearchString; }
    void SetSearchString(std::string text) { m_InputSearchString = std::move(text); }
    // The entries the search text leaves, in list order.
    std::vector<CheatCodeParamPtr> VisibleEntries() const;

    // The entries for trying the panel itself; the game does not register them.
    void AddSampleEntries();

    // Outside tools the panel switches (a log viewer and a frame-rate display); drawn here.
    bool isShowLogViewer() const { return m_ShowLogViewer; }
    bool isShowFps() const { return m_ShowFps; }

    void Awake() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    void AddOwnEntries();
    void DrawPasswordInput();
    void DrawPanel();
    void DrawEntry(CheatCodeParam& entry, float y, CheatCodeParamPtr& pressed);
    void DrawDropdownOptions(CheatCodeParam& entry, CheatCodeParamPtr& pressed);
    void DrawLogViewer();
    void DrawFps();
    float TextWidth(const std::string& text) const;

    ShowCheatCodeState m_ShowCheatCodeState = ShowCheatCodeState::Hide;
    std::vector<CheatCodeParamPtr> m_CheatCodeParamList;
    std::map<std::string, std::vector<CheatCodeParamPtr>> dictionaryCheatCodeFromObject;
    int m_TestIndex = 0;
    bool m_HaveInputPassword = false;
    Kelvo::Platform::Vector2 m_ScrollviewVector2{0.0f};
    std::string m_PasswordInputEditString;
    std::string m_InputSearchString;
    std::string m_Password;
    CheatCodeParam* m_OpenDropdown = nullptr;

    bool m_ShowLogViewer = false;
    bool m_ShowFps = false;
    std::vector<std::string> m_LogLines;
    Kelvo::Platform::Vector2 m_LogScroll{0.0f};
    int m_LogListener = 0;
    float m_FpsTimer = 0.0f;
    int m_FpsFrames = 0;
    float m_Fps = 0.0f;
};

// "True" or "False", as the panel's texts show booleans.
inline std::string BoolText(bool value) {
    return value ? "True" : "False";
}

template <Kelvo::Platform::HasFields T>
void CheatCode::AddCheatCodeFromObject(const std::string& className, std::function<T*()> source) {
    AddCheatCodeButton("Toggle " + className + " Params", [this, className](CheatCodeParam& p) {
        const bool shown = ToggleClassParam(className);
        p.buttonText = "Toggle " + className + " Params: " + BoolText(shown);
    });
    T* object = source();
    if (!object)
        return;
    Kelvo::Platform::ForEachField(*object, [&](std::string_view fieldName, auto& member) {
        using M = std::decay_t<decltype(member)>;
        const std::string name(fieldName);
        const std::string prefix = className + "/" + name;
        if constexpr (std::is_same_v<M, bool>) {
            AddCheatCode(CheatCodeType::Button, prefix + ": " + BoolText(member))->action =
                [source, name, prefix](CheatCodeParam& p) {
                    T* target = source();
                    if (!target)
                        return;
                    Kelvo::Platform::ForEachField(*target, [&](std::string_view n, auto& m) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(m)>, bool>)
                            if (n == name) {
                                m = !m;
                                p.buttonText = prefix + ": " + BoolText(m);
                            }
                    });
                };
        } else if constexpr ((std::is_integral_v<M> && !std::is_enum_v<M> &&
                              (sizeof(M) == 4 || sizeof(M) == 8)) ||
                             std::is_floating_point_v<M>) {
            auto entry = AddCheatCode(CheatCodeType::ButtonWithInputText, prefix);
            entry->inputParams = {InputParam{"value", Kelvo::Platform::detail::ToText(member)}};
            entry->action = [source, name](CheatCodeParam& p) {
                T* target = source();
                if (!target || p.inputParams.empty())
                    return;
                const std::string error =
                    Kelvo::Platform::SetFieldFromText(*target, name, p.inputParams[0].value);
                if (!error.empty()) {
                    Kelvo::Platform::Debug::LogWarning(p.buttonText + ": " + error);
                    Kelvo::Platform::ForEachField(*target, [&](std::string_view n, const auto& m) {
                        if (n == name)
                            p.inputParams[0].value = Kelvo::Platform::detail::ToText(m);
                    });
                }
            };
        }
    });
}

} // namespace _KelvoModules
