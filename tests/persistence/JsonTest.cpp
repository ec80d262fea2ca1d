/*
 * Pins the exact JSON text of the player record and of sample types, then checks which texts are
 * read back and which are refused. Tests go through ToJson and FromJson and mostly compare whole
 * strings, so that key order and number form count too. The last two cover the message list in
 * SaveLog, which is static and carries over from one test to the next.
 */
#include "TestSupport.h"
#include "persistence/JsonDotNetModule.h"
#include "persistence/PlayerSecret.h"
#include "persistence/SaveLog.h"

#include <algorithm>

namespace Kelvo {
namespace {

constexpr std::string_view kNewPlayer =
    R"({"lastVersion":null,"lastPlayTime":null,"gold":0,"level":1,"levelTracking":1,"levelFirstTime":0,)"
    R"("listLevelShowHint":[],"isClickedRate":false,"isSoundOn":false,"isVibrateOn":false})";

class Json : public testing::Test {
protected:
    JsonDotNetModule json;
};

TEST_F(Json, NewPlayerRecordText) {
    EXPECT_EQ(json.ToJson(PlayerSecret{}), kNewPlayer);
}

TEST_F(Json, FullRecordRoundTrips) {
    const std::string text =
        R"({"lastVersion":"1.4.0","lastPlayTime":"02/29/2024 13:05:09","gold":-3,"level":61,"levelTracking":60,)"
        R"("levelFirstTime":60,"listLevelShowHint":[20,40,60],"isClickedRate":true,"isSoundOn":true,"isVibrateOn":true})";
    const auto record = json.FromJson<PlayerSecret>(text);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->lastPlayTime, "02/29/2024 13:05:09");
    EXPECT_EQ(record->listLevelShowHint, (std::vector<int>{20, 40, 60}));
    EXPECT_EQ(json.ToJson(*record), text);
}

// Key names match by case, so "Level":9 does not touch the 7. Null is accepted for the hint list
// because that field is optional, while "level":null is refused in the next test.
TEST_F(Json, ReadsSubsetsIgnoresUnknownKeysAndTakesNulls) {
    const auto record = json.FromJson<PlayerSecret>(
        R"({"isSoundOn":true,"unknown":{"deep":[1,{"x":null}]},"level":7,"listLevelShowHint":null,"Level":9})");
    ASSERT_TRUE(record);
    EXPECT_EQ(
        json.ToJson(*record),
        R"({"lastVersion":null,"lastPlayTime":null,"gold":0,"level":7,"levelTracking":1,"levelFirstTime":0,)"
        R"("listLevelShowHint":null,"isClickedRate":false,"isSoundOn":true,"isVibrateOn":false})");
    EXPECT_EQ(json.ToJson(*json.FromJson<PlayerSecret>("{}")), kNewPlayer);
}

// A single field of the wrong kind voids the whole record here; 4294967296 fails because it does
// not fit an int.
TEST_F(Json, TextThatMakesNoRecordIsNull) {
    Testing::LogCapture log;
    // The brackets balance, so depth alone rules this text out as JSON, and reading it must not
    // exhaust the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string cases[] = {
        "",
        "null",
        "{",
        R"({"level":1,})",
        "{} trailing",
        "[]",
        "42",
        R"("text")",
        R"({"level":"7"})",
        R"({"level":1.5})",
        R"({"level":null})",
        R"({"level":4294967296})",
        R"({"isSoundOn":1})",
        R"({"lastVersion":3})",
        R"({"listLevelShowHint":[1,"two"]})",
        R"({"listLevelShowHint":{}})",
        "{\"lastVersion\":\"\xff\"}",
        std::string(100000, '['),
        deep,
    };
    for (const auto& text : cases)
        EXPECT_EQ(json.FromJson<PlayerSecret>(text), std::nullopt) << text.substr(0, 40);
    EXPECT_TRUE(log.Contains(Platform::LogType::Warning, "level"));
}

