/*
 * Shows an on-screen tester panel of named entries: plain buttons, buttons with text inputs and
 * option lists. Update counts releases in the enabled screen corners, and enough in a row move the
 * state from hidden to the password prompt or straight to the panel. SetCheatCodeState makes every
 * state change here and also switches interface input and calls the handlers. OnGUI draws what the
 * state asks for, and a pressed entry's action runs only after the panel is drawn. Entries are
 * shared_ptrs found by their text, while the open option list is a raw pointer that is cleared
 * when its entry leaves the list.
 */
#include "framework/modules/CheatCode.h"

#include "framework/Controllers.h"
#include "framework/ModuleController.h"
#include "platform/config/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/ServicesController.h"
#include "services/analytics/TrackingEvents.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace _KelvoModules {

using namespace Kelvo::Platform;

// Zero means not sized yet: Awake fills both statics only then, so a size set beforehand is kept
// and all instances share it.
int CheatCode::FontSize = 0;
Vector2 CheatCode::ButtonSize{0.0f};

namespace {

constexpr const char* kVerboseKey = "MAVERO_VERBOSE_LOGGING";
// Upper limit of the lines kept for the log viewer; the oldest line is dropped first.
constexpr std::size_t kLogLines = 300;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 give where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Blank text gives an empty string; otherwise only the ends are cut, so " 2 \n" becomes "2". Once
// a first non-blank exists, the search for the last one cannot fail.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

float Width() {
    return static_cast<float>(Screen::width());
}
float Height() {
    return static_cast<float>(Screen::height());
}

} // namespace

// ---- entries ----

CheatCodeParamPtr CheatCode::AddCheatCode(CheatCodeType type, const std::string& buttonText) {
    // The text is the entry's key, so an earlier entry with the same text is replaced, and the new
    // one goes to the end of the list. An action that renames its entry changes the key too.
    RemoveCheatCodeButtonByName(buttonText);
    auto entry = std::make_shared<CheatCodeParam>();
    entry->type = type;
    entry->buttonText = buttonText;
    m_CheatCodeParamList.push_back(entry);
    return entry;
}

CheatCodeParamPtr CheatCode::AddCheatCodeButton(const std::string& buttonText, CheatCodeAction action) {
    auto entry = AddCheatCode(CheatCodeType::Button, buttonText);
    entry->action = std::move(action);
    return entry;
}

CheatCodeParamPtr CheatCode::AddCheatCodeButtonWithInput(const std::string& buttonText,
                                                         CheatCodeAction action,
                                                         std::vector<InputParam> inputParams) {
    auto entry = AddCheatCode(CheatCodeType::ButtonWithInputText, buttonText);
    entry->action = std::move(action);
    entry->inputParams = std::move(inputParams);
    return entry;
}

CheatCodeParamPtr CheatCode::AddCheatCodeButtonWithDropdown(const std::string& buttonText,
                                                            CheatCodeAction action,
                                                            std::vector<std::string> options,
                                                            int defaultValue) {
    auto entry = AddCheatCode(CheatCodeType::ButtonWithDropdown, buttonText);
    entry->action = std::move(action);
    entry->dropdownParam.options = std::move(options);
    // An index into options, not checked here; DrawEntry shows "-" when it is out of range.
    entry->dropdownParam.value = defaultValue;
    return entry;
}

void CheatCode::RemoveCheatCodeButtonByName(const std::string& buttonText) {
    std::erase_if(m_CheatCodeParamList, [&](const CheatCodeParamPtr& p) {
        const bool gone = p->buttonText == buttonText;
        // m_OpenDropdown does not own its entry, so it has to be cleared before the list lets go
        // of what may be the last shared_ptr.
        if (gone && m_OpenDropdown == p.get())
            m_OpenDropdown = nullptr;
        return gone;
    });
}

// Exact, case-sensitive match; the first hit wins and null means no such entry. Entries put aside
// by ToggleClassParam are not found.
CheatCodeParamPtr CheatCode::GetCheatCodeParam(const std::string& buttonText) const {
    for (const auto& p : m_CheatCodeParamList)
        if (p->buttonText == buttonText)
            return p;
    return nullptr;
}

