#pragma once
// Builds the interface overlay in code: the canvas, the three screens with their buttons and the
// show/hide effects, wired into the interface group.
namespace Kelvo {

class ConsentController;
class PauseMenu;
class UIGroup;

// Creates the overlay under a new root object "UI" in the running scene.
UIGroup* BuildInterface();
// The pause menu and settings screen above the overlay's popups, and the in-game menu button.
PauseMenu* BuildPauseMenu(UIGroup& group);

// Creates the consent overlay (hidden until the consent check starts) under a new root "Consent".
ConsentController* BuildConsentOverlay();

} // namespace Kelvo
