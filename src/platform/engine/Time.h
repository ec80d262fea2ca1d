#pragma once
// Frame time as seen by game code. The frame loop advances it; nothing else writes it.
namespace Kelvo::Platform {

class Time {
public:
    // Scaled seconds since start (stops while timeScale is 0).
    static float time() { return static_cast<float>(s_Time); }
    static double timeAsDouble() { return s_Time; }
    // Unscaled seconds since start, advanced by the frame loop's real frame durations.
    static float realtimeSinceStartup() { return static_cast<float>(s_RealTime); }
    static double realtimeAsDouble() { return s_RealTime; }
    static float unscaledTime() { return static_cast<float>(s_RealTime); }
    static float deltaTime() { return s_InFixedStep ? s_FixedDeltaTime : s_DeltaTime; }
    static float unscaledDeltaTime() { return s_UnscaledDeltaTime; }
    static float smoothDeltaTime() { return s_SmoothDeltaTime; }
    static float fixedDeltaTime() { return s_FixedDeltaTime; }
    static void setFixedDeltaTime(float v) { s_FixedDeltaTime = v > 0.0001f ? v : 0.0001f; }
    static float maximumDeltaTime() { return s_MaximumDeltaTime; }
    static void setMaximumDeltaTime(float v) { s_MaximumDeltaTime = v; }
    static float timeScale() { return s_TimeScale; }
    static void setTimeScale(float v) { s_TimeScale = v < 0.0f ? 0.0f : v; }
    static int frameCount() { return s_FrameCount; }
    // Ambience's clock (rippling water, birds, a turning mill): unscaled seconds like the real time,
    // but it stands still while ambience rests, so it goes on from where it stopped.
    static float ambientTime() { return static_cast<float>(s_AmbientTime); }
    // Whether ambience moves in this frame. Ambient components do nothing in Update while it rests.
    static bool ambientRunning() { return s_AmbientRunning; }

private:
    friend class Engine;
    static void Reset();

    static inline double s_Time = 0.0;
    static inline double s_RealTime = 0.0;
    static inline float s_DeltaTime = 0.0f;
    static inline float s_UnscaledDeltaTime = 0.0f;
    static inline float s_SmoothDeltaTime = 0.0f;
    static inline float s_FixedDeltaTime = 0.02f;
    static inline float s_MaximumDeltaTime = 1.0f / 3.0f;
    static inline float s_TimeScale = 1.0f;
    static inline int s_FrameCount = 0;
    static inline bool s_InFixedStep = false;
    static inline double s_AmbientTime = 0.0;
    static inline bool s_AmbientRunning = true;
};

inline void Time::Reset() {
    s_Time = 0.0;
    s_RealTime = 0.0;
    s_DeltaTime = 0.0f;
    s_UnscaledDeltaTime = 0.0f;
    s_SmoothDeltaTime = 0.0f;
    s_FixedDeltaTime = 0.02f;
    s_MaximumDeltaTime = 1.0f / 3.0f;
    s_TimeScale = 1.0f;
    s_FrameCount = 0;
    s_InFixedStep = false;
    s_AmbientTime = 0.0;
    s_AmbientRunning = true;
}

} // namespace Kelvo::Platform