// Hides or brings back a group of entries. For "Foo", the first call moves all entries whose text
// starts with "Foo/" out of the list and returns false; the next call appends them at the end of
// the list and returns true. If nothing matches, the store stays empty and the following call
// searches again.
bool CheatCode::ToggleClassParam(const std::string& className) {
    auto it = dictionaryCheatCodeFromObject.find(className);
    if (it != dictionaryCheatCodeFromObject.end() && !it->second.empty()) {
        for (auto& p : it->second)
            m_CheatCodeParamList.push_back(p);
        // The key stays with an empty vector, which is what tells the next call to hide the group
        // instead of adding it twice.
        it->second.clear();
        return true;
    }
    const std::string prefix = className + "/";
    auto& store = dictionaryCheatCodeFromObject[className];
    std::erase_if(m_CheatCodeParamList, [&](const CheatCodeParamPtr& p) {
        // Starting rfind at position 0 allows a match only there, so this is a starts-with test.
        if (p->buttonText.rfind(prefix, 0) != 0)
            return false;
        if (m_OpenDropdown == p.get())
            m_OpenDropdown = nullptr;
        store.push_back(p);
        return true;
    });
    return false;
}

// Case-insensitive substring filter: "fps" finds "Show FPS". The search text is not trimmed, so
// blanks in it count. The result holds its own shared_ptrs, which keeps the entries alive while
// they are drawn.
std::vector<CheatCodeParamPtr> CheatCode::VisibleEntries() const {
    if (m_InputSearchString.empty())
        return m_CheatCodeParamList;
    const std::string needle = Lower(m_InputSearchString);
    std::vector<CheatCodeParamPtr> out;
    for (const auto& p : m_CheatCodeParamList)
        if (Lower(p->buttonText).find(needle) != std::string::npos)
            out.push_back(p);
    return out;
}

// ---- state ----

void CheatCode::SetCheatCodeState(ShowCheatCodeState state) {
    const ShowCheatCodeState old = m_ShowCheatCodeState;
    // The new state is stored before the handlers run, so a handler that reads it sees the same
    // value it is given.
    m_ShowCheatCodeState = state;
    for (auto handler : onCheatCodeStateChange)
        handler(state);
    // This branch does not look at the old state: hiding an already hidden panel calls the close
    // handlers again.
    if (state == ShowCheatCodeState::Hide) {
        m_PasswordInputEditString.clear();
        m_OpenDropdown = nullptr;
        if (Engine* engine = Engine::Current())
            engine->SetInterfaceInputEnabled(true);
        for (auto handler : onCheatCodeClose)
            handler();
    } else if (state != old && old == ShowCheatCodeState::Hide) {
        haveOpenedCheatCode = true;
        if (Engine* engine = Engine::Current())
            engine->SetInterfaceInputEnabled(false);
        for (auto handler : onCheatCodeOpen)
            handler();
    }
    // Tracking follows real changes only. A panel opened directly from Hide pushes UnlockCheat
    // without an OpenCheat before it.
    if (state != old) {
        if (auto* services = Kelvo::Controllers::Get<Kelvo::ServicesController>()) {
            if (state == ShowCheatCodeState::ShowPasswordInput)
                services->PushEvent(Kelvo::TrackingEvent::OpenCheat());
            else if (state == ShowCheatCodeState::ShowCheatCode)
                services->PushEvent(Kelvo::TrackingEvent::UnlockCheat());
        }
    }
}

