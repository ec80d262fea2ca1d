/*
 * Runs a cloud emitter in timed bursts: a restart starts emission and schedules a stop, and the
 * stop waits for the remaining particles to thin out before calling SkyBecomeClear. The dialog
 * routine starts the same emitter after a delay but schedules no stop itself.
 */
#include "presentation/CloudsParticles.h"

#include "framework/Pool.h"

namespace Kelvo {

void CloudsParticles::LocateGroup() {
    Pool::Set<CloudsParticles>(this);
}

void CloudsParticles::TakeEmitter() {
    if (!ps)
        ps = GetComponent<ParticleSystem>();
    // Requested rates are multiples of the rate the emitter was made with.
    if (ps && !m_HaveStockRate) {
        // Read only once, because StartParticles overwrites the emitter's rate and a second
        // reading would compound the multiples: stock 10 at 0.2 must give 2 each time.
        stockEmissionRate = ps->emissionRate;
        m_HaveStockRate = true;
    }
}

void CloudsParticles::Awake() {
    TakeEmitter();
}

void CloudsParticles::OnEnable() {
    TakeEmitter();
}

void CloudsParticles::OnRestart(float rate, float delayTime) {
    StartParticles(rate);
    DelayStopParticles(delayTime);
}

void CloudsParticles::OnRestart(float rate, float delayTime, float startSpeed) {
    // The win look's long-lived clouds would hide the next level for many seconds.
    if (ps)
        ps->lifetimeMultiplier = 1.0f;
    SetStartSpeed(startSpeed);
    OnRestart(rate, delayTime);
}

void CloudsParticles::StartParticles(float emissionRate) {
    TakeEmitter();
    if (!ps)
        return;
    ps->emissionEnabled = true;
    ps->emissionRate = stockEmissionRate * emissionRate;
    ps->Play();
}

void CloudsParticles::StopParticles() {
    if (ps) {
        ps->emissionEnabled = false;
        ps->Stop();
    }
    // Ends any earlier wait, so repeated stops leave one routine to report the clear sky.
    StopCoroutine(m_SkyClearRoutine);
    m_SkyClearRoutine = {};
    if (gameObject()->activeInHierarchy())
        m_SkyClearRoutine = StartCoroutine(WaitSkyClear());
}

void CloudsParticles::SetStartSpeed(float startSpeed) {
    TakeEmitter();
    if (ps)
        ps->startSpeed = startSpeed;
}

void CloudsParticles::DelayStopParticles(float delayTime) {
    // Replaces a stop still pending from an earlier restart, which would cut this burst short.
    Tweens::Kill(TweenDelay());
    const Ref<CloudsParticles> self(this);
    Tweens::DelayedCall(
        delayTime,
        [self] {
            if (self)
                self->StopParticles();
        },
        true)
        ->SetId(TweenDelay())
        ->SetTarget(this);
}

Routine CloudsParticles::StartParticlesForDialog(float delay) {
    co_await WaitForSeconds(delay);
    TakeEmitter();
    if (ps)
        ps->lifetimeMultiplier = 6.0f;
    StartParticles(0.2f);
}

Routine CloudsParticles::WaitSkyClear() {
    // A destroyed emitter also ends the wait, so the callback still runs.
    while (ps && ps->particleCount() > kClearCount)
        co_await NextFrame();
    if (SkyBecomeClear)
        SkyBecomeClear();
}

} // namespace Kelvo
