#pragma once
// Dotted version numbers (major.minor[.build[.revision]]) compared component by component as
// numbers, so "1.10" is higher than "1.9". A missing component counts as 0 ("1.2" equals "1.2.0").
// A text that is not such a version throws std::invalid_argument naming it.
#include <string_view>

namespace Kelvo {

class CompareVersion {
public:
    static bool IsHigher(std::string_view version, std::string_view compareVersion);
    static bool IsLower(std::string_view version, std::string_view compareVersion);
    static bool IsEqual(std::string_view version, std::string_view compareVersion);
    static bool IsHigherOrEqual(std::string_view version, std::string_view compareVersion);
    static bool IsLowerOrEqual(std::string_view version, std::string_view compareVersion);

    // Negative, zero or positive as version is lower than, equal to or higher than compareVersion.
    static int Compare(std::string_view version, std::string_view compareVersion);
};

} // namespace Kelvo
