// A tester's run over the first shipped levels wins every one, for stored and for generated levels of
// a difficulty version other than the default. The full 300-level runs are made by hand on the
// release build.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// One parameter set: name becomes the test's suffix, so it may hold only letters, digits and
// underscores; switches go into the command unquoted, and levels is both the number asked for and
// the number of wins expected.
struct Run {
    const char* name;
    const char* switches;
    int levels;
};

// GoogleTest finds this by its name and argument type and prints the switches in place of raw
// bytes.
void PrintTo(const Run& run, std::ostream* out) {
    *out << run.switches;
}

class ShippedLevelsAutoplay : public ::testing::TestWithParam<Run> {};

TEST_P(ShippedLevelsAutoplay, WinsEveryLevel) {
    const fs::path game = PIPEFLOW_BINARY_DIR "/pipeflow";
    if (!fs::exists(game))
        GTEST_SKIP() << "pipeflow is not built";
    // mkdtemp overwrites the six X characters in this string, giving each run its own data
    // directory, so no saved progress carries over.
    std::string data = (fs::temp_directory_path() / "pipeflow-autoplay-XXXXXX").string();
    ASSERT_NE(mkdtemp(data.data()), nullptr);
    const std::string command = game.string() + " --headless --autoplay " +
                                std::to_string(GetParam().levels) + " --data-dir " + data + " " +
                                GetParam().switches + " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out))
        text += buffer;
    // pclose waits for the game to end, so the directory is removed only after its last use.
    const int status = pclose(out);
    fs::remove_all(data);

    std::istringstream lines(text);
    std::string line, last;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        // The false argument turns off exceptions, so a line that is not JSON fails the assertion
        // below with its text.
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(entry.is_discarded()) << line;
        if (!entry.contains("summary")) {
            EXPECT_EQ(entry.value("result", ""), "win") << line;
        }
        last = line;
    }
    // The last non-empty line must be the summary. With no output at all, last is empty, parsing
    // gives a discarded value and the assertion fails.
    const auto summary = nlohmann::json::parse(last, nullptr, false);
    ASSERT_TRUE(summary.is_object() && summary.contains("won")) << text;
    EXPECT_EQ(summary["won"].get<int>(), GetParam().levels) << text;
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    FirstLevels, ShippedLevelsAutoplay,
    ::testing::Values(Run{"GeneratedDifficulty4", "--set levelDifficultyVer=4 --set isAutoLevel=true", 40},
                      Run{"StoredDifficulty6", "--set levelDifficultyVer=6", 40}),
    [](const ::testing::TestParamInfo<Run>& run) { return std::string(run.param.name); });

} // namespace
