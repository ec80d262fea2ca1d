/*
 * Opens the SDL window with its OpenGL context, hands the engine its renderer, input and GUI back
 * ends, and runs the main loop. SetUpWindow must succeed first: it parks the window in g_Window,
 * where RunWindowed picks it up. Each pass of the loop drains SDL events through Loop::Handle into
 * the input back end, steps the engine, saves a screenshot if one is due, swaps and sleeps to a
 * deadline. When the engine reports that nothing moves, the loop stops drawing and waits for an
 * event or a timer, then accounts for the time it slept.
 */
#include "platform/sdl/Window.h"

#include "platform/config/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Render.h"
#include "platform/engine/StartClock.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/ImGuiBackend.h"
#include "platform/sdl/SdlInputBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Kelvo::Platform {
namespace {

// Carries the window from SetUpWindow to RunWindowed, which drops this reference on its way out.
// The back ends are handed shares of their own.
std::shared_ptr<Window> g_Window;
// After this long without an event that matters, the loop caps its rate at kIdleFrameRate. This is
// separate from resting, which draws no frames at all.
constexpr auto kIdleAfter = std::chrono::seconds(4);
constexpr int kIdleFrameRate = 30;
// Frames drawn after the last one in which something moved, before the loop rests: what reacts in
// Update to a tween or routine that ended late in a frame does so in the next one.
constexpr int kSettleFrames = 2;
// The length of the first frame after a rest.
constexpr double kFrameAfterRest = 1.0 / 60.0;

// Whether an event can change what the game shows: a bare pointer moving over the window does not
// (no hover effects outside the testers' panel, which draws every frame while it shows).
bool Matters(const SDL_Event& e) {
    if (e.type == SDL_MOUSEMOTION)
        return e.motion.which == SDL_TOUCH_MOUSEID || (e.motion.state & SDL_BUTTON_LMASK) != 0;
    return true;
}

// Whether an event is the player's doing (a key, a press, a pad, the window shown, resized or
// focused): it wakes resting ambience. Other threads' wake-ups and the pointer passing over do not.
bool FromPlayer(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_DROPFILE:
        return true;
    case SDL_CONTROLLERAXISMOTION:
        return std::abs(e.caxis.value) > 12000; // a stick pushed, not a resting stick's jitter
    case SDL_MOUSEMOTION:
        return Matters(e);
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// Seconds the player leaves the game alone before ambience rests ("window.ambientRestSeconds",
// default 8; 0: never).
double AmbientRestSeconds() {
    return Settings::GetSeconds("window.ambientRestSeconds", 8.0);
}

// The attributes must be set before the window is made, because SDL picks the window's pixel
// format from them. The reset keeps settings of a failed first profile out of the second try.
// Returns null on failure, with the reason in SDL_GetError.
SDL_Window* OpenWindow(const WindowOptions& o, int width, int height, bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            flags);
}

// User plus system time of the whole process, all threads together, so a difference between two
// calls can exceed the wall time that passed.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Maps by the key's symbol, not its place on the keyboard, so W, A, S and D follow the letters of
// the player's layout. Unmapped keys give None, which Handle drops. F12 is missing here because
// Handle takes it for screenshots before asking.
KeyCode KeyOf(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_F1:
        return KeyCode::F1;
    case SDLK_w:
        return KeyCode::W;
    case SDLK_a:
        return KeyCode::A;
    case SDLK_s:
        return KeyCode::S;
    case SDLK_d:
        return KeyCode::D;
    case SDLK_z:
        return KeyCode::Z;
    case SDLK_h:
        return KeyCode::H;
    case SDLK_r:
        return KeyCode::R;
    case SDLK_l:
        return KeyCode::L;
    case SDLK_F11:
        return KeyCode::F11;
    default:
        return KeyCode::None;
    }
}

