/*
 * Turns parameter names into integer ids and looks values up by id, so the name and id overloads
 * reach the same entry.
 */
#include "platform/engine/Animator.h"

#include <bit>
#include <cstdint>

namespace Kelvo::Platform {

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Keeps all 32 bits, so large hashes come out as negative ids.
    return std::bit_cast<std::int32_t>(hash);
}

float Animator::GetFloat(int id) const {
    const auto it = m_Floats.find(id);
    return it == m_Floats.end() ? 0.0f : it->second;
}

} // namespace Kelvo::Platform
