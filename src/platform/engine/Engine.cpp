/*
 * Drives one frame at a time and holds what a frame needs: the world, routines, tweens, back ends
 * and phase hooks. Step sets the clocks, handles input, runs the fixed and normal updates, then
 * draws and flushes destroyed objects. Between steps NextDemand tells the loop whether a frame is
 * needed at once or how long it may sleep, using the requests gathered since the last Step began;
 * AdvanceIdleTime adds slept time to the clocks. Engines nest: a new one becomes current and puts
 * the previous one back when destroyed, so they must go in reverse order.
 */
#include "platform/engine/Engine.h"

#include "platform/ads/AdNetwork.h"
#include "platform/engine/Canvas.h"

#include "platform/engine/Audio.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Render.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Ui.h"
#include "platform/net/Http.h"
#include "platform/notify/Notifications.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Kelvo::Platform {
namespace {
Engine* g_Current = nullptr;
// Atomic, so one thread may call Wake while another replaces the handler.
std::atomic<void (*)()> g_WakeHandler{nullptr};
} // namespace

void Engine::SetWakeHandler(void (*handler)()) {
    g_WakeHandler.store(handler);
}

void Engine::Wake() {
    // Loaded once into a local, so a handler cleared between the test and the call does no harm
    // here.
    if (auto* handler = g_WakeHandler.load())
        handler();
}

void Engine::RequestFrameIn(double seconds) {
    // The earliest request wins: asking for 5 seconds and then 2 leaves 2, and a negative delay
    // means now. Step clears the request, so it has to be made again each frame for as long as it
    // is wanted.
    m_WakeAtReal = std::min(m_WakeAtReal, Time::s_RealTime + std::max(seconds, 0.0));
}

void Engine::AdvanceIdleTime(double seconds) {
    if (seconds <= 0.0)
        return;
    // Only the clocks move: no update runs, the delta times stay as they were, and the cap on long
    // frames does not apply.
    Time::s_RealTime += seconds;
    Time::s_Time += seconds * Time::s_TimeScale;
}

void Engine::SetAmbientRestSeconds(double seconds) {
    m_AmbientRestSeconds = seconds > 0.0 ? seconds : 0.0;
    m_LastActivityReal = Time::s_RealTime; // the wait for a rest starts now
}

bool Engine::ambientRestDue() const {
    return m_AmbientRestSeconds > 0.0 && Time::s_RealTime - m_LastActivityReal >= m_AmbientRestSeconds;
}

// Leaves out ambience and web requests, which NextDemand adds itself. Step uses this to note
// activity, so counting ambience here would keep it from ever resting.
bool Engine::GameplayMoving(const RoutineScheduler::Demand& routines) const {
    return m_FrameRequested || !Input::s_Touches.empty() || routines.everyFrame || m_Tweens->AnyPlaying() ||
           AdNetwork::ShowingSecondsLeft() > 0.0;
}

std::string Engine::MovingSources() const {
    std::string out;
    const auto add = [&out](bool on, const char* what) {
        if (on)
            out += out.empty() ? what : std::string(" ") + what;
    };
    add(m_FrameRequested, "requested");
    add(!Input::s_Touches.empty(), "touches");
    add(m_Tweens->AnyPlaying(), "tweens");
    add(m_AmbientRequested && !m_AmbientResting, "ambience");
    add(m_Renderer->changesWithTime() && !m_AmbientResting, "drawing");
    add(Http::InFlightCount() > 0, "http");
    add(AdNetwork::ShowingSecondsLeft() > 0.0, "ad-countdown");
    add(m_Routines.NextDemand().everyFrame, "routines");
    return out;
}

Engine::Demand Engine::NextDemand() const {
    Demand d;
    const RoutineScheduler::Demand routines = m_Routines.NextDemand();
    const bool ambient = m_AmbientRequested || m_Renderer->changesWithTime();
    d.moving = GameplayMoving(routines) || Http::InFlightCount() > 0 || (ambient && !m_AmbientResting);
    if (d.moving)
        return d;
    const double now = Time::s_RealTime;
    double at = std::min({m_WakeAtReal, routines.realAt, now + AdNetwork::SecondsUntilDue()});
    // Turns a wait in scaled time into real seconds: due at 10 with the clock at 8 and a scale of
    // 0.5 means 4 seconds from now. At scale 0 the scaled clock stands still, so such waits set no
    // wake time.
    if (Time::s_TimeScale > 0.0f && routines.scaledAt < std::numeric_limits<double>::infinity())
        at = std::min(at, now + (routines.scaledAt - Time::s_Time) / Time::s_TimeScale);
    d.wakeIn = std::max(at - now, 0.0);
    d.backgroundIn = std::max(routines.backgroundAt - now, 0.0);
    return d;
}

void Engine::RunBackground() {
    m_Routines.TickBackground();
}

