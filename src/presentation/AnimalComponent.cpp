/*
 * Runs a bird's endless cycle of waiting and flying, and builds the bird object itself. OnInit
 * parks it out of view and draws the first wait. Update then calls OnUpdate, which either counts
 * the wait until StartFly picks a path, or moves along that path until OnReset begins the next
 * wait; m_IsMoving selects between the two. The flight speed goes into the Animator under the
 * SPEED key, and Update reads it back to pace the wing clip.
 */
#include "presentation/AnimalComponent.h"

#include "presentation/ArtMeshes.h"

#include <chrono>
#include <cmath>

namespace Kelvo {

int AnimalComponent::SPEED() {
    static const int id = Animator::StringToHash("Speed");
    return id;
}

float AnimalComponent::Range(float lo, float hi) {
    // Zero means not seeded yet. The shifts below would also keep a zero state at zero for good,
    // so it is replaced here before use.
    if (m_Seed == 0)
        m_Seed = static_cast<std::uint32_t>(gameObject()->GetInstanceID()) * 2654435761u ^
                 static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    m_Seed ^= m_Seed << 13;
    m_Seed ^= m_Seed >> 17;
    m_Seed ^= m_Seed << 5;
    // The low 24 bits fit a float exactly, so u runs from 0 up to just below 1.
    const float u = static_cast<float>(m_Seed & 0xffffff) / static_cast<float>(0x1000000);
    return lo + (hi - lo) * u;
}

void AnimalComponent::OnReset() {
    m_TimeCountDelay = 0.0f;
    m_NextTimeStart = Range(2.0f, 8.0f);
    m_IsMoving = false;
}

void AnimalComponent::OnInit() {
    OnReset();
    transform()->SetPosition({-6.0f, -6.0f, -6.0f}); // out of view until the first flight
}

namespace {
// The angle that turns `from` onto `to` about `axis`, in degrees.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float a = std::atan2(glm::dot(glm::cross(from, to), axis), glm::dot(from, to));
    return glm::degrees(a);
}
} // namespace

void AnimalComponent::StartFly() {
    const bool fromRight = Range(0.0f, 1.0f) < 0.5f;
    const float x = fromRight ? 6.0f : -6.0f;
    m_SpawnPos = {x, Range(-4.5f, 4.5f), 4.0f};
    m_TargetPos = {-x, Range(-4.5f, 4.5f), 4.0f};
    transform()->SetLocalPosition(m_SpawnPos);
    m_Speed = Range(0.75f, 1.5f);
    if (m_Anim)
        m_Anim->SetFloat(SPEED(), m_Speed);
    transform()->SetLocalScale(Vector3(Range(1.2f, 1.8f)));
    // The two ends are 12 apart in x, so this is never a zero vector.
    const Vector3 d = glm::normalize(m_TargetPos - m_SpawnPos);
    const Vector3 right(1.0f, 0.0f, 0.0f);
    const Vector3 forward(0.0f, 0.0f, 1.0f);
    // From the left the axis is negated, so the result is the path's own slope: rising 4.5 over 12
    // gives about 20.6 degrees. From the right the sign is the opposite, to go with the half turn
    // about x.
    if (fromRight)
        transform()->SetLocalRotation(Euler(180.0f, 0.0f, SignedAngle(d, right, forward)));
    else
        transform()->SetLocalRotation(Euler(0.0f, 0.0f, SignedAngle(d, right, -forward)));
    m_IsMoving = true;
}

void AnimalComponent::OnUpdate(float deltaTime) {
    if (!m_IsMoving) {
        m_TimeCountDelay += deltaTime;
        if (m_TimeCountDelay >= m_NextTimeStart)
            StartFly();
        return;
    }
    const Vector3 p = transform()->localPosition();
    const Vector3 toTarget = m_TargetPos - p;
    const float left = glm::length(toTarget);
    const float step = m_Speed * deltaTime;
    // Testing step against left first avoids overshooting and also a division by zero at the
    // target. With 0.5 left and a step of 0.1, the bird covers a fifth of the remaining vector.
    const Vector3 next = step >= left ? m_TargetPos : p + toTarget * (step / left);
    transform()->SetLocalPosition(next);
    m_Delta = glm::length(m_TargetPos - next);
    // Within 0.1 counts as arrived. OnReset leaves the position alone, so the bird waits here
    // until StartFly moves it to a new edge.
    if (m_Delta < 0.1f)
        OnReset();
}