TEST_F(Json, NestingIsReadUpToSixtyFourLevels) {
    // The record's own braces are the first level: 63 arrays inside reach the limit of 64 and are
    // read, 64 arrays pass it. Brackets inside a string, as in the last check, do not count.
    const auto withJunk = [](int depth) {
        return R"({"junk":)" + std::string(depth, '[') + std::string(depth, ']') + R"(,"gold":5})";
    };
    const auto record = json.FromJson<PlayerSecret>(withJunk(63));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->gold, 5);
    Testing::LogCapture log;
    EXPECT_EQ(json.FromJson<PlayerSecret>(withJunk(64)), std::nullopt);
    EXPECT_EQ(
        json.FromJson<PlayerSecret>(R"({"junk":"[[[[)" + std::string(100, '[') + R"(","gold":5})")->gold, 5);
}

// Enumerations are written as their numbers, so Dark becomes 3 and not its position 1.
enum class Shade { Light = 0, Dark = 3 };

struct Part {
    int id = 0;
    std::string name;
    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(Part, id), KELVO_FIELD(Part, name));
    }
};

// The float 0.1 must not come out with the extra digits of its double value, and the default count
// is the largest 64-bit number, which fits no signed type of that width. The elements of
// vector<bool> are proxies rather than real bool references.
struct Sample {
    float ratio = 0.1f;
    double big = 1e300;
    Shade shade = Shade::Dark;
    std::optional<int> maybe;
    unsigned long long count = 18446744073709551615ull;
    Part part;
    std::vector<Part> parts = {{1, "a"}, {2, "b"}};
    std::vector<bool> flags = {true, false};
    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(Sample, ratio), KELVO_FIELD(Sample, big),
                                   KELVO_FIELD(Sample, shade), KELVO_FIELD(Sample, maybe),
                                   KELVO_FIELD(Sample, count), KELVO_FIELD(Sample, part),
                                   KELVO_FIELD(Sample, parts), KELVO_FIELD(Sample, flags));
    }
};

TEST_F(Json, EveryFieldKindHasAStableForm) {
    const std::string text =
        R"({"ratio":0.1,"big":1e+300,"shade":3,"maybe":null,"count":18446744073709551615,"part":{"id":0,"name":""},)"
        R"("parts":[{"id":1,"name":"a"},{"id":2,"name":"b"}],"flags":[true,false]})";
    EXPECT_EQ(json.ToJson(Sample{}), text);

    // Absent keys keep their defaults, as big and count do, and so does name inside part. The
    // empty parts array replaces the two default parts instead of adding to them.
    const auto read = json.FromJson<Sample>(
        R"({"ratio":2.5,"shade":0,"maybe":4,"part":{"id":9,"extra":1},"parts":[],"flags":[false]})");
    ASSERT_TRUE(read);
    EXPECT_EQ(
        json.ToJson(*read),
        R"({"ratio":2.5,"big":1e+300,"shade":0,"maybe":4,"count":18446744073709551615,"part":{"id":9,"name":""},)"
        R"("parts":[],"flags":[false]})");
    Testing::LogCapture log;
    // 1e39 is a valid double but exceeds the float range of about 3.4e38.
    EXPECT_EQ(json.FromJson<Sample>(R"({"ratio":1e39})"), std::nullopt);
    EXPECT_EQ(json.FromJson<Sample>(R"({"count":-1})"), std::nullopt);
}

TEST_F(Json, InvalidUtf8IsWrittenWithReplacementCharacters) {
    // The byte ff never occurs in valid UTF-8. Writing replaces it with U+FFFD, the bytes ef bf
    // bd, whereas reading a text with such a byte fails.
    Part part{1, "ok\xff"};
    EXPECT_EQ(json.ToJson(part), "{\"id\":1,\"name\":\"ok\xef\xbf\xbd\"}");
}

TEST_F(Json, LogsCarryTheirTypeAsANumber) {
    using Platform::LogType;
    const std::pair<LogType, int> cases[] = {
        {LogType::Error, 0}, {LogType::Assert, 1},    {LogType::Warning, 2},
        {LogType::Log, 3},   {LogType::Exception, 4},
    };
    // Earlier tests may have left messages, so the expected size is relative to this one and stops
    // growing at kMaxLogs.
    const std::size_t before = SaveLog::GetLog().size();
    for (const auto& [type, number] : cases) {
        SaveLog::AddLog({"message", "at Frame", type, "now"});
        EXPECT_EQ(json.ToJson(SaveLog::GetLog().back()),
                  R"({"condition":"message","stackTrace":"at Frame","type":)" + std::to_string(number) +
                      R"(,"dateTime":"now"})");
    }
    EXPECT_EQ(SaveLog::GetLog().size(), std::min(before + std::size(cases), SaveLog::kMaxLogs));
    EXPECT_FALSE(SaveLog::CurrentDateTimeText().empty());
}

TEST_F(Json, TheLogKeepsOnlyTheMostRecentMessages) {
    for (std::size_t i = 0; i < SaveLog::kMaxLogs + 10; ++i)
        SaveLog::AddLog({"message " + std::to_string(i), "", Platform::LogType::Log, "now"});
    ASSERT_EQ(SaveLog::GetLog().size(), SaveLog::kMaxLogs);
    // The messages run from 0 to kMaxLogs + 9, ten too many, so 0 to 9 have been pushed out and 10
    // is the oldest left.
    EXPECT_EQ(SaveLog::GetLog().front().condition, "message 10");
    EXPECT_EQ(SaveLog::GetLog().back().condition, "message " + std::to_string(SaveLog::kMaxLogs + 9));
}

} // namespace
} // namespace Kelvo