Engine::Engine(EngineOptions options)
    : m_Tweens(std::make_unique<TweenManager>()), m_Renderer(std::make_unique<NullRenderBackend>()),
      m_Input(std::make_unique<NullInputBackend>()), m_Audio(std::make_unique<NullAudioBackend>()),
      m_Ui(std::make_unique<CanvasUiLayer>()), m_Gui(std::make_unique<NullGuiBackend>()),
      m_Previous(g_Current) {
    g_Current = this;
    // The clock, input and ad state are static rather than members, so a new engine has to start
    // them afresh.
    Time::Reset();
    Screen::SetSize(options.screenWidth, options.screenHeight);
    Input::s_Touches.clear();
    AdNetwork::Reset();
    Input::s_Keys = {};
}

Engine::~Engine() {
    // Tweens and routines go before the world, so none is left pointing at dying objects. They are
    // cleared again afterwards because code run during DestroyAll can start new ones. The current
    // engine is restored last, so that code can still reach this one.
    m_Tweens->Clear();
    m_Routines.Clear();
    m_World.DestroyAll();
    m_Routines.Clear();
    m_Tweens->Clear();
    Resources::ForgetBuiltTemplates();
    Input::s_Touches.clear();
    AdNetwork::Reset();
    Input::s_Keys = {};
    m_Gui.reset();
    g_Current = m_Previous;
}

Engine* Engine::Current() {
    return g_Current;
}

Engine& Engine::Require() {
    if (!g_Current)
        throw std::logic_error("No engine is running");
    return *g_Current;
}

void Engine::SetRenderer(std::unique_ptr<IRenderBackend> r) {
    m_Renderer = std::move(r);
}
void Engine::SetInput(std::unique_ptr<IInputBackend> i) {
    m_Input = std::move(i);
}
void Engine::SetAudio(std::unique_ptr<IAudioBackend> a) {
    m_Audio = std::move(a);
}
void Engine::SetUi(std::unique_ptr<IUiLayer> u) {
    m_Ui = std::move(u);
}
void Engine::SetGui(std::unique_ptr<IGuiBackend> g) {
    m_Gui = std::move(g);
}

int Engine::AddPhaseHook(Phase phase, std::function<void()> fn) {
    const int h = m_NextHook++;
    m_Hooks.push_back({h, phase, std::move(fn)});
    return h;
}

void Engine::RemovePhaseHook(int handle) {
    std::erase_if(m_Hooks, [handle](const Hook& h) { return h.handle == handle; });
}

void Engine::RunHooks(Phase phase) {
    // Goes by index because a hook may add another and so move the list's storage. One added for
    // the same phase runs in this same pass.
    for (std::size_t i = 0; i < m_Hooks.size(); ++i)
        if (m_Hooks[i].phase == phase) {
            auto fn = m_Hooks[i].fn; // a hook may remove itself
            fn();
        }
}

void Engine::ProcessInput() {
    Http::Pump();
    AdNetwork::Pump();
    Notifications::Pump();
    m_Input->Poll(Input::s_Touches);
    m_Input->PollKeys(Input::s_Keys);
    m_Input->PollSecondary(Input::s_Secondary);
    RunHooks(Phase::Input);
    // With interface input off, polling and the input hooks above still happen; only the handing
    // out of presses stops.
    if (!m_InterfaceInput)
        return;
    for (std::size_t i = 0; i < Input::s_Touches.size(); ++i) {
        // A copy, since the handlers below may change the touch list.
        const Touch touch = Input::s_Touches[i];
        if (touch.phase != TouchPhase::Began)
            continue;
        if (!Input::multiTouchEnabled() && i > 0)
            break;
        // The interface comes first; a press it takes, or one that lies over it, does not reach
        // the scene.
        if (m_Ui->HandlePress(touch.position) || m_Ui->IsPointerOverUi(touch.position))
            continue;
        Camera* cam = Camera::main();
        if (!cam)
            continue;
        auto hit = Raycast(m_World, cam->ScreenPointToRay(touch.position));
        if (!hit)
            continue;
        GameObject* go = hit->collider->gameObject();
        const Ref<GameObject> target(go);
        for (Component* c : go->GetComponents<Component>()) {
            // Asked before each component, because an earlier OnMouseDown may have destroyed the
            // object.
            if (!target)
                break;
            if (c->isActiveAndEnabled())
                c->OnMouseDown();
        }
    }
}

