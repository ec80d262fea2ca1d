#pragma once
// A fixed-step accumulator: feeds a callback whole steps of deltaTime for the time it is given.
// With a MaxAllowedTimeStep above 0, one Update spends at most that much real time catching up.
#include <functional>

namespace Kelvo {

class CustomFixedUpdate {
public:
    using Callback = std::function<void(float deltaTime)>;
    // Seconds of real time; steady wall time unless replaced.
    using Clock = std::function<double()>;

    // std::invalid_argument for a null callback, then for a time step not above 0.
    CustomFixedUpdate(float aTimeStep, Callback aCallback, float aMaxAllowedTimestep);
    CustomFixedUpdate(float aTimeStep, Callback aCallback);
    explicit CustomFixedUpdate(Callback aCallback);
    CustomFixedUpdate(Callback aCallback, float aFPS, float aMaxAllowedTimestep);
    CustomFixedUpdate(Callback aCallback, float aFPS);

    float deltaTime() const { return m_FixedTimeStep; }
    void SetDeltaTime(float value);
    float updateRate() const { return 1.0f / m_FixedTimeStep; }
    void SetUpdateRate(float value) { SetDeltaTime(1.0f / value); }
    float MaxAllowedTimeStep() const { return m_MaxAllowedTimeStep; }
    void SetMaxAllowedTimeStep(float value) { m_MaxAllowedTimeStep = value; }
    float timer() const { return m_Timer; }

    void SetClock(Clock clock) { m_Clock = std::move(clock); }

    void Update(float aDeltaTime);
    // With the frame's scaled delta time.
    void Update();

private:
    float m_FixedTimeStep;
    float m_Timer = 0.0f;
    Callback m_Callback;
    float m_MaxAllowedTimeStep;
    Clock m_Clock;
};

} // namespace Kelvo
