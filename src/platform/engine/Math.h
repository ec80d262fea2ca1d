#pragma once
// Vector maths in the game's frame: left-handed, y up, z forward, angles in degrees.
// Euler angles apply z, then x, then y; a positive turn about y carries +z onto +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Kelvo::Platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

struct Vector2Int {
    int x = 0;
    int y = 0;
    constexpr Vector2Int() = default;
    constexpr Vector2Int(int ax, int ay) : x(ax), y(ay) {}
    friend constexpr bool operator==(const Vector2Int&, const Vector2Int&) = default;
    constexpr Vector2Int operator+(const Vector2Int& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(const Vector2Int& o) const { return {x - o.x, y - o.y}; }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

namespace MathF {
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;
inline float Repeat(float t, float length) {
    return t - std::floor(t / length) * length;
}
// Signed shortest difference from a to b in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    return d;
}
inline bool Approximately(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps;
}
} // namespace MathF

inline Quaternion QuaternionIdentity() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation from Euler angles in degrees: z first, then x, then y (world axes).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3(x, y, z));
}
// Euler angles in degrees in [0, 360) that Euler() turns back into the same rotation.
Vector3 EulerAngles(const Quaternion& q);
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    return q * v;
}
float Angle(const Quaternion& a, const Quaternion& b);

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

inline bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

} // namespace Kelvo::Platform