// Touch positions have y growing upwards, so the top is the large values. Each corner is a fifth
// of the screen on both axes: on a 1000 wide screen, x below 200 or above 800. Successive taps may
// fall in different enabled corners, but one release elsewhere starts the count again.
void CheatCode::OnTapReleased(Vector2 p) {
    const float w = Width(), h = Height();
    const bool right = p.x > 0.8f * w, left = p.x < 0.2f * w;
    const bool top = p.y > 0.8f * h, bottom = p.y < 0.2f * h;
    const auto on = [&](PositionActivate corner) {
        return (positionActivate & static_cast<int>(corner)) != 0;
    };
    const bool inCorner = (top && left && on(PositionActivate::TopLeft)) ||
                          (top && right && on(PositionActivate::TopRight)) ||
                          (bottom && left && on(PositionActivate::BotLeft)) ||
                          (bottom && right && on(PositionActivate::BotRight));
    if (!inCorner) {
        m_TestIndex = 0;
        return;
    }
    // before is the count without this tap, so 2 is the third tap in a row and 7 the eighth. Once
    // unlocked, or in the editor, the third opens the panel; otherwise counting goes on to the
    // eighth, which asks for the password.
    const int before = m_TestIndex++;
    const bool unlocked = m_HaveInputPassword || Application::isEditor();
    if (before == 2 && unlocked) {
        m_TestIndex = 0;
        SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
    } else if (before == 7) {
        m_TestIndex = 0;
        SetCheatCodeState(unlocked ? ShowCheatCodeState::ShowCheatCode
                                   : ShowCheatCodeState::ShowPasswordInput);
    }
}

void CheatCode::SetPasswordInput(const std::string& text) {
    m_PasswordInputEditString = text;
    // With an empty configured password no typed text is ever compared, so blank input cannot
    // match it. Outside the prompt the text is only stored.
    if (m_Password.empty() || m_ShowCheatCodeState != ShowCheatCodeState::ShowPasswordInput)
        return;
    // m_Password was trimmed and lowered in Awake, so the typed text must be treated the same way:
    // " AbC " matches "abc".
    if (Lower(Trim(m_PasswordInputEditString)) == m_Password) {
        m_HaveInputPassword = true;
        m_PasswordInputEditString.clear();
        SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
    }
}

// ---- the panel's own entries ----

void CheatCode::AddOwnEntries() {
    AddCheatCodeButton("Show Log Viewer", [this](CheatCodeParam&) {
        m_ShowLogViewer = true;
        // OnGUI draws the viewer only while the panel is hidden, so the panel has to close for it
        // to appear.
        SetCheatCodeState(ShowCheatCodeState::Hide);
    });
    AddCheatCodeButton("Show FPS", [this](CheatCodeParam& p) {
        m_ShowFps = !m_ShowFps;
        // The text names what the next press will do, and becomes the entry's new key.
        p.buttonText = m_ShowFps ? "Hide FPS" : "Show FPS";
    });
    AddCheatCodeButton("Toggle Debug Log", [](CheatCodeParam& p) {
        // Any filter other than Log counts as off, so a press then turns full logging on. The
        // choice is stored as 1 or 0 as well as applied.
        const bool enable = Debug::Filter() != LogType::Log;
        Debug::SetFilter(enable ? LogType::Log : LogType::Warning);
        p.buttonText = std::string("Debug Log: ") + (enable ? "enabled" : "disabled");
        PlayerPrefs::SetInt(ModuleController::LOG_ENABLED_KEY, enable ? 1 : 0);
        PlayerPrefs::Save();
    });
    AddCheatCodeButtonWithInput("Time Scale",
                                [](CheatCodeParam& p) {
                                    float scale = 0.0f;
                                    const std::string text = Trim(p.inputParams.at(0).value);
                                    // Zero is accepted. Text that is not a number, or is negative,
                                    // is logged and leaves the time scale as it was.
                                    if (!detail::ParseNumber(text, scale) || scale < 0.0f) {
                                        Debug::LogWarning("Time Scale: expects a number not below 0, got '" +
                                                          text + "'");
                                        return;
                                    }
                                    Time::setTimeScale(scale);
                                },
                                {InputParam{"Scale", "2"}});
    const auto verboseText = [] {
        return "Mavero Verbose Log: " + std::to_string(PlayerPrefs::GetInt(kVerboseKey, 0) != 0 ? 1 : 0);
    };
    // The lambda is captured by value because the action outlives this method. The label is
    // rebuilt from the stored value, where any non-zero number reads as 1.
    AddCheatCodeButton(verboseText(), [verboseText](CheatCodeParam& p) {
        PlayerPrefs::SetInt(kVerboseKey, PlayerPrefs::GetInt(kVerboseKey, 0) != 0 ? 0 : 1);
        PlayerPrefs::Save();
        p.buttonText = verboseText();
    });
    AddCheatCodeButton("Mavero Mediation Debugger", [](CheatCodeParam&) {
        // The desktop build has no ad-mediation SDK to debug; the stand-in is never initialised.
        Debug::LogWarning("Mediation debugger: the ad SDK is not initialised");
    });
}

