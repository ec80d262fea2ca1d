/*
 * Emits particles, moves them in small steps and drops them once their lifetime is up. Play resets
 * the clock and the emission remainder and may fire a burst; from then on Update picks a time step
 * and hands it to Simulate, which emits first and then ages and moves the whole list. Stopping
 * ends emission only, so particles in flight are still simulated.
 */
#include "platform/engine/Particles.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace Kelvo::Platform {

void ParticleSystem::Awake() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::Play() {
    m_Playing = true;
    m_PlayTime = 0.0f;
    m_EmitAccumulator = 0.0f;
    if (burstCount > 0)
        Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    m_Playing = false;
    if (clear)
        m_Particles.clear();
}

float ParticleSystem::Random01() {
    // xorshift32: cheap and the same on every machine.
    m_Seed ^= m_Seed << 13;
    m_Seed ^= m_Seed >> 17;
    m_Seed ^= m_Seed << 5;
    // The low 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(m_Seed & 0xffffff) / static_cast<float>(0x1000000);
}

void ParticleSystem::Emit(int count) {
    const Vector3 dir = glm::length(direction) > 0.0f ? glm::normalize(direction) : Vector3(0, 1, 0);
    for (int i = 0; i < count && static_cast<int>(m_Particles.size()) < maxParticles; ++i) {
        Particle p;
        const Vector3 jitter(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
        p.velocity = (dir + jitter * spread) * startSpeed;
        p.lifetime = startLifetime * lifetimeMultiplier;
        p.size = startSize;
        if (sizeJitter != 0.0f)
            p.size *= 1.0f + sizeJitter * (Random01() * 2 - 1);
        if (shapeBox != Vector3(0.0f))
            p.position = Vector3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1) * shapeBox;
        m_Particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (m_Playing && emissionEnabled) {
        m_PlayTime += dt;
        if (!looping && m_PlayTime > duration) {
            m_Playing = false;
        } else {
            m_EmitAccumulator += emissionRate * dt;
            // Only whole particles are emitted and the fraction is carried over: at 10 per second
            // and steps of 0.016 s, 0.16 builds up per frame, and the seventh frame emits one and
            // keeps 0.12.
            const int n = static_cast<int>(m_EmitAccumulator);
            m_EmitAccumulator -= static_cast<float>(n);
            Emit(n);
        }
    }
    for (Particle& p : m_Particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Update() {
    if (!m_Playing && m_Particles.empty())
        return;
    const float dt = useRealTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Simulate(dt);
    // With scaled time stopped the particles stand still, so no further frame is needed for them.
    if (useRealTime || Time::timeScale() > 0.0f)
        if (Engine* engine = Engine::Current())
            engine->RequestFrame();
}

} // namespace Kelvo::Platform
