/*
 * Plays the child particle systems one after another, half a second apart, at random spots spread
 * over a rectangle. ShowConfetti starts a coroutine that places and fires each emitter, and
 * StopConfetti cancels that walk and stops the emitters.
 */
#include "presentation/ConfettiGroup.h"

#include "framework/Pool.h"

#include <vector>

namespace Kelvo {

void ConfettiGroup::LocateGroup() {
    Pool::Set<ConfettiGroup>(this);
}

float ConfettiGroup::Random01() {
    // Xorshift step: the seed must be nonzero, since zero would stay zero forever. The low 24 bits
    // divided by 2^24 give a value from 0 up to, but not including, 1.
    m_Seed ^= m_Seed << 13;
    m_Seed ^= m_Seed >> 17;
    m_Seed ^= m_Seed << 5;
    return static_cast<float>(m_Seed & 0xffffff) / static_cast<float>(0x1000000);
}

void ConfettiGroup::ShowConfetti() {
    StopCoroutine(m_Show);
    m_Show = StartCoroutine(IEShowConfetti());
}

Routine ConfettiGroup::IEShowConfetti() {
    std::vector<Vector3> placed;
    // Copy the children first: the walk waits between bursts.
    std::vector<Ref<ParticleSystem>> emitters;
    for (Transform* child : transform()->children())
        if (auto* ps = child->gameObject()->GetComponent<ParticleSystem>())
            emitters.emplace_back(ps);
    for (const auto& ps : emitters) {
        // An emitter can be destroyed during the waits, so each reference is tested again.
        if (!ps)
            continue;
        Vector3 pos{0.0f};
        // At most ten draws, so a crowded area cannot loop forever; the tenth spot is used even if
        // it overlaps.
        for (int draw = 0; draw < 10; ++draw) {
            pos = {areaX.x + (areaX.y - areaX.x) * Random01(), areaY.x + (areaY.y - areaY.x) * Random01(),
                   5.0f};
            bool apart = true;
            for (const Vector3& p : placed)
                if (glm::distance(p, pos) < radiusNoOverlap)
                    apart = false;
            if (apart)
                break;
        }
        ps->transform()->SetLocalPosition(pos);
        ps->Play();
        placed.push_back(pos);
        co_await WaitForSeconds(0.5f);
    }
}

void ConfettiGroup::StopConfetti() {
    // The walk ends first, so it cannot start another emitter after the stops below.
    StopCoroutine(m_Show);
    m_Show = {};
    for (Transform* child : transform()->children())
        if (auto* ps = child->gameObject()->GetComponent<ParticleSystem>())
            ps->Stop();
}

} // namespace Kelvo