void CheatCode::AddSampleEntries() {
    AddCheatCodeButtonWithInput(
        "Test Button + Input",
        [](CheatCodeParam& p) { Debug::Log("Test Button + Input: " + p.inputParams.at(0).value); },
        {InputParam{"y", "5"}});
    std::vector<std::string> options;
    // Twelve options are more than the ten rows an open list shows, so this sample also has to
    // scroll.
    for (int i = 1; i <= 12; ++i)
        options.push_back("Option " + std::to_string(i));
    AddCheatCodeButtonWithDropdown(
        "Test Dropdown",
        [](CheatCodeParam& p) { Debug::Log("Test Dropdown: " + std::to_string(p.dropdownParam.value)); },
        options, 0);
    AddCheatCodeButton("Test Add Button", [this](CheatCodeParam&) {
        char buf[32];
        // %g keeps six significant digits, so 12.345678 gives "12.3457". Two presses that produce
        // the same text leave one entry, since adding replaces it.
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(Time::time()));
        AddCheatCodeButton(std::string("Add Time: ") + buf, [](CheatCodeParam&) {});
    });
}

// ---- lifecycle ----

void CheatCode::Awake() {
    if (FontSize <= 0) {
        // Integer division: a width of 1080 gives a font size of 40 and buttons of 400 by 80. The
        // lower limit of 1 keeps very narrow screens from ending up with size 0.
        FontSize = std::max(1, Screen::width() / 27);
        ButtonSize = {10.0f * static_cast<float>(FontSize), 2.0f * static_cast<float>(FontSize)};
    }
    m_Password = Lower(Trim(Settings::GetString(kPasswordSetting, kDefaultPassword)));
    if (m_Password.empty())
        Debug::LogWarning(
            "The tester panel's unlock password is empty: the panel opens only in development runs");
    // Registered after the password check, so the warning above does not reach the viewer's lines.
    m_LogListener = Debug::AddListener([this](LogType type, const std::string& message) {
        m_LogLines.push_back(std::string("[") + Debug::TypeName(type) + "] " + message);
        if (m_LogLines.size() > kLogLines)
            m_LogLines.erase(m_LogLines.begin());
    });
    AddOwnEntries();
}

void CheatCode::OnDestroy() {
    // The listener captures this and would be called on a dead component if it stayed registered.
    if (m_LogListener)
        Debug::RemoveListener(m_LogListener);
    m_LogListener = 0;
    // A panel destroyed while open still has interface input switched off, so it is given back
    // here. The close handlers are not called.
    if (m_ShowCheatCodeState != ShowCheatCodeState::Hide)
        if (Engine* engine = Engine::Current())
            engine->SetInterfaceInputEnabled(true);
}

void CheatCode::Update() {
    // Unscaled time keeps the figure right whatever the Time Scale entry has set. The rate is an
    // average over at least half a second: 30 frames in 0.5 s give 60.
    m_FpsTimer += Time::unscaledDeltaTime();
    ++m_FpsFrames;
    if (m_FpsTimer >= 0.5f) {
        m_Fps = static_cast<float>(m_FpsFrames) / m_FpsTimer;
        m_FpsTimer = 0.0f;
        m_FpsFrames = 0;
    }
    if (m_ShowCheatCodeState != ShowCheatCodeState::Hide) {
        if (Input::GetKeyDown(KeyCode::Escape))
            SetCheatCodeState(ShowCheatCodeState::Hide);
        // While the prompt or panel is showing, releases are not counted towards the corner taps.
        return;
    }
    // Every release counts, even two that a slow frame reports together.
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Ended && m_ShowCheatCodeState == ShowCheatCodeState::Hide)
            OnTapReleased(t.position);
}

