#pragma once
// A simple CPU particle emitter: splashes, dust, confetti and clouds. Particles live in the
// emitter's local space and are drawn by the render back end.
#include "platform/engine/GameObject.h"

#include <cstdint>
#include <vector>

namespace Kelvo::Platform {

class ParticleSystem final : public Component {
public:
    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
    };

    // Emission
    bool emissionEnabled = true;
    float emissionRate = 10.0f; // particles per second while playing
    int burstCount = 0;         // emitted at once on Play()
    bool looping = true;
    float duration = 1.0f; // seconds of emission when not looping
    bool playOnAwake = false;
    int maxParticles = 500;
    // Particles
    float startSpeed = 1.0f;
    float startLifetime = 1.0f;
    float lifetimeMultiplier = 1.0f;
    float startSize = 0.1f;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    float spread = 0.5f; // random sideways share of the start velocity
    Vector3 direction{0.0f, 1.0f, 0.0f};
    // Half extents of the box (local, about the emitter) in which particles start; 0 is a point.
    Vector3 shapeBox{0.0f};
    // Random share by which a particle's size may differ from startSize, either way.
    float sizeJitter = 0.0f;
    Color startColor{1, 1, 1, 1};
    bool useRealTime = false;
    // Ambience (a waterfall's spray): stands still while ambience rests (Engine).
    bool ambient = false;

    void Play();
    // Stops emitting; particles in flight live on (or are cleared too).
    void Stop(bool clear = false);
    void Clear() { m_Particles.clear(); }
    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const { return m_Playing && emissionEnabled; }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    const std::vector<Particle>& particles() const { return m_Particles; }
    void Emit(int count);
    // Advances the simulation (called every frame by Update; public for tools and tests).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;

private:
    float Random01();
    std::vector<Particle> m_Particles;
    bool m_Playing = false;
    float m_EmitAccumulator = 0.0f;
    float m_PlayTime = 0.0f;
    std::uint32_t m_Seed = 0x9e3779b9u;
};

} // namespace Kelvo::Platform
