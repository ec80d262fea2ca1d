/*
 * Turns floats into text with std::to_chars and builds the vector texts and log lines from the
 * result.
 */
#include "debug/LogHelper.h"

#include "platform/engine/Log.h"

#include <charconv>

namespace Kelvo::LogHelper {

std::string FloatText(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the string runs up to the returned end pointer; 32
    // chars are ample for a float's shortest form.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void Log(const Platform::Vector2& v, std::string_view label) {
    Log(v.x, v.y, label);
}

void Log(float x, float y, std::string_view label) {
    Platform::Debug::Log(label);
    Platform::Debug::Log("x: " + FloatText(x));
    Platform::Debug::Log("y: " + FloatText(y));
}

std::string Log(const Platform::Vector2& v) {
    return "(" + FloatText(v.x) + ", " + FloatText(v.y) + ")";
}

std::string Log(const Platform::Vector3& v) {
    return "(" + FloatText(v.x) + ", " + FloatText(v.y) + ", " + FloatText(v.z) + ")";
}

} // namespace Kelvo::LogHelper