// ---- drawing ----

float CheatCode::TextWidth(const std::string& text) const {
    return Gui::CalcTextSize(text, static_cast<float>(FontSize)).x;
}

// The FPS box is drawn in every state, and first, so whatever follows goes over it. The log viewer
// stays switched on behind an open panel and returns when that closes.
void CheatCode::OnGUI() {
    if (m_ShowFps)
        DrawFps();
    if (m_ShowLogViewer && m_ShowCheatCodeState == ShowCheatCodeState::Hide)
        DrawLogViewer();
    if (m_ShowCheatCodeState == ShowCheatCodeState::ShowPasswordInput)
        DrawPasswordInput();
    else if (m_ShowCheatCodeState == ShowCheatCodeState::ShowCheatCode)
        DrawPanel();
}

void CheatCode::DrawPasswordInput() {
    const float w = Width(), h = Height(), fs = static_cast<float>(FontSize);
    const Rect field{w * 0.25f, 50.0f, w * 0.5f, 300.0f};
    std::string text = m_PasswordInputEditString;
    const bool changed = Gui::TextField(field, "cheat.password", text, fs, true);
    const float sendW = TextWidth("Send") + 50.0f;
    const bool send = Gui::Button({(w - sendW) * 0.5f, field.y + field.height + 10.0f, sendW, ButtonSize.y},
                                  "Send", GuiStyle::Button, fs);
    // Drawn last, so the field and the button above keep their presses.
    const bool outside = Gui::Button({0.0f, h * 0.25f, w, h * 0.75f}, "", GuiStyle::Invisible, fs);
    // The text is checked at each edit, not on "Send", so a match opens the panel as soon as its
    // last character is typed.
    if (changed)
        SetPasswordInput(text);
    else
        m_PasswordInputEditString = text;
    // SetPasswordInput may just have opened the panel; testing the state again keeps a press in
    // the same pass from hiding it. "Send" and a press outside both only close the prompt.
    if (m_ShowCheatCodeState == ShowCheatCodeState::ShowPasswordInput && (send || outside))
        SetCheatCodeState(ShowCheatCodeState::Hide);
}

void CheatCode::DrawPanel() {
    const float w = Width(), h = Height(), fs = static_cast<float>(FontSize);
    const float bh = ButtonSize.y;
    Gui::DrawRect({0.0f, 0.0f, w, h}, {0.0f, 0.0f, 0.0f, 0.5f});

    const float closeW = TextWidth("Close") + 50.0f;
    const bool close = Gui::Button({20.0f, 20.0f, closeW, bh}, "Close", GuiStyle::Button, fs);
    // 300 wide, ending 20 from the right; narrower on a screen too narrow to keep clear of "Close".
    const float labelW = TextWidth("Search") + 10.0f;
    const float searchW = std::clamp(w - 20.0f - (20.0f + closeW + 10.0f + labelW), 2.0f * bh, 300.0f);
    const float searchX = w - 20.0f - searchW;
    Gui::Label({searchX - labelW, 20.0f, labelW, bh}, "Search", GuiStyle::Label, fs);
    Gui::TextField({searchX, 20.0f, searchW, bh}, "cheat.search", m_InputSearchString, fs);

    // Taken after the search field is drawn, so an edit filters the rows in the same pass.
    const std::vector<CheatCodeParamPtr> entries = VisibleEntries();
    const float rowH = 1.2f * bh;
    const Rect view{0.0f, 0.1f * h, w, 0.9f * h};
    // Seven spare row heights leave space under the last entry for an open list. With rows of 96
    // and a height of 1920, 5 entries need 1152 and get the view's 1728, while 20 entries get
    // 2592.
    const float contentH = std::max(0.9f * h, rowH * static_cast<float>(entries.size() + 7));
    CheatCodeParamPtr pressed;
    Gui::BeginScrollView(view, m_ScrollviewVector2, {0.0f, 0.0f, w - 20.0f, contentH});
    for (std::size_t i = 0; i < entries.size(); ++i)
        DrawEntry(*entries[i], rowH * static_cast<float>(i), pressed);
    // The open option list goes over the rows after it, so it is drawn (and takes presses) last.
    for (const auto& e : entries)
        if (e.get() == m_OpenDropdown)
            DrawDropdownOptions(*e, pressed);
    Gui::EndScrollView();

    if (close) {
        SetCheatCodeState(ShowCheatCodeState::Hide);
        return;
    }
    // Actions run after drawing: they may add, remove or rename entries.
    if (pressed && pressed->action)
        pressed->action(*pressed);
}

