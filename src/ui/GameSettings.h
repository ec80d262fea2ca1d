#pragma once
// The player's settings beyond the record: full screen, the colour-blind-safe palette and reduced
// motion, each in its own store entry (the player record's format never changes); and the record's
// own sound and vibration choices, written back at once. The settings screen and the keys call the
// setters; Load applies the stored choices once the store is open, before the first level.
#include "platform/Platform.h"

#include <string_view>

namespace Kelvo {

class GameConfig;

class GameSettings {
public:
    static constexpr std::string_view kFullScreenKey = "Settings.FullScreen";
    static constexpr std::string_view kColorBlindKey = "Settings.ColorBlindPalette";
    static constexpr std::string_view kReducedMotionKey = "Settings.ReducedMotion";
    // Intros run this much of their time with reduced motion.
    static constexpr float kReducedIntroScale = 0.35f;

    // Reads the stored choices and applies them (config: the game's, for the intro timings).
    static void Load(GameConfig* config);

    static bool fullScreen() { return Screen::fullScreen(); }
    static void SetFullScreen(bool on);
    static bool colorBlindPalette();
    // Recolours the board on screen and every later one.
    static void SetColorBlindPalette(bool on);
    static bool reducedMotion();
    static void SetReducedMotion(bool on);

    // The record's isSoundOn / isVibrateOn, saved at once.
    static bool soundOn();
    static void SetSoundOn(bool on);
    static bool vibrateOn();
    static void SetVibrateOn(bool on);

    // The water, source, finish and fixed tiles of the current board in the chosen palette.
    static void ApplyPalette();
};

} // namespace Kelvo
