/*
 * Checks how command-line arguments become Options: values that must arrive, lines that must be
 * refused with a message, and game switches whose text converts but whose value is out of range.
 * The command-line cases go through Parse, while the range cases work on a Game record directly.
 * In both, an empty string means no problem.
 */
#include "app/Options.h"
#include "platform/reflect/FieldText.h"
#include "puzzle/Game.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kelvo;

namespace {
Options Parse(std::vector<const char*> args, std::string& error) {
    // Element 0 of argv is the program name, so the arguments under test start at index 1.
    args.insert(args.begin(), "pipeflow");
    return ParseOptions(static_cast<int>(args.size()), args.data(), error);
}
} // namespace

TEST(Options, ParsesTheTestersRun) {
    std::string error;
    const Options o =
        Parse({"--headless", "--autoplay", "40", "--data-dir", "/tmp/d", "--set", "isAutoLevel=true", "--set",
               "levelDifficultyVer=6", "--setting", "time.url=http://x"},
              error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.autoplay, 40);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    ASSERT_EQ(o.set.size(), 2u);
    // A repeated option adds to the list in command-line order, so index 1 holds the second --set.
    EXPECT_EQ(o.set[1], (std::pair<std::string, std::string>{"levelDifficultyVer", "6"}));
    EXPECT_EQ(o.settings[0].first, "time.url");

    const Options ab = Parse({"--ab", "20210727=3", "--ab", "20210705=0", "--print-switches"}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ab.ab, (std::vector<std::pair<int, int>>{{20210727, 3}, {20210705, 0}}));
    EXPECT_TRUE(ab.printSwitches);
}

TEST(Options, RejectsBadCommandLinesWithAReason) {
    // Covers a missing value, a value of the wrong form and a number out of range: 2147483647 fits
    // a 32-bit int and is still refused as a level. A failure prints just the option name, so
    // cases sharing an option look alike in the output.
    const std::vector<std::vector<const char*>> bad = {
        {"--level"},
        {"--level", "0"},
        {"--level", "x"},
        {"--level", "2147483647"},
        {"--set", "novalue"},
        {"--set", "=1"},
        {"--bogus"},
        {"--ab", "20210727"},
        {"--ab", "20210727=two"},
        {"--ab", "=1"},
    };
    for (const auto& args : bad) {
        std::string error;
        Parse(args, error);
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(Options, GameSwitchesOutsideTheirRangeAreRefused) {
    const std::pair<const char*, const char*> refused[] = {
        {"waterSpeed", "0"},
        {"waterSpeed", "-1"},
        {"waterSpeed", "nan"},
        {"waterSpeed", "inf"},
        {"fixedPipeVer", "-2147483648"},
        {"hintVer", "0"},
        {"levelDifficultyVer", "-3"},
        {"levelIntro", "9"},
        {"timeDelayFullAds", "-1"},
    };
    for (const auto& [name, value] : refused) {
        Game probe;
        // The conversion must succeed first, even for "nan" or "-1"; refusing the value is the job
        // of the separate range check. A new Game for each pair keeps one bad value from affecting
        // the next.
        ASSERT_EQ(Platform::SetFieldFromText(probe, name, value), "") << name << "=" << value;
        EXPECT_NE(probe.FieldRangeProblem(name), "") << name << "=" << value;
    }
    Game probe;
    ASSERT_EQ(Platform::SetFieldFromText(probe, "waterSpeed", "3"), "");
    EXPECT_EQ(probe.FieldRangeProblem("waterSpeed"), "");
}

TEST(Options, ParsesTheWindowSizeAndTheScreenshotRun) {
    std::string error;
    const Options o =
        Parse({"--window", "540x960", "--screenshot", "/tmp/s.bmp", "--screenshot-frames", "30"}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    EXPECT_EQ(o.screenshot, "/tmp/s.bmp");
    EXPECT_EQ(o.screenshotFrames, 30);
    // "20x20" is well formed, so it is refused for its size; the others are refused for their
    // form.
    for (const char* size : {"540", "x960", "540x", "20x20", "axb"}) {
        std::string e;
        Parse({"--window", size}, e);
        EXPECT_FALSE(e.empty()) << size;
    }
    std::string e;
    Parse({"--screenshot-frames", "0"}, e);
    EXPECT_FALSE(e.empty());
}