// Keys whose system auto-repeat counts as further presses. For the others Handle passes on the
// first press only, so holding Return or Escape acts once.
bool Repeats(KeyCode key) {
    switch (key) {
    case KeyCode::LeftArrow:
    case KeyCode::RightArrow:
    case KeyCode::UpArrow:
    case KeyCode::DownArrow:
    case KeyCode::W:
    case KeyCode::A:
    case KeyCode::S:
    case KeyCode::D:
    case KeyCode::Backspace:
    case KeyCode::Delete:
        return true;
    default:
        return false;
    }
}

// Pad buttons become key codes and go through the same queue as the keyboard. Buttons not listed
// give None and are ignored.
KeyCode PadKeyOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::JoystickUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KeyCode::JoystickDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::JoystickLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::JoystickRight;
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::JoystickA;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::JoystickB;
    case SDL_CONTROLLER_BUTTON_X:
        return KeyCode::JoystickX;
    case SDL_CONTROLLER_BUTTON_Y:
        return KeyCode::JoystickY;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::JoystickStart;
    default:
        return KeyCode::None;
    }
}

std::string NextScreenshotPath(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (int n = 1;; ++n) {
        fs::path p = fs::path(dir) / ("screenshot-" + std::to_string(n) + ".bmp");
        if (!fs::exists(p, ec))
            return p.string();
    }
}

} // namespace

// Returns a window whose context is current on the calling thread, or null with the reason in
// `error`. Once the Window object exists, an early return needs no cleanup of its own: the
// destructor frees whatever was made so far and gives back the video subsystem. Before that point
// the function has to do so itself.
std::shared_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    // Touch and mouse stay apart; mouse events made from touches are ignored by the loop.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without a Wayland session, probing for one only prints a warning before X is taken anyway.
    if (!std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER") && std::getenv("DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    StartClock::Mark("video started");
    // Without a display SDL falls back to drawing off screen: refuse that unless it was asked for
    // (SDL_VIDEODRIVER=offscreen makes screenshots without an X server).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(requested && *requested)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display to open a window on (DISPLAY is not set)";
        return nullptr;
    }
    std::shared_ptr<Window> w(new Window());

    // The floor of 64 also keeps the divisions below away from zero.
    int width = std::max(options.width, 64);
    int height = std::max(options.height, 64);
    SDL_Rect usable{};
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    // Shrinks the window to fit the first display, leaving some room, and keeps its proportions; k
    // never exceeds 1, so it never enlarges. A 1920x1080 request on a usable 1366x768 gives min(1,
    // 0.676, 0.654), so about 1256x706. An offscreen driver keeps the requested size, which leaves
    // screenshot sizes independent of a display.
    if (!offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const float k = std::min({1.0f, static_cast<float>(usable.w) * 0.95f / static_cast<float>(width),
                                  static_cast<float>(usable.h) * 0.92f / static_cast<float>(height)});
        width = static_cast<int>(static_cast<float>(width) * k);
        height = static_cast<int>(static_cast<float>(height) * k);
    }
    // Tries the preferred profile first and the other one second. Only a failed context moves on
    // to the second; a window that cannot be made ends the attempt. Each try needs a fresh window,
    // since the pixel format chosen for one profile is fixed when the window is created.
    const bool order[2] = {options.preferGles, !options.preferGles};
    for (bool es : order) {
        w->m_Window = OpenWindow(options, width, height, es);
        if (!w->m_Window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        StartClock::Mark("window made");
        w->m_Context = SDL_GL_CreateContext(w->m_Window);
        if (w->m_Context)
            break;
        error = std::string("cannot create an OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(w->m_Window);
        w->m_Window = nullptr;
    }
    if (!w->m_Context)
        return nullptr;
    SDL_GL_MakeCurrent(w->m_Window, w->m_Context);
    // Can only be asked once a context is current. The number is ten times the major version plus
    // the minor one, so 3.3 is 33 and a desktop 3.2 (32) is refused, while ES passes from 30.
    const int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl() ? version < 33 : version < 30) {
        error = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                " is too old (3.3 or ES 3.0 needed)";
        return nullptr;
    }
    // True only if vsync was wanted and the driver accepted the interval. A refusal is no error,
    // because the loop paces itself by its own deadline as well.
    w->m_Vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync)
        SDL_GL_SetSwapInterval(0);
    // A failed first profile may have left its message here although the second one worked.
    error.clear();
    return w;
}