void AnimalComponent::Update() {
    OnUpdate(Time::deltaTime());
    // It counts its wait frame by frame, then flies.
    if (auto* engine = Engine::Current())
        engine->RequestFrame();
    // The wing beat follows the flight speed.
    if (!m_Flap)
        m_Flap = GetComponentInChildren<Animation>();
    if (m_Anim && m_Flap)
        for (AnimState& s : m_Flap->states())
            s.speed = m_IsMoving ? m_Anim->GetFloat(SPEED()) * 1.6f : 0.4f;
}

namespace BirdTemplate {
namespace {
GameObject* Build() {
    using Art::MeshBuilder;
    auto* root = GameObject::Create("Bird");
    auto* bird = root->AddComponent<AnimalComponent>();
    bird->m_Anim = root->AddComponent<Animator>();
    // Laid in the flight plane facing the viewer; heads along +x.
    auto* body = GameObject::Create("Body", root->transform());
    body->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    const auto material = std::make_shared<Material>("Standard");
    material->SetColor("_Color", {1, 1, 1, 1});
    // The two meshes are built once and shared by all birds, while the material and the clip are
    // made anew for each.
    static const std::shared_ptr<Mesh> trunk = [] {
        MeshBuilder mb;
        Art::RoundedRect(mb, {0, 0.02f, 0}, 0.2f, 0.07f, 0.06f, {0.2f, 0.22f, 0.28f, 1});
        Art::Disc(mb, {0.2f, 0.03f, 0}, 0.06f, 8, {0.25f, 0.27f, 0.33f, 1}, {0.18f, 0.2f, 0.25f, 1});
        Art::RoundedRect(mb, {0.28f, 0.03f, 0}, 0.04f, 0.02f, 0.01f, {1.0f, 0.7f, 0.2f, 1});
        return mb.Build("BirdBody");
    }();
    static const std::shared_ptr<Mesh> wing = [] {
        MeshBuilder mb;
        Art::RoundedRect(mb, {0, 0, 0.18f}, 0.09f, 0.18f, 0.06f, {0.3f, 0.33f, 0.4f, 1});
        return mb.Build("BirdWing");
    }();
    auto* r = body->AddComponent<MeshRenderer>();
    r->mesh = trunk;
    r->SetSharedMaterial(material);
    r->sortingOrder = 6;
    AnimClip flap;
    flap.name = "Flap";
    flap.length = 0.5f;
    flap.wrap = AnimWrap::Loop;
    for (const float side : {1.0f, -1.0f}) {
        auto* w = GameObject::Create("Wing", body->transform());
        w->transform()->SetLocalScale({1.0f, 1.0f, side});
        auto* wr = w->AddComponent<MeshRenderer>();
        wr->mesh = wing;
        wr->SetSharedMaterial(material);
        wr->sortingOrder = 6;
        AnimCurve beat;
        beat.target = w->transform();
        beat.property = AnimProperty::LocalScale;
        // Scale keys replace the wing's whole scale, so they carry side too; without it the
        // mirrored wing would flip over to the other one. The first and last keys match, so the
        // loop has no jump.
        beat.keys = {{0.0f, Vector4(1, 1, side, 0)},
                     {0.25f, Vector4(1, 1, side * 0.25f, 0)},
                     {0.5f, Vector4(1, 1, side, 0)}};
        flap.curves.push_back(beat);
    }
    auto* anim = body->AddComponent<Animation>();
    anim->AddClip(std::move(flap));
    return root;
}
} // namespace

void Register() {
    Resources::RegisterTemplate(kPath, Build);
}
} // namespace BirdTemplate

} // namespace Kelvo
