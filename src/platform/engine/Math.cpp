/*
 * Converts between Euler angles in degrees and quaternions, measures the angle between rotations
 * and builds transform matrices. Euler and EulerAngles must keep the same y * x * z order, or the
 * round trip breaks.
 */
#include "platform/engine/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Kelvo::Platform {

Quaternion Euler(const Vector3& degrees) {
    const Quaternion qx = glm::angleAxis(degrees.x * MathF::Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(degrees.y * MathF::Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(degrees.z * MathF::Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    const Quaternion q = glm::normalize(qIn);
    // Rotation matrix of R = Ry * Rx * Rz; m[c][r] is column c, row r.
    const glm::mat3 m = glm::mat3_cast(q);
    const float r12 = m[2][1]; // row 1, col 2 = -sin(x)
    float x, y, z;
    const float sx = glm::clamp(-r12, -1.0f, 1.0f);
    x = std::asin(sx);
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]); // r02 / r22
        z = std::atan2(m[0][1], m[1][1]); // r10 / r11
    } else {
        // Gimbal lock: fold z into y.
        z = 0.0f;
        // With x at 90 or -90 degrees, y and z turn about the same axis, so only their combined
        // turn can be recovered.
        y = std::atan2(-m[0][2], m[0][0]); // -r20 / r00
    }
    auto wrap = [](float rad) {
        float d = MathF::Repeat(rad * MathF::Rad2Deg, 360.0f);
        // A tiny negative angle such as -0.0001 wraps to 359.9999; this reports it as 0.
        if (d >= 359.9995f)
            d = 0.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence fabs. The min below keeps rounding above 1 from making
    // acos return NaN.
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(glm::min(d, 1.0f)) * MathF::Rad2Deg;
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

} // namespace Kelvo::Platform
