#pragma once
// Vectors written to the log and as text, numbers in their shortest single-precision form.
#include "platform/engine/Math.h"

#include <string>
#include <string_view>

namespace Kelvo::LogHelper {

// Three log lines: the label, "x: " + x, "y: " + y.
void Log(const Platform::Vector2& v, std::string_view label);
void Log(float x, float y, std::string_view label);
// "(x, y)" and "(x, y, z)".
std::string Log(const Platform::Vector2& v);
std::string Log(const Platform::Vector3& v);

// A float as the log writes it: the shortest text that reads back as the same value ("0.5", "3").
std::string FloatText(float value);

} // namespace Kelvo::LogHelper