void CheatCode::DrawEntry(CheatCodeParam& entry, float y, CheatCodeParamPtr& pressed) {
    const float w = Width(), fs = static_cast<float>(FontSize), bh = ButtonSize.y;
    // The caller needs a shared_ptr, so that the entry survives an action that removes it, but
    // only a reference is at hand; hence the lookup by text.
    const auto self = [&]() { return GetCheatCodeParam(entry.buttonText); };
    switch (entry.type) {
    case CheatCodeType::Button: {
        const float bw = TextWidth(entry.buttonText) + 50.0f;
        if (Gui::Button({(w - bw) * 0.5f, y, bw, bh}, entry.buttonText, GuiStyle::Button, fs))
            pressed = self();
        break;
    }
    case CheatCodeType::ButtonWithInputText: {
        // One input puts the button just right of the middle, several move it to two thirds: at a
        // width of 1080, x is 550 or 730.
        const float start = (entry.inputParams.size() > 1 ? w * 2.0f / 3.0f : w * 0.5f) + 10.0f;
        const float bw = TextWidth(entry.buttonText) + 50.0f;
        if (Gui::Button({start, y, bw, bh}, entry.buttonText, GuiStyle::Button, fs))
            pressed = self();
        float right = start - 10.0f;
        // Laid out leftwards from the button, last input nearest to it. With right at 540, a field
        // of 200 and a label of 120, the field spans 340 to 540, the label 220 to 340, and the
        // next input ends at 210.
        for (std::size_t k = entry.inputParams.size(); k-- > 0;) {
            InputParam& input = entry.inputParams[k];
            const float fieldW = ButtonSize.x * 0.5f;
            // The text plus index gives each field its own id, such as "Time Scale#0". The value
            // is edited in place, which is where the action reads it.
            Gui::TextField({right - fieldW, y, fieldW, bh}, entry.buttonText + "#" + std::to_string(k),
                           input.value, fs);
            const std::string label = input.label + ": ";
            const float lw = TextWidth(label);
            Gui::Label({right - fieldW - lw, y, lw, bh}, label, GuiStyle::Label, fs);
            right -= fieldW + lw + 10.0f;
        }
        break;
    }
    case CheatCodeType::ButtonWithDropdown: {
        DropdownParam& d = entry.dropdownParam;
        const std::string label = entry.buttonText + ": ";
        const float lw = TextWidth(label);
        Gui::Label({w * 0.5f - lw - 10.0f, y, lw, bh}, label, GuiStyle::Label, fs);
        // Both conditions are needed: hiding the panel clears the pointer but leaves isShowOption
        // set, and such a list must show as closed when the panel returns.
        const bool open = m_OpenDropdown == &entry && d.isShowOption;
        const std::string head = open ? "Close"
                                 : (d.value >= 0 && d.value < static_cast<int>(d.options.size()))
                                     ? d.options[static_cast<std::size_t>(d.value)]
                                     : std::string("-");
        const float bw = std::min(TextWidth(head) + 50.0f, std::max(3.0f * bh, w * 0.5f - 20.0f));
        if (Gui::Button({w * 0.5f, y, bw, bh}, head, GuiStyle::Dropdown, fs)) {
            if (open) {
                d.isShowOption = false;
                m_OpenDropdown = nullptr;
            } else {
                // Only one list is open at a time, so the previous one is closed first.
                if (m_OpenDropdown)
                    m_OpenDropdown->dropdownParam.isShowOption = false;
                d.isShowOption = true;
                m_OpenDropdown = &entry;
            }
        }
        // Reset on every draw to the spot just below the head, in the scroll view's coordinates;
        // DrawDropdownOptions fills in the size later in the same pass.
        d.rect = {w * 0.5f, y + bh, 0.0f, 0.0f};
        break;
    }
    }
}

