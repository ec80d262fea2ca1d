/*
 * Splits both texts at the dots into four numbers and compares them from left to right; the five
 * predicates only test the sign of Compare. Both texts are parsed before the first comparison, so
 * a malformed one throws even when the leading components would already decide.
 */
#include "services/abtest/CompareVersion.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <string>

namespace Kelvo {
namespace {

std::array<long long, 4> Parse(std::string_view text) {
    std::array<long long, 4> parts{};
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        long long value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The count test stops a fifth component before it is written past the array. The end test
        // refuses leftovers such as "3a", the error code catches overflow, and the sign test is
        // needed because from_chars accepts a minus.
        if (count == parts.size() || part.empty() || ec != std::errc() || end != part.data() + part.size() ||
            value < 0)
            throw std::invalid_argument("not a version number (major.minor[.build[.revision]]): \"" +
                                        std::string(text) + "\"");
        parts[count++] = value;
        if (dot == std::string_view::npos)
            break;
        // After a trailing dot the next part is empty, so "1." is refused on the next pass.
        start = dot + 1;
    }
    if (count < 2)
        throw std::invalid_argument("not a version number (major.minor[.build[.revision]]): \"" +
                                    std::string(text) + "\"");
    return parts;
}

} // namespace

int CompareVersion::Compare(std::string_view version, std::string_view compareVersion) {
    const auto a = Parse(version);
    const auto b = Parse(compareVersion);
    // The first difference decides: for "2.0.1" against "2.0" the third pair is 1 and 0, giving 1.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

bool CompareVersion::IsHigher(std::string_view version, std::string_view compareVersion) {
    return Compare(version, compareVersion) > 0;
}
bool CompareVersion::IsLower(std::string_view version, std::string_view compareVersion) {
    return Compare(version, compareVersion) < 0;
}
bool CompareVersion::IsEqual(std::string_view version, std::string_view compareVersion) {
    return Compare(version, compareVersion) == 0;
}
bool CompareVersion::IsHigherOrEqual(std::string_view version, std::string_view compareVersion) {
    return Compare(version, compareVersion) >= 0;
}
bool CompareVersion::IsLowerOrEqual(std::string_view version, std::string_view compareVersion) {
    return Compare(version, compareVersion) <= 0;
}

} // namespace Kelvo
