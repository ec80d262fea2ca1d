#pragma once
// The single-threaded frame loop and the engine's seams (render, input, audio, interface).
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Kelvo::Platform {

class IRenderBackend;
class IInputBackend;
class IAudioBackend;
class IUiLayer;
class IGuiBackend;
class TweenManager;

struct EngineOptions {
    int screenWidth = 720;
    int screenHeight = 1280;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine; GameObject::Create and friends act on it.
    static Engine* Current();
    static Engine& Require();

    World& world() { return m_World; }
    RoutineScheduler& routines() { return m_Routines; }
    TweenManager& tweens() { return *m_Tweens; }

    // One frame of dt real seconds: input, fixed steps, update, routines, tweens, late update,
    // immediate-mode drawing, render, then deferred destruction.
    void Step(float dt);
    // Steps with a fixed dt until the predicate holds or maxFrames have run. Returns whether it held.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames, float dt = 1.0f / 60.0f);
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    // What the frame after the last one needs, for a loop that sleeps while nothing moves. `moving`:
    // something moves or looks again every frame (a tween, a routine's next-frame or condition wait,
    // particles, an animation, a held touch, the immediate-mode interface, a drawing that changes
    // with time alone, a component's RequestFrame, ambience unless it rests), so the next frame is
    // drawn at the frame rate.
    // Otherwise the next frame is needed only for input, a wake-up or after `wakeIn` real seconds
    // (infinity: no timer is pending).
    struct Demand {
        bool moving = false;
        double wakeIn = std::numeric_limits<double>::infinity();
        // Until a routine's background wait ends (RunBackground, no frame needed).
        double backgroundIn = std::numeric_limits<double>::infinity();
    };
    Demand NextDemand() const;
    // Between frames, while nothing moves: resumes the routines whose background wait has ended.
    void RunBackground();
    // What keeps the next frame moving, as words ("tweens routines ..."); empty when nothing does.
    std::string MovingSources() const;
    // For components that move or count time by themselves in Update: the frame after this one is
    // needed too. Asked again every frame it is needed.
    void RequestFrame() { m_FrameRequested = true; }
    // Ambience: motion that only decorates a board left alone (rippling water, birds, a turning mill,
    // a pouring waterfall). Once the player has left the game alone for this many real seconds and
    // nothing else has moved in that time, ambience rests: its clock (Time::ambientTime) stops, its
    // components stand still and its frames no longer count as motion, so the loop can sleep. The
    // player's next input (NoteActivity, a touch or key in a frame) wakes it where it stopped. Anything
    // else that moves (tweens, next-frame routines, RequestFrame, touches, an ad's countdown) keeps it
    // running. 0, the default (headless and fixed-frame runs): it never rests.
    void SetAmbientRestSeconds(double seconds);
    double ambientRestSeconds() const { return m_AmbientRestSeconds; }
    // For ambient components: the frame after this one is needed for ambience only.
    void RequestAmbientFrame() { m_AmbientRequested = true; }
    // Ambience in the middle of something that should not stop halfway (a bird crossing the view):
    // the next frame is needed and the rest waits for it to end.
    void HoldAmbientRest() { m_AmbientRequested = m_AmbientHeld = true; }
    // The player did something the engine's input does not carry (the window shown, resized or
    // focused); the next frame counts it. Touches, keys and the wheel count by themselves.
    void NoteActivity() { m_ActivityNoted = true; }
    // Whether ambience rests in this frame.
    bool ambientResting() const { return m_AmbientResting; }
    // The player has been away long enough: ambience should start nothing new (a bird stays where it
    // waits) so that the rest can begin.
    bool ambientRestDue() const;
    // A frame once this many real seconds have passed, even if nothing else happens. Asked again every
    // frame until it is due.
    void RequestFrameIn(double seconds);
    // The loop slept this long with nothing moving: the clocks go on by it without running a frame
    // (timed waits and timers fall due as if the frames had been stepped).
    void AdvanceIdleTime(double seconds);
    // From any thread: work for the main thread is waiting (posted actions, a finished job). Reaches
    // the handler the window loop set, which wakes it; no-op without one.
    static void Wake();
    static void SetWakeHandler(void (*handler)());

    // Application notifications (window focus loss, closing).
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();
    void RequestQuit() { m_QuitRequested = true; }
    bool quitRequested() const { return m_QuitRequested; }
    bool paused() const { return m_Paused; }

    int targetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }

    IRenderBackend& renderer() { return *m_Renderer; }
    IInputBackend& input() { return *m_Input; }
    IAudioBackend& audio() { return *m_Audio; }
    IUiLayer& ui() { return *m_Ui; }
    IGuiBackend& gui() { return *m_Gui; }
    void SetRenderer(std::unique_ptr<IRenderBackend> r);
    void SetInput(std::unique_ptr<IInputBackend> i);
    void SetAudio(std::unique_ptr<IAudioBackend> a);
    void SetUi(std::unique_ptr<IUiLayer> u);
    void SetGui(std::unique_ptr<IGuiBackend> g);

    // Off while a tool drawn over the game (the testers' panel) takes every press: presses then
    // reach neither the interface nor the world's colliders. The touch list itself stays readable.
    bool interfaceInputEnabled() const { return m_InterfaceInput; }
    void SetInterfaceInputEnabled(bool enabled) { m_InterfaceInput = enabled; }

    // Systems that tick in a frame phase (tweens register here).
    enum class Phase { Input, AfterRoutines, AfterLateUpdate, EndOfFrame };
    int AddPhaseHook(Phase phase, std::function<void()> fn);
    void RemovePhaseHook(int handle);

private:
    void RunHooks(Phase phase);
    void ProcessInput();
    // Motion that is not ambience and keeps ambience awake.
    bool GameplayMoving(const RoutineScheduler::Demand& routines) const;

    World m_World;
    RoutineScheduler m_Routines;
    std::unique_ptr<TweenManager> m_Tweens;
    std::unique_ptr<IRenderBackend> m_Renderer;
    std::unique_ptr<IInputBackend> m_Input;
    std::unique_ptr<IAudioBackend> m_Audio;
    std::unique_ptr<IUiLayer> m_Ui;
    std::unique_ptr<IGuiBackend> m_Gui;
    struct Hook {
        int handle;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> m_Hooks;
    int m_NextHook = 1;
    double m_FixedAccumulator = 0.0;
    int m_TargetFrameRate = -1;
    bool m_Paused = false;
    bool m_InterfaceInput = true;
    bool m_QuitRequested = false;
    bool m_QuitNotified = false;
    bool m_FrameRequested = false;
    bool m_AmbientRequested = false;
    bool m_AmbientHeld = false;
    bool m_AmbientResting = false;
    bool m_ActivityNoted = false;
    double m_AmbientRestSeconds = 0.0;
    double m_LastActivityReal = 0.0; // real time of the last input or non-ambient motion
    double m_WakeAtReal = std::numeric_limits<double>::infinity();
    Engine* m_Previous = nullptr;
};

} // namespace Kelvo::Platform
