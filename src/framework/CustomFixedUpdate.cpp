/*
 * Turns uneven frame times into whole fixed steps. Update takes the elapsed time off a timer and
 * each callback puts one step back, so time owed shows as a negative timer. When the real-time
 * bound cuts the catching up short, the rest of the debt carries over to the next Update.
 */
#include "framework/CustomFixedUpdate.h"

#include "platform/engine/Time.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace Kelvo {
namespace {
// The engine's clock only moves between frames; the bound is about time spent inside one call.
double SteadySeconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

CustomFixedUpdate::CustomFixedUpdate(float aTimeStep, Callback aCallback, float aMaxAllowedTimestep)
    : m_FixedTimeStep(aTimeStep), m_Callback(std::move(aCallback)), m_MaxAllowedTimeStep(aMaxAllowedTimestep),
      m_Clock(SteadySeconds) {
    if (!m_Callback)
        throw std::invalid_argument("CustomFixedUpdate needs a valid callback");
    // Negated so that NaN, which fails every comparison, is rejected too.
    if (!(aTimeStep > 0.0f))
        throw std::invalid_argument("TimeStep needs to be greater than 0");
}

CustomFixedUpdate::CustomFixedUpdate(float aTimeStep, Callback aCallback)
    : CustomFixedUpdate(aTimeStep, std::move(aCallback), 0.0f) {}

CustomFixedUpdate::CustomFixedUpdate(Callback aCallback)
    : CustomFixedUpdate(0.01f, std::move(aCallback), 0.0f) {}

CustomFixedUpdate::CustomFixedUpdate(Callback aCallback, float aFPS, float aMaxAllowedTimestep)
    : CustomFixedUpdate(1.0f / aFPS, std::move(aCallback), aMaxAllowedTimestep) {}

CustomFixedUpdate::CustomFixedUpdate(Callback aCallback, float aFPS)
    : CustomFixedUpdate(1.0f / aFPS, std::move(aCallback), 0.0f) {}

void CustomFixedUpdate::SetDeltaTime(float value) {
    // A zero step would never lift the timer, and the loops in Update would not end.
    m_FixedTimeStep = std::max(value, 0.000001f);
}

void CustomFixedUpdate::Update(float aDeltaTime) {
    // With a step of 0.01, a frame of 0.025 takes the timer from 0 to -0.025; three callbacks
    // bring it to 0.005.
    m_Timer -= aDeltaTime;
    if (m_MaxAllowedTimeStep > 0.0f) {
        const double deadline = m_Clock() + m_MaxAllowedTimeStep;
        // The clock is read between steps, so a slow callback still finishes and can overrun the
        // deadline.
        while (m_Timer < 0.0f && m_Clock() < deadline) {
            m_Callback(m_FixedTimeStep);
            m_Timer += m_FixedTimeStep;
        }
    } else {
        while (m_Timer < 0.0f) {
            m_Callback(m_FixedTimeStep);
            m_Timer += m_FixedTimeStep;
        }
    }
}

void CustomFixedUpdate::Update() {
    Update(Platform::Time::deltaTime());
}

} // namespace Kelvo