void Engine::Step(float dt) {
    if (dt < 0.0f)
        dt = 0.0f;
    ++Time::s_FrameCount;
    // Saved before the reset below: a hold asked for during the previous frame decides whether
    // ambience may rest in this one.
    const bool ambientHeld = m_AmbientHeld;
    // Requests last for one frame, so whatever is still moving has to ask again.
    m_FrameRequested = m_AmbientRequested = m_AmbientHeld = false;
    m_WakeAtReal = std::numeric_limits<double>::infinity();
    Time::s_UnscaledDeltaTime = dt;
    // Only scaled time is capped. With a maximum of 0.1 and a scale of 2, a frame of 1 second
    // moves the scaled clock by 0.2 and the real clock by 1.
    Time::s_DeltaTime = std::min(dt, Time::s_MaximumDeltaTime) * Time::s_TimeScale;
    // The first frame has no average to build on and seeds it. After that, an average of 0.010 and
    // a frame of 0.020 give 0.012.
    Time::s_SmoothDeltaTime = Time::s_FrameCount == 1
                                  ? Time::s_DeltaTime
                                  : Time::s_SmoothDeltaTime * 0.8f + Time::s_DeltaTime * 0.2f;
    Time::s_RealTime += dt;
    Time::s_Time += Time::s_DeltaTime;

    ProcessInput();
    // Ambience rests from the first frame the rest is due with nothing of it under way; it goes on
    // by this frame's length otherwise, whatever the loop slept before.
    const bool input = !Input::s_Touches.empty() || !Input::s_Keys.pressed.empty() ||
                       !Input::s_Keys.held.empty() || !Input::s_Keys.text.empty() ||
                       Input::s_Keys.wheel != 0.0f || !Input::s_Secondary.empty();
    if (input || m_ActivityNoted)
        m_LastActivityReal = Time::s_RealTime;
    m_ActivityNoted = false;
    m_AmbientResting = ambientRestDue() && !ambientHeld;
    Time::s_AmbientRunning = !m_AmbientResting;
    if (!m_AmbientResting)
        Time::s_AmbientTime += dt;
    m_World.RunStarts();

    m_FixedAccumulator += Time::s_DeltaTime;
    const double fixedStep = Time::s_FixedDeltaTime;
    int guard = 0;
    // Runs as many fixed steps as fit and carries the rest over: with a step of 0.02, a frame of
    // 0.05 runs two and keeps 0.01. The tiny tolerance stops rounding from delaying a step that is
    // just due.
    while (m_FixedAccumulator + 1e-9 >= fixedStep && guard++ < 50) {
        m_FixedAccumulator -= fixedStep;
        Time::s_InFixedStep = true;
        m_World.RunFixedUpdate();
        Time::s_InFixedStep = false;
    }
    // After 50 steps the backlog is dropped; otherwise a long stall would load the following
    // frames with catch-up work.
    if (guard >= 50)
        m_FixedAccumulator = 0.0;

    // A second pass, so that what the fixed steps created is started before its first Update.
    m_World.RunStarts();
    m_World.RunUpdate();
    // Routines and tweens run between Update and LateUpdate, so LateUpdate and the renderer see
    // where they moved things this frame.
    m_Routines.Tick();
    m_Tweens->Update(Time::s_DeltaTime, Time::s_UnscaledDeltaTime);
    RunHooks(Phase::AfterRoutines);
    m_World.RunLateUpdate();
    RunHooks(Phase::AfterLateUpdate);
    m_Gui->BeginFrame();
    m_World.RunGui();
    m_Gui->EndFrame();
    m_Renderer->Render(m_World);
    // Drawn after the scene, so the overlay prepared above lies on top of it.
    m_Gui->Draw();
    m_World.FlushDestroyed();
    RunHooks(Phase::EndOfFrame);
    // Only a loop that lets ambience rest needs to know when gameplay last moved.
    if (m_AmbientRestSeconds > 0.0 && GameplayMoving(m_Routines.NextDemand()))
        m_LastActivityReal = Time::s_RealTime;
}

bool Engine::StepUntil(const std::function<bool()>& predicate, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate())
            return true;
        Step(dt);
    }
    // Tested once more after the last step, so a condition met by that step counts. With maxFrames
    // 0 nothing is stepped and only the test runs.
    return predicate();
}

void Engine::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        Step(dt);
}

void Engine::StepSeconds(float seconds, float dt) {
    // Rounds to the nearest whole frame: 0.1 seconds at 0.03 is 3.33 and runs 3 frames. dt must be
    // above zero.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    StepFrames(frames, dt);
}

void Engine::NotifyPause(bool paused) {
    // Repeated calls with the same state are dropped, so the world hears only of changes; focus is
    // passed on every time.
    if (m_Paused == paused)
        return;
    m_Paused = paused;
    m_World.RunPause(paused);
}

void Engine::NotifyFocus(bool focused) {
    m_World.RunFocus(focused);
}

void Engine::NotifyQuit() {
    // Quit is announced at most once in an engine's life, however many paths lead here.
    if (m_QuitNotified)
        return;
    m_QuitNotified = true;
    m_World.RunQuit();
}

} // namespace Kelvo::Platform
