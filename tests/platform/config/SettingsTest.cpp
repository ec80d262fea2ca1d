// Deployment settings read as lengths of time: a bad value falls back to the code's default.
#include "platform/config/Settings.h"

#include <gtest/gtest.h>

using namespace Kelvo::Platform;

TEST(Settings, SecondsAreFiniteAndNotNegativeElseTheDefault) {
    const struct {
        const char* text;
        double expected;
    } cases[]{{"2.5", 2.5}, {"0", 0.0}, {"-1", 7.0}, {"nan", 7.0}, {"inf", 7.0}, {"3s", 7.0}, {"", 7.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings::Override("test.seconds", c.text);
        EXPECT_EQ(Settings::GetSeconds("test.seconds", 7.0), c.expected);
    }
    Settings::ClearOverrides();
    EXPECT_EQ(Settings::GetSeconds("test.seconds", 7.0), 7.0);
}
