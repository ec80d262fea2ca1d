/*
 * Holds material lookup and copying, the orthographic camera's conversions between world, viewport
 * and screen, and ray picking against boxes. The screen conversions scale the viewport ones by the
 * Screen size, and the two viewport methods must stay exact inverses, height lean included. A pick
 * runs from ScreenPointToRay through the free Raycast, which asks each enabled collider for its
 * distance and keeps the nearest.
 */
#include "platform/engine/Render.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <limits>

namespace Kelvo::Platform {

Color Material::GetColor(const std::string& property) const {
    auto it = m_Colors.find(property);
    return it == m_Colors.end() ? Color{1, 1, 1, 1} : it->second;
}

float Material::GetFloat(const std::string& property) const {
    auto it = m_Floats.find(property);
    return it == m_Floats.end() ? 0.0f : it->second;
}

std::string Material::GetTexture(const std::string& property) const {
    auto it = m_Textures.find(property);
    return it == m_Textures.end() ? std::string() : it->second;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterials = {std::move(m)};
    m_OwnMaterials = false;
}

// Copies each non-null material once and puts the copies in sharedMaterials itself, so from then
// on sharedMaterial() returns this renderer's own copy too. SetSharedMaterial clears the flag, and
// the next call here copies again.
std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!m_OwnMaterials) {
        for (auto& m : sharedMaterials)
            if (m)
                m = std::make_shared<Material>(*m);
        m_OwnMaterials = true;
    }
    return sharedMaterials;
}

std::shared_ptr<Material> Renderer::material() {
    auto& list = materials();
    return list.empty() ? nullptr : list.front();
}

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e)
        return nullptr;
    // The first enabled camera met is only the fallback; an enabled one tagged MainCamera wins
    // wherever it comes in the walk.
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    e->world().WalkAll(
        [&](GameObject& go) {
            if (auto* c = go.GetComponent<Camera>(); c && c->enabled()) {
                if (!first)
                    first = c;
                if (go.tag() == "MainCamera") {
                    tagged = c;
                    return false;
                }
            }
            return true;
        },
        false);
    return tagged ? tagged : first;
}

float Camera::aspect() const {
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())
                                : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    const Vector3 d = world - t->position();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    const float x = glm::dot(d, t->right());
    // The lean uses the absolute world height, not the height relative to the camera: with
    // heightLean 0.5, a point at world y 3 shows 1.5 units further up the view.
    const float y = glm::dot(d, t->up()) + heightLean * world.y;
    const float z = glm::dot(d, t->forward());
    return {x / (2.0f * halfW) + 0.5f, y / (2.0f * halfH) + 0.5f, z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Transform* t = transform();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    const Vector3 pos = t->position(), right = t->right(), up = t->up(), forward = t->forward();
    const float x = (v.x - 0.5f) * 2.0f * halfW;
    float y = (v.y - 0.5f) * 2.0f * halfH;
    // The point's own height moves it up the view: take the lean back out along the camera's up.
    const float lean = heightLean;
    // The forward conversion gives view y = y + lean * world y, and world y itself contains up.y *
    // y, so the equation is solved for y; hence the divisor, which must not be zero. For a camera
    // at height 10 looking straight down, depth 7 is world y 3, and a lean of 0.5 takes 1.5 off y.
    if (lean != 0.0f)
        y = (y - lean * (pos.y + right.y * x + forward.y * v.z)) / (1.0f + lean * up.y);
    return pos + right * x + up * y + forward * v.z;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(
        {s.x / static_cast<float>(Screen::width()), s.y / static_cast<float>(Screen::height()), s.z});
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const Vector3 from = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (heightLean == 0.0f)
        return {from, transform()->forward()};
    // Points that show at one screen point lie on a slanted line when heights lean.
    const Vector3 to = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    // Two points one unit of depth apart give the slanted line. The difference is longer than one
    // unit when it slants, so it is normalised.
    return {from, glm::normalize(to - from)};
}

// Slab test in the collider's local space, where the box is axis-aligned: the ray is inside the
// box while it is between both faces on every axis. With a unit box at the centre, an origin at z
// = -5 and direction +z, the z faces give 4.5 and 5.5, so the hit is at 4.5.
std::optional<float> BoxCollider::Raycast(const Ray& ray) const {
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    const Vector3 o = Vector3(toLocal * Vector4(ray.origin, 1.0f));
    const Vector3 d = Vector3(toLocal * Vector4(ray.direction, 0.0f));
    const Vector3 lo = center - size * 0.5f;
    const Vector3 hi = center + size * 0.5f;
    // Starting at 0 ignores whatever lies behind the origin; a ray that starts inside the box hits
    // at distance 0.
    float tmin = 0.0f;
    float tmax = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces never crosses them, so it must already lie between them;
        // this also avoids dividing by almost zero.
        if (std::fabs(d[axis]) < 1e-8f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis])
                return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return std::nullopt;
    }
    const Vector3 localHit = o + d * tmin;
    const Vector3 worldHit = transform()->TransformPoint(localHit);
    // Measured in world space, so distances to boxes with different scales can be compared.
    return glm::length(worldHit - ray.origin);
}

std::optional<RaycastHit> Raycast(World& world, const Ray& ray) {
    std::optional<RaycastHit> best;
    for (BoxCollider* c : world.FindObjectsOfTypeCached<BoxCollider>()) {
        if (!c->enabled())
            continue;
        // The hit point is found by stepping the distance along the ray, which needs a direction
        // of unit length. On a tie the collider met first stays.
        if (auto dist = c->Raycast(ray); dist && (!best || *dist < best->distance))
            best = RaycastHit{c, *dist, ray.origin + ray.direction * *dist};
    }
    return best;
}

void NullRenderBackend::Render(World& world) {
    ++framesRendered;
    int count = 0;
    for (const MeshRenderer* r : world.liveMeshRenderers())
        if (r->enabled() && r->mesh && r->gameObject()->activeInHierarchy())
            ++count;
    lastDrawCount = count;
}

} // namespace Kelvo::Platform
