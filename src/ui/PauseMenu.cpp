/*
 * Runs the pause menu as two pages, the menu and the settings, with one selected row between them.
 * Clicks and keys meet in the same handlers: Wire gives each button its action, and HandleKey
 * moves the selection or presses the selected button. Which page is current is read from the
 * panels' active state and not stored, so the panels must be switched before a row is selected.
 * Wire has to run before the first Select, because it records the colours that painting restores.
 */
#include "ui/PauseMenu.h"

#include "framework/Controllers.h"
#include "persistence/DataController.h"
#include "ui/CommonButton.h"
#include "ui/GameSettings.h"

#include <algorithm>
#include <string>

namespace Kelvo {

namespace {

constexpr Color kSelectedFace{0.96f, 0.55f, 0.2f, 1.0f};

// Gives one entry per button, with a default colour where the button or its image is absent, so
// that positions in the two lists keep matching.
std::vector<Color> FacesOf(const std::vector<Ref<Button>>& buttons) {
    std::vector<Color> faces;
    for (const auto& b : buttons) {
        Image* face = b ? b->GetComponent<Image>() : nullptr;
        faces.push_back(face ? face->color : Color{});
    }
    return faces;
}

// Rows other than the selected one get their recorded colour back, so no earlier highlight has to
// be remembered. A selected value of -1 matches no row and clears them all.
void Paint(const std::vector<Ref<Button>>& buttons, const std::vector<Color>& faces, int selected) {
    for (std::size_t i = 0; i < buttons.size() && i < faces.size(); ++i)
        if (Image* face = buttons[i] ? buttons[i]->GetComponent<Image>() : nullptr)
            face->color = static_cast<int>(i) == selected ? kSelectedFace : faces[i];
}

} // namespace

std::string PauseMenu::Label(Setting setting) {
    const auto onOff = [](const char* name, bool on) { return std::string(name) + (on ? ": ON" : ": OFF"); };
    switch (setting) {
    case Setting::Sound:
        return onOff("SOUND", GameSettings::soundOn());
    case Setting::Vibration:
        return onOff("VIBRATION", GameSettings::vibrateOn());
    case Setting::FullScreen:
        return onOff("FULL SCREEN", GameSettings::fullScreen());
    case Setting::ColorBlindPalette:
        return onOff("COLOUR-BLIND", GameSettings::colorBlindPalette());
    case Setting::ReducedMotion:
        return onOff("LESS MOTION", GameSettings::reducedMotion());
    case Setting::Back:
        return "BACK";
    }
    return "";
}

void PauseMenu::Wire() {
    m_MenuFaces = FacesOf(menuButtons);
    m_SettingFaces = FacesOf(settingButtons);
    const Ref<PauseMenu> self(this);
    SetEvent(btnOpen, [self] {
        if (self)
            self->Open();
    });
    // Positions beyond the list are skipped, so a menu built with fewer buttons can still be
    // wired.
    const auto wire = [&](const std::vector<Ref<Button>>& buttons, std::size_t i, std::function<void()> fn) {
        if (i < buttons.size())
            SetEvent(buttons[i], std::move(fn));
    };
    wire(menuButtons, static_cast<std::size_t>(Item::Resume), [self] {
        if (self)
            self->Close();
    });
    wire(menuButtons, static_cast<std::size_t>(Item::Settings), [self] {
        if (self)
            self->ShowSettings();
    });
    wire(menuButtons, static_cast<std::size_t>(Item::Quit), [self] {
        if (self)
            self->Quit();
    });
    // Each handler captures its own copy of s and so keeps its setting after the loop has moved
    // on.
    for (int s = 0; s <= static_cast<int>(Setting::Back); ++s)
        wire(settingButtons, static_cast<std::size_t>(s), [self, s] {
            if (self)
                self->Toggle(static_cast<Setting>(s));
        });
}

// Starts on the menu page with the first row selected, even if the menu was closed from the
// settings page, as Close leaves the panels as they were.
void PauseMenu::Open() {
    gameObject()->SetActive(true);
    ShowMenu();
}

void PauseMenu::Close() {
    gameObject()->SetActive(false);
}

void PauseMenu::ShowMenu() {
    if (menuPanel)
        menuPanel->SetActive(true);
    if (settingsPanel)
        settingsPanel->SetActive(false);
    Select(0);
}

void PauseMenu::ShowSettings() {
    if (menuPanel)
        menuPanel->SetActive(false);
    if (settingsPanel)
        settingsPanel->SetActive(true);
    // The values can have changed since the labels were written, as GameSettings may be called
    // from outside this menu.
    RefreshLabels();
    Select(0);
}

void PauseMenu::Quit() {
    if (auto* data = Controllers::Get<DataController>())
        data->SaveData();
    Application::Quit();
}

void PauseMenu::Toggle(Setting setting) {
    switch (setting) {
    case Setting::Sound:
        GameSettings::SetSoundOn(!GameSettings::soundOn());
        break;
    case Setting::Vibration:
        GameSettings::SetVibrateOn(!GameSettings::vibrateOn());
        break;
    case Setting::FullScreen:
        GameSettings::SetFullScreen(!GameSettings::fullScreen());
        break;
    case Setting::ColorBlindPalette:
        GameSettings::SetColorBlindPalette(!GameSettings::colorBlindPalette());
        break;
    case Setting::ReducedMotion:
        GameSettings::SetReducedMotion(!GameSettings::reducedMotion());
        break;
    case Setting::Back:
        ShowMenu();
        // ShowMenu selects row 0, so the selection is then moved to the Settings row, the one that
        // led here. Returning skips the label refresh, as no setting has changed.
        Select(static_cast<int>(Item::Settings));
        return;
    }
    RefreshLabels();
}

void PauseMenu::RefreshLabels() {
    for (std::size_t i = 0; i < settingLabels.size(); ++i)
        if (settingLabels[i])
            settingLabels[i]->text = Label(static_cast<Setting>(i));
}

std::vector<Ref<Button>>& PauseMenu::Current() {
    return settingsShown() ? settingButtons : menuButtons;
}

// Wraps round at both ends. With three rows, Up from row 0 gives -1, whose remainder -1 plus 3 is
// 2, the last row; Down from row 2 gives 3, which becomes 0. An empty list gives 0.
void PauseMenu::Select(int index) {
    const int count = static_cast<int>(Current().size());
    m_Selected = count > 0 ? (index % count + count) % count : 0;
    Paint(menuButtons, m_MenuFaces, settingsShown() ? -1 : m_Selected);
    Paint(settingButtons, m_SettingFaces, settingsShown() ? m_Selected : -1);
}

void PauseMenu::HandleKey(KeyCode key) {
    switch (key) {
    case KeyCode::UpArrow:
    case KeyCode::W:
    case KeyCode::JoystickUp:
        Select(m_Selected - 1);
        break;
    case KeyCode::DownArrow:
    case KeyCode::S:
    case KeyCode::JoystickDown:
        Select(m_Selected + 1);
        break;
    case KeyCode::Space:
    case KeyCode::Return:
    case KeyCode::JoystickA: {
        auto& buttons = Current();
        // With an empty list m_Selected is 0 and equals the size, so nothing is pressed.
        if (m_Selected < static_cast<int>(buttons.size()) && buttons[static_cast<std::size_t>(m_Selected)])
            buttons[static_cast<std::size_t>(m_Selected)]->Press();
        break;
    }
    case KeyCode::Escape:
    case KeyCode::JoystickB:
        // Goes back one page at a time: from the settings to the menu, and from the menu to the
        // game. Start closes from either page.
        if (settingsShown())
            Toggle(Setting::Back);
        else
            Close();
        break;
    case KeyCode::JoystickStart:
        Close();
        break;
    default:
        break;
    }
}

} // namespace Kelvo
