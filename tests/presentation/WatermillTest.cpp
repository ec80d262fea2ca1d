/*
 * Tests that a watermill's wheel turns steadily about its own axes. Wheels are placed at various
 * angles, stepped for a known time and compared with the orientation worked out by hand.
 */
#include "PipeScene.h"

#include "presentation/Watermill.h"

#include <cmath>
#include <optional>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using WatermillTest = PipeScene;

// The angle between two orientations, in degrees; exact for small angles too.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // The turn that leads from a to b. The arctangent stays accurate near zero, where an arccosine
    // would lose digits, and the absolute value is needed because a quaternion and its negative
    // are the same orientation.
    const Quaternion d = glm::inverse(a) * b;
    return glm::degrees(2.0f * std::atan2(glm::length(Vector3(d.x, d.y, d.z)), std::abs(d.w)));
}

TEST_F(WatermillTest, TurnsAboutItsOwnAxesByRotationSpeedTimesTime) {
    struct Row {
        const char* name;
        Vector3 start;                // local Euler angles as placed
        std::optional<Vector3> speed; // degrees per second; none keeps the default
        int frames;
        Vector3 axis; // own axis of the turn
        float degrees;
    };
    // 40 frames of 0.025 s make one second.
    const Row rows[] = {
        {"default", {0, 0, 0}, std::nullopt, 40, {0, 1, 0}, 1.0f},
        {"about z", {0, 0, 0}, Vector3(0, 0, -90), 20, {0, 0, 1}, -45.0f},
        {"tilted, about its own y", {0, 0, 90}, Vector3(0, 60, 0), 80, {0, 1, 0}, 120.0f},
        {"turned, about its own x", {0, 45, 0}, Vector3(30, 0, 0), 40, {1, 0, 0}, 30.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* go = GameObject::Create("Wheel");
        go->transform()->SetLocalEulerAngles(row.start);
        auto* mill = go->AddComponent<Watermill>();
        if (row.speed)
            mill->rotationSpeed = *row.speed;
        Step(row.frames);
        // The turn is multiplied on the right, which applies it about the wheel's own axes. For
        // the tilted row, 80 frames are 2 s, and 60 degrees a second give 120.
        const Quaternion expected = Euler(row.start) * glm::angleAxis(glm::radians(row.degrees), row.axis);
        EXPECT_LT(AngleBetween(go->transform()->localRotation(), expected), 1e-3f);
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(WatermillTest, TheWatermillTilesWheelTurns) {
    auto* mill = Place(TileTemplates::kWatermill)->GetComponentInChildren<Watermill>();
    ASSERT_NE(mill, nullptr);
    const Quaternion start = mill->transform()->localRotation();
    Step(40);
    // At the default speed of one degree a second, 40 frames turn the wheel by one degree.
    EXPECT_NEAR(AngleBetween(mill->transform()->localRotation(), start), 1.0f, 1e-3f);
}

} // namespace