void CheatCode::DrawDropdownOptions(CheatCodeParam& entry, CheatCodeParamPtr& pressed) {
    DropdownParam& d = entry.dropdownParam;
    if (!d.isShowOption)
        return;
    const float fs = static_cast<float>(FontSize), bh = ButtonSize.y, w = Width();
    const float rowH = 0.9f * bh;
    float longest = 0.0f;
    for (const auto& o : d.options)
        longest = std::max(longest, TextWidth(o) + 50.0f);
    // The inner max keeps the upper limit from falling below the lower one, as std::clamp
    // requires. With a width of 1080 and a button height of 80, the list is between 240 and 486
    // wide.
    const float listW = std::clamp(longest, 3.0f * bh, std::max(3.0f * bh, 0.45f * w));
    // At most ten rows are visible: 12 options with rows of 72 give a view 720 high over 864 of
    // content.
    const std::size_t rows = std::min<std::size_t>(d.options.size(), 10);
    d.rect.width = listW;
    d.rect.height = rowH * static_cast<float>(rows);
    Gui::BeginScrollView(d.rect, d.scrollPosition,
                         {0.0f, 0.0f, listW - 20.0f, rowH * static_cast<float>(d.options.size())});
    for (std::size_t i = 0; i < d.options.size(); ++i) {
        const bool selected = static_cast<int>(i) == d.value;
        if (Gui::Button({0.0f, rowH * static_cast<float>(i), listW - 20.0f, rowH}, d.options[i],
                        selected ? GuiStyle::SelectedOption : GuiStyle::Dropdown, fs)) {
            // The value is stored before DrawPanel runs the action, so the action sees the new
            // choice. Picking the option already selected runs it too. The loop goes on after a
            // press, so the remaining rows are still drawn.
            d.value = static_cast<int>(i);
            d.isShowOption = false;
            m_OpenDropdown = nullptr;
            pressed = GetCheatCodeParam(entry.buttonText);
        }
    }
    Gui::EndScrollView();
}

void CheatCode::DrawFps() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "FPS: %.0f", static_cast<double>(m_Fps));
    const float fs = static_cast<float>(FontSize);
    Gui::DrawRect({0.0f, 0.0f, TextWidth(buf) + 20.0f, fs * 1.6f}, {0.0f, 0.0f, 0.0f, 0.6f});
    Gui::Label({10.0f, 0.0f, TextWidth(buf), fs * 1.6f}, buf, GuiStyle::Label, fs);
}

void CheatCode::DrawLogViewer() {
    const float w = Width(), h = Height(), fs = static_cast<float>(FontSize), bh = ButtonSize.y;
    Gui::DrawRect({0.0f, 0.0f, w, h}, {0.0f, 0.0f, 0.0f, 0.75f});
    if (Gui::Button({20.0f, 20.0f, TextWidth("Close Log Viewer") + 50.0f, bh}, "Close Log Viewer",
                    GuiStyle::Button, fs))
        m_ShowLogViewer = false;
    const float lineH = fs * 1.3f;
    // Starts 10 below the close button and ends 10 above the bottom: for a height of 1920 and
    // buttons of 80, from 110 to 1910.
    const Rect view{10.0f, 30.0f + bh, w - 20.0f, h - 40.0f - bh};
    Gui::BeginScrollView(
        view, m_LogScroll,
        {0.0f, 0.0f, w - 40.0f, std::max(view.height, lineH * static_cast<float>(m_LogLines.size()))});
    for (std::size_t i = 0; i < m_LogLines.size(); ++i)
        Gui::Label({0.0f, lineH * static_cast<float>(i), w - 40.0f, lineH}, m_LogLines[i], GuiStyle::Label,
                   fs * 0.8f);
    Gui::EndScrollView();
}

} // namespace _KelvoModules
