#pragma once
// The game window: an SDL2 window with an OpenGL context, and the frame loop that drives the
// engine in it.
#include "platform/engine/Math.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Kelvo::Platform {

class Engine;

struct WindowOptions {
    // Window size in window units (portrait); shrunk to fit a smaller display.
    int width = 450;
    int height = 800;
    std::string title = "Pipeflow";
    // When set: render this many frames with a fixed 1/60 s step, save the last as a BMP, quit.
    std::string screenshotPath;
    int screenshotAfterFrames = 120;
    // When set: quit once the first frame is on screen, printing how long the start took.
    bool firstFrameTime = false;
    // Where F12 saves screenshot-<n>.bmp; empty: the player's data folder.
    std::string screenshotDir;
    bool vsync = true;
    bool hidden = false;     // for tests: no window shown
    bool preferGles = false; // try OpenGL ES 3.0 first (tests of the ES shader path)
};

class Window {
public:
    // Opens the window with a current OpenGL 3.3 core context (or ES 3.0 where that is all there is).
    static std::shared_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return m_Window; }
    Vector2 windowSize() const;
    Vector2 drawableSize() const;
    float dpi() const;
    bool vsync() const { return m_Vsync; }
    bool gles() const;
    void MakeCurrent();
    void Swap();
    // The current back buffer (call before Swap) as a BMP file.
    bool SaveScreenshot(const std::string& path, std::string& error) const;
    // Copies the drawable size and DPI to Screen.
    void UpdateScreen() const;

private:
    Window() = default;
    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    bool m_Vsync = false;
};

// Opens the window and gives the engine its SDL renderer and input (not audio). False with a
// reason when no window can be opened (no display, no OpenGL 3.3).
bool SetUpWindow(Engine& engine, const WindowOptions& options, std::string& error);
// Runs the frame loop in the window opened by SetUpWindow until the player closes it, SIGINT/SIGTERM
// or Application::Quit; the engine has been told to quit when it returns. Keys (all but F12, the
// screenshot), gamepad buttons and right clicks go to the game through the input seam; the window
// follows Screen::fullScreen.
// Returns 0, or 1 when a requested screenshot could not be saved.
int RunWindowed(Engine& engine, const WindowOptions& options);

// Shows a modal error box with an OK button (no window needs to be open). False when there is no
// desktop to show it on.
bool ShowErrorBox(const std::string& title, const std::string& message);

} // namespace Kelvo::Platform
