#pragma once
// The pause menu (Resume, Settings, Quit) and the settings screen behind it, drawn over every screen.
// Opened by Esc, the gamepad's Start or the in-game menu button; the keys reach it through the
// player controls. Quit writes the record before the program ends. The menu changes no rule of play;
// the settings it shows are kept by GameSettings.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

#include <vector>

namespace Kelvo {

class PauseMenu final : public _BaseBehaviour {
public:
    enum class Item { Resume, Settings, Quit };
    enum class Setting { Sound, Vibration, FullScreen, ColorBlindPalette, ReducedMotion, Back };

    Ref<Button> btnOpen; // the in-game menu button
    Ref<GameObject> menuPanel;
    Ref<GameObject> settingsPanel;
    std::vector<Ref<Button>> menuButtons;    // in Item order
    std::vector<Ref<Button>> settingButtons; // in Setting order
    std::vector<Ref<Text>> settingLabels;    // Sound to ReducedMotion

    // Wires the buttons; the builder calls it once (the menu starts hidden, so no Start runs).
    void Wire();

    bool isOpen() const { return gameObject()->activeSelf(); }
    bool settingsShown() const { return isOpen() && settingsPanel && settingsPanel->activeSelf(); }
    int selected() const { return m_Selected; }

    void Open();
    void Close();
    void ShowSettings();
    void ShowMenu();
    // Writes the record, then ends the program.
    void Quit();
    void Toggle(Setting setting);
    // Up and down choose, Enter or Space (A) presses, Esc or B goes back, Start closes.
    void HandleKey(KeyCode key);
    // The text of a setting's row, as drawn ("SOUND: ON").
    static std::string Label(Setting setting);

private:
    void Select(int index);
    void RefreshLabels();
    std::vector<Ref<Button>>& Current();
    int m_Selected = 0;
    std::vector<Color> m_MenuFaces;
    std::vector<Color> m_SettingFaces;
};

} // namespace Kelvo