bool Window::gles() const {
    return !epoxy_is_desktop_gl();
}

// The context goes before its window and the video subsystem last. Either handle may be null after
// a Create that stopped halfway. The gamepad subsystem is started by RunWindowed, whose Loop
// closes its pads before RunWindowed lets go of its own share of the window.
Window::~Window() {
    if (m_Context)
        SDL_GL_DeleteContext(m_Context);
    if (m_Window)
        SDL_DestroyWindow(m_Window);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Takes the display's diagonal DPI when SDL reports a plausible one. Otherwise it assumes 96 per
// window unit and scales by the pixel ratio: an 800 wide window with 1600 pixels gives 192.
float Window::dpi() const {
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(m_Window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 1.0f)
        return ddpi;
    const Vector2 ws = windowSize();
    return 96.0f * (ws.x > 0.0f ? drawableSize().x / ws.x : 1.0f);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(m_Window, m_Context);
}

void Window::Swap() {
    SDL_GL_SwapWindow(m_Window);
}

// Publishes the drawable's size in pixels, not window units, so it matches the points the input
// back end receives. The loop calls it before each step, so a resize is known to the frame that is
// about to be drawn. The DPI is read again only together with a new size.
void Window::UpdateScreen() const {
    const Vector2 d = drawableSize();
    const int w = static_cast<int>(d.x), h = static_cast<int>(d.y);
    if (w != Screen::width() || h != Screen::height()) {
        Screen::SetSize(w, h);
        Screen::SetDpi(dpi());
    }
}

// Must run after the frame is drawn and before Swap, because the back buffer's contents are
// undefined once it has been swapped. The context has to be current.
bool Window::SaveScreenshot(const std::string& path, std::string& error) const {
    const Vector2 d = drawableSize();
    const int w = static_cast<int>(d.x), h = static_cast<int>(d.y);
    std::vector<unsigned char> pixels;
    if (!GlRenderBackend::ReadPixels(w, h, pixels)) {
        error = "cannot read the frame back";
        return false;
    }
    // The surface borrows the pixel vector instead of copying it, so `pixels` must outlive it.
    // Rows are w * 4 bytes with no padding, and the format has no alpha, so the frame's own alpha
    // does not reach the picture.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_XBGR8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. A failure to create one is not reported here,
    // since the save below then fails and supplies the message.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    if (!saved)
        error = SDL_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

bool ShowErrorBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

// The order matters: the back ends need the context that Create made current, and the screen size
// is published before they are built. The engine receives nothing until the shaders have built, so
// after a failure it is left as it was, and the window closes as the local references go.
bool SetUpWindow(Engine& engine, const WindowOptions& options, std::string& error) {
    std::shared_ptr<Window> window = Window::Create(options, error);
    if (!window)
        return false;
    window->UpdateScreen();
    auto renderer = std::make_unique<GlRenderBackend>(window);
    if (!renderer->ok()) {
        error = "the OpenGL shaders do not build: " + renderer->error();
        return false;
    }
    engine.SetRenderer(std::move(renderer));
    engine.SetInput(std::make_unique<SdlInputBackend>());
    engine.SetGui(std::make_unique<ImGuiGuiBackend>(window));
    // Moved only now, because the renderer and the GUI above each take a share first.
    g_Window = std::move(window);
    return true;
}

namespace {

// What the event handling keeps between frames. RunWindowed fills it with a positional brace list,
// so the order of the members up to stickSide must match that list.
struct Loop {
    Engine& engine;
    Window& window;
    bool running = true;
    bool minimized = false;
    bool screenshotRequested = false;
    bool fullScreen = false;
    // Open gamepads by joystick instance id; a stick pushed past the threshold counts as one press
    // per push, like a d-pad button.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::map<std::pair<SDL_JoystickID, int>, int> stickSide;
    static constexpr Sint16 kStickPress = 20000;
    static constexpr Sint16 kStickRelease = 12000;

    // Pads must be closed while SDL's gamepad subsystem still runs. RunWindowed declares its Loop
    // after its window reference, so this destructor runs before that reference is released.
    ~Loop() {
        for (auto& [id, pad] : pads)
            SDL_GameControllerClose(pad);
    }

    // A stick push: down and up at once, one frame held.
    void Tap(KeyCode key) {
        if (auto* in = input()) {
            in->KeyDown(key);
            in->KeyUp(key);
        }
    }

    // Turns an axis into presses with two thresholds, so a stick trembling around one of them does
    // not fire again and again. From rest, 21000 sets the side to 1 and taps; 15000 lies between
    // the thresholds and keeps 1; back at 21000 nothing happens; 11000 resets to 0, and the next
    // push taps again. Swinging straight over to -21000 taps the opposite direction. A pad or axis
    // not seen before starts at 0.
    void Stick(SDL_JoystickID id, int axis, Sint16 value) {
        int& side = stickSide[{id, axis}];
        const int now = value > kStickPress    ? 1
                        : value < -kStickPress ? -1
                                               : (std::abs(value) < kStickRelease ? 0 : side);
        if (now != 0 && now != side) {
            if (axis == SDL_CONTROLLER_AXIS_LEFTX)
                Tap(now > 0 ? KeyCode::JoystickRight : KeyCode::JoystickLeft);
            else
                Tap(now > 0 ? KeyCode::JoystickDown : KeyCode::JoystickUp); // SDL's y axis points down
        }
        side = now;
    }

    // Follows the game's full-screen wish (the desktop's size, no mode change).
    void ApplyFullScreen() {
        if (Screen::fullScreen() == fullScreen)
            return;
        // Remembered before the call, so a refused change is logged once and not tried again on
        // every frame.
        fullScreen = Screen::fullScreen();
        if (SDL_SetWindowFullscreen(window.handle(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Debug::LogWarning(std::string("full screen: ") + SDL_GetError());
    }

    // Null when the engine runs on another kind of input back end, which is why each caller tests
    // the result.
    SdlInputBackend* input() { return dynamic_cast<SdlInputBackend*>(&engine.input()); }

    Vector2 MousePoint(int x, int y) {
        return WindowToScreenPoint({static_cast<float>(x), static_cast<float>(y)}, window.windowSize(),
                                   window.drawableSize());
    }

    // Routes one SDL event. Pointer, key, wheel and text events only queue up in the input back
    // end, and the game sees them at a later poll; focus and pause changes reach the engine at
    // once. Every event taken from SDL's queue must pass through here, also those read while the
    // loop rests or the window is away, or a release would be lost.
    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            running = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                engine.NotifyFocus(true);
                engine.NotifyPause(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Releases that happen while another window has the focus may never arrive, so
                // held keys and pointers are ended here, before the engine hears of the loss.
                if (auto* in = input()) {
                    in->CancelAll();
                    in->ReleaseKeys();
                }
                engine.NotifyFocus(false);
                engine.NotifyPause(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                minimized = true;
                engine.NotifyPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // SHOWN and MAXIMIZED also arrive for a window that was never minimised, so only a
                // real return ends the pause.
                if (minimized) {
                    minimized = false;
                    engine.NotifyPause(false);
                }
                break;
            case SDL_WINDOWEVENT_CLOSE:
                running = false;
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            // Only raises a flag: the picture can be taken only once the loop has stepped a frame
            // and not yet swapped it.
            if (e.key.keysym.sym == SDLK_F12) {
                if (!e.key.repeat)
                    screenshotRequested = true;
            } else if (const KeyCode key = KeyOf(e.key.keysym.sym); key != KeyCode::None) {
                // Held arrows (and WASD, Backspace) repeat; a held turn or menu key does not.
                if (!e.key.repeat || Repeats(key))
                    if (auto* in = input())
                        in->KeyDown(key);
            }
            break;
        case SDL_KEYUP:
            if (const KeyCode key = KeyOf(e.key.keysym.sym); key != KeyCode::None)
                if (auto* in = input())
                    in->KeyUp(key);
            break;
        case SDL_TEXTINPUT:
            if (auto* in = input())
                in->TextTyped(e.text.text);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                if (auto* in = input())
                    in->Wheel(static_cast<float>(e.wheel.y));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In the added event `which` is a device index, while the removed event and the button
            // and axis events carry the instance id. The map is therefore keyed by the id read
            // from the opened pad. SDL counts opens of the same pad, so the close for a known one
            // only undoes this extra open.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (pads.contains(id))
                    SDL_GameControllerClose(pad); // already open (SDL reports pads present at start)
                else
                    pads[id] = pad;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
                SDL_GameControllerClose(it->second);
                pads.erase(it);
                // Forgets the stick's side too, so no entry of a pad that is gone stays behind.
                std::erase_if(stickSide,
                              [id = e.cdevice.which](const auto& s) { return s.first.first == id; });
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const KeyCode key = PadKeyOf(e.cbutton.button); key != KeyCode::None)
                if (auto* in = input())
                    in->KeyDown(key);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (const KeyCode key = PadKeyOf(e.cbutton.button); key != KeyCode::None)
                if (auto* in = input())
                    in->KeyUp(key);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Only the left stick steers; the right stick and the triggers are ignored.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                Stick(e.caxis.which, e.caxis.axis, e.caxis.value);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A right press is recorded on its own list and has no release. It then falls through
            // to the code shared with the button-up event, where the test for the left button
            // stops it.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT)
                if (auto* in = input())
                    in->SecondaryPress(MousePoint(e.button.x, e.button.y));
            [[fallthrough]];
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                if (auto* in = input()) {
                    const Vector2 p = MousePoint(e.button.x, e.button.y);
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        in->PointerDown(SdlInputBackend::kMouse, p);
                    else
                        in->PointerUp(SdlInputBackend::kMouse, p);
                }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, in keeping with Matters, which
            // lets the loop rest through bare movement.
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                if (auto* in = input())
                    in->PointerMove(SdlInputBackend::kMouse, MousePoint(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            // SDL gives finger positions as fractions of the window, so they scale straight to the
            // drawable without the window's size.
            if (auto* in = input()) {
                const Vector2 p = NormalizedToScreenPoint({e.tfinger.x, e.tfinger.y}, window.drawableSize());
                const auto key = static_cast<std::int64_t>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN)
                    in->PointerDown(key, p);
                else if (e.type == SDL_FINGERUP)
                    in->PointerUp(key, p);
                else
                    in->PointerMove(key, p);
            }
            break;
        default:
            break;
        }
    }
};

// With PIPEFLOW_FRAME_STATS=1 the loop prints frame and CPU figures every few seconds.
struct FrameStats {
    bool enabled = false;
    double windowStart = 0.0;
    double cpuStart = 0.0;
    double stepMs = 0.0;
    double renderMs = 0.0;
    int frames = 0;
    long uploadsStart = 0;
    long uploads = 0;

    void Begin(double now) {
        windowStart = now;
        cpuStart = CpuSeconds();
        stepMs = renderMs = 0.0;
        frames = 0;
    }
    std::string moving;
    bool ambientResting = false;
    // Called once per drawn frame; `meshUploads` is a running total, so the report subtracts the
    // total at the last print. The window is checked only here, so a rest without frames stretches
    // it and lowers the frame rate shown. For example, 300 frames and 1.5 CPU seconds over 5
    // seconds print 60.0 fps and 30%. The moving sources and the resting state are those of the
    // latest frame, not averages.
    void Add(double now, double step, double render, long meshUploads, std::string movingNow, bool resting) {
        moving = std::move(movingNow);
        ambientResting = resting;
        uploads = meshUploads;
        stepMs += step;
        renderMs += render;
        ++frames;
        const double span = now - windowStart;
        if (span < 5.0)
            return;
        const double cpu = CpuSeconds() - cpuStart;
        std::fprintf(
            stderr,
            "pipeflow frame stats: %.1f fps, step %.2f ms (render %.2f ms) per frame, %.1f mesh uploads "
            "per frame, CPU %.0f%% of one core; moving: %s%s\n",
            frames / span, stepMs / frames, renderMs / frames,
            static_cast<double>(uploads - uploadsStart) / frames, 100.0 * cpu / span,
            moving.empty() ? "nothing" : moving.c_str(), ambientResting ? "; ambience rests" : "");
        Begin(now);
        uploadsStart = uploads;
    }
};

} // namespace

// Runs until the window closes, the engine asks to quit, or a fixed-frame run is done. Returns 1
// without a window or when the requested screenshot cannot be saved, otherwise 0. Each way out
// tells the engine about the quit, and the window is used up: another run needs SetUpWindow again.
int RunWindowed(Engine& engine, const WindowOptions& options) {
    std::shared_ptr<Window> window = g_Window;
    if (!window) {
        Debug::LogError("RunWindowed: no window; call SetUpWindow first");
        engine.NotifyQuit();
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const auto origin = Clock::now();
    const bool screenshotRun = !options.screenshotPath.empty();
    const int screenshotFrames = std::max(1, options.screenshotAfterFrames);
    const std::string screenshotDir =
        options.screenshotDir.empty() ? Application::persistentDataPath() : options.screenshotDir;
    FrameStats frameStats;
    if (const char* env = std::getenv("PIPEFLOW_FRAME_STATS"); env && std::string(env) == "1") {
        frameStats.enabled = true;
        frameStats.Begin(0.0);
    }

    Loop loop{engine, *window, true, false, false, false, {}, {}};
    // Other threads wake the loop through an event of its own.
    static Uint32 wakeEvent = SDL_RegisterEvents(1);
    // May be called from other threads, and SDL_PushEvent allows that. The event counts for
    // Matters but not for FromPlayer, so it ends a rest without waking the ambience.
    // SDL_RegisterEvents returns the largest Uint32 when no event number is left, and then no
    // event is sent.
    Engine::SetWakeHandler([] {
        if (wakeEvent == static_cast<Uint32>(-1))
            return;
        SDL_Event wake{};
        wake.type = wakeEvent;
        SDL_PushEvent(&wake);
    });
    // A fixed-frame run (screenshots, start-up figures) draws every frame, moving or not.
    const bool mayRest = !screenshotRun && !options.firstFrameTime;
    // Ambience rests in such a run only, so fixed frames look the same as ever.
    engine.SetAmbientRestSeconds(mayRest ? AmbientRestSeconds() : 0.0);
    int status = 0;
    int frames = 0;
    int stillFrames = 0; // frames in a row after which nothing moved
    // `last` is the moment up to which the engine's clocks have been advanced, `deadline` is when
    // the next frame should start, and `lastActivity` decides on the idle frame rate.
    auto last = Clock::now();
    auto deadline = last;
    auto lastActivity = last;
    while (loop.running && !engine.quitRequested()) {
        SDL_Event e;
        const Uint32 flags = SDL_GetWindowFlags(window->handle());
        const bool away =
            !screenshotRun && (loop.minimized || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)));
        // A screenshot run never counts as away, because its window may be hidden on purpose and
        // must still draw. The wait ends after a second at the latest, so a quit requested by the
        // engine is noticed without an event.
        if (away) {
            // Nothing to show: sleep until something happens.
            bool got = SDL_WaitEventTimeout(&e, 1000) == 1;
            for (; got; got = SDL_PollEvent(&e) == 1) {
                loop.Handle(e);
                if (FromPlayer(e))
                    engine.NoteActivity();
            }
            // Time spent away is dropped: the game continues where it stopped and does not catch
            // up.
            last = deadline = Clock::now();
            continue;
        }
        // At least one frame is drawn before the first rest, so the window never stays blank.
        if (mayRest && frames > 0 && stillFrames >= kSettleFrames) {
            // Nothing moves: draw nothing until an event that matters arrives or the first timer is due.
            Engine::Demand demand = engine.NextDemand();
            bool woken = false;
            bool player = false;
            while (!woken && loop.running) {
                // The demand's times count from `last`, so the time already slept is taken off on
                // each turn. A bare mouse movement, for instance, is handled and the wait then
                // goes on with what is left.
                const double sinceLast = seconds(Clock::now() - last);
                const double left = demand.wakeIn - sinceLast;
                if (left <= 0.0)
                    break;
                // Sleeps to whichever comes first, the timer that needs a frame or the background
                // work that does not. With neither due the wait is infinite and must not reach the
                // cast to int, hence the plain SDL_WaitEvent. Rounding up avoids a timeout of 0 ms
                // and a busy loop just before the due time: 12.4 ms becomes 13.
                const double wait = std::min(left, demand.backgroundIn - sinceLast);
                const bool got = std::isinf(wait)
                                     ? SDL_WaitEvent(&e) == 1
                                     : wait > 0.0 && SDL_WaitEventTimeout(
                                                         &e, static_cast<int>(std::ceil(wait * 1000.0))) == 1;
                if (!got) {
                    // The timeout: due now, or a little early. Background work runs without a frame,
                    // on clocks brought up to now; if it started anything, the frame comes.
                    const auto now = Clock::now();
                    // Say background work is due in 2 s and a timer in 10 s: after 2 s the clocks
                    // move on by 2, the work runs, and the new demand is counted from the moved
                    // `last`. If the timeout came early, the loop simply waits again.
                    if (demand.backgroundIn <= seconds(now - last)) {
                        engine.AdvanceIdleTime(seconds(now - last));
                        last = now;
                        engine.RunBackground();
                        demand = engine.NextDemand();
                        if (demand.moving)
                            break;
                    }
                    continue;
                }
                // The first event that matters ends the rest; others still in the queue are read
                // by the poll loop further down, before the frame is stepped.
                woken = Matters(e);
                player = player || FromPlayer(e);
                loop.Handle(e);
            }
            // The clocks go on by the time slept, as if the still frames had been stepped; the next
            // frame is an ordinary one.
            const auto now = Clock::now();
            // One frame's length is held back for the coming step. After 3 s asleep the engine is
            // advanced by about 2.983 s here and `last` is set 1/60 s back, so the step adds the
            // remaining 0.017 s. Left to the step alone, the clamp on dt would cut the 3 s down to
            // 0.1.
            const double slept = seconds(now - last) - kFrameAfterRest;
            engine.AdvanceIdleTime(slept);
            last = now - std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(kFrameAfterRest));
            deadline = now;
            // Starts the settling count afresh, so the frame drawn now gets its follow-up frame
            // before the next rest.
            stillFrames = 0;
            // A rest ended by a timer is no activity, so the idle frame rate stays in force.
            if (woken)
                lastActivity = now;
            if (player)
                engine.NoteActivity();
        }
        // Empties the queue before the step, so the frame works with all input that has arrived so
        // far.
        while (SDL_PollEvent(&e)) {
            loop.Handle(e);
            if (Matters(e)) {
                lastActivity = Clock::now();
                stillFrames = 0;
            }
            if (FromPlayer(e))
                engine.NoteActivity();
        }
        if (!loop.running || engine.quitRequested())
            break;

        // Full screen comes first, as it can change the drawable's size that UpdateScreen then
        // publishes for this step.
        loop.ApplyFullScreen();
        window->UpdateScreen();
        const auto frameStart = Clock::now();
        // A fixed step makes a screenshot run independent of the machine's speed. Otherwise the
        // real time is used, capped so that a stall of 0.8 s moves the game by 0.1 s and not by
        // one big jump.
        const float dt = screenshotRun ? 1.0f / 60.0f
                                       : static_cast<float>(std::clamp(seconds(frameStart - last), 0.0, 0.1));
        last = frameStart;
        engine.Step(dt);
        ++frames;
        // Asked after the step, so it covers whatever this frame started. One moving frame sets
        // the count back to 0.
        stillFrames = engine.NextDemand().moving ? 0 : stillFrames + 1;
        if (frames == 1)
            StartClock::Mark("first frame stepped");
        const auto stepped = Clock::now();
        if (frameStats.enabled) {
            const auto* gl = dynamic_cast<const GlRenderBackend*>(&engine.renderer());
            frameStats.Add(seconds(stepped - origin), seconds(stepped - frameStart) * 1000.0,
                           gl ? gl->stats().lastRenderMs : 0.0, gl ? gl->stats().meshUploads : 0,
                           engine.MovingSources(), engine.ambientResting());
        }

        // Saved before Swap, while the frame can still be read back; the run then ends without
        // showing it.
        if (screenshotRun && frames >= screenshotFrames) {
            std::string error;
            if (window->SaveScreenshot(options.screenshotPath, error)) {
                std::printf("pipeflow: saved %s (%dx%d, frame %d)\n", options.screenshotPath.c_str(),
                            Screen::width(), Screen::height(), frames);
            } else {
                std::fprintf(stderr, "pipeflow: cannot save %s: %s\n", options.screenshotPath.c_str(),
                             error.c_str());
                status = 1;
            }
            break;
        }
        if (loop.screenshotRequested) {
            // Cleared before saving, so a failed save is logged once and not repeated on each
            // frame.
            loop.screenshotRequested = false;
            const std::string path = NextScreenshotPath(screenshotDir);
            std::string error;
            if (window->SaveScreenshot(path, error)) {
                std::printf("pipeflow: screenshot saved to %s\n", path.c_str());
                std::fflush(stdout);
            } else {
                Debug::LogError("Screenshot " + path + ": " + error);
            }
        }
        window->Swap();
        // Work put off until the first frame is visible, so that it does not delay the start.
        if (frames == 1) {
            StartClock::Mark("first frame shown");
            // Gamepads are a bonus, looked for once the game shows: without the subsystem the game
            // plays on with keys and pointer. Pads already plugged in arrive as added-device events.
            if (!options.firstFrameTime && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
                Debug::LogWarning(std::string("no gamepad support: ") + SDL_GetError());
            // What the start-up freed (parse trees, the worker's arena, converted buffers) goes back
            // to the system rather than staying in the allocator's pools.
            malloc_trim(0);
            if (options.firstFrameTime) {
                std::printf("%spipeflow: first frame on screen %.1f ms after the process started\n",
                            StartClock::Report().c_str(), StartClock::SinceProcessStart());
                std::fflush(stdout);
                break;
            }
        }

        if (!screenshotRun) {
            // Never faster than the target rate, even when vsync is missing (a virtual X server):
            // a frame done early sleeps to its deadline. A frame that ends near or after it (a swap
            // that waited for the display, or a slow frame) starts the next one at once and moves
            // the schedule, so the loop never drifts against the display's refresh.
            // A player who has not touched anything for a while is watching water settle: half the
            // frame rate looks the same there and halves the cost of an idle board.
            int fps = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : 60;
            if (Clock::now() - lastActivity > kIdleAfter)
                fps = std::min(fps, kIdleFrameRate);
            // At 60 fps the deadline moves on by 16.7 ms: a frame that took 6 ms sleeps about 10
            // ms, while one that took 20 ms sets the deadline to now and builds up no debt to be
            // made good by rushing. With less than 2 ms left it does not sleep, as the system
            // could easily oversleep that.
            deadline += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            const auto now = Clock::now();
            if (deadline - now > std::chrono::milliseconds(2))
                std::this_thread::sleep_until(deadline);
            else
                deadline = now;
        }
    }
    // Removed first, so that no thread pushes events to SDL while the window and its subsystems
    // are being taken down.
    Engine::SetWakeHandler(nullptr);
    engine.NotifyQuit();
    // The renderer keeps the context alive until the engine drops it.
    g_Window.reset();
    return status;
}

} // namespace Kelvo::Platform
