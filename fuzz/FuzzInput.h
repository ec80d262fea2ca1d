#pragma once
// Shared helpers of the fuzz harnesses: the first input byte picks a variant, the rest is the text.
// Harnesses only feed bytes to the real parsers; they never touch the shipped assets or the user's data.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Kelvo::Fuzz {

struct Input {
    std::uint8_t selector = 0;
    std::string_view text;
};

inline Input Split(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return {};
    return {data[0], std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)};
}

} // namespace Kelvo::Fuzz
