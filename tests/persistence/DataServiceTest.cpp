// Behaviour both stores share, run against each.
#include "TestSupport.h"
#include "persistence/JsonDotNetModule.h"
#include "persistence/PlayerPrefsModule.h"
#include "persistence/PlayerSecret.h"
#include "persistence/SecurePlayerPrefsModule.h"
#include "platform/storage/PlayerPrefs.h"

#include <functional>
#include <memory>

namespace Kelvo {
namespace {
using Platform::PlayerPrefs;

// Pairs a display name with a factory, so one suite can build either store behind the shared
// interface. The name ends up as the suffix of each generated test name, so it may hold only
// letters, digits and underscores.
struct ModuleKind {
    const char* name;
    std::function<std::unique_ptr<IDataService>(IJsonService&)> make;
};

const ModuleKind kKinds[] = {
    {"Plain", [](IJsonService& json) { return std::make_unique<PlayerPrefsModule>(json); }},
    {"Secure", [](IJsonService& json) { return std::make_unique<SecurePlayerPrefsModule>(json); }},
};

class DataService : public testing::TestWithParam<ModuleKind> {
protected:
    // The static store is opened on this test's own folder before the module is made, so entries
    // left by another test can't be picked up.
    void SetUp() override {
        PlayerPrefs::Open(m_Dir.Path());
        m_Service = GetParam().make(m_Json);
    }
    void TearDown() override { PlayerPrefs::Close(); }

    IDataService& Service() { return *m_Service; }
    // Opens the same folder again and swaps in a new module, so later reads can't be answered from
    // fields of the old one.
    void Reopen() {
        PlayerPrefs::Open(m_Dir.Path());
        m_Service = GetParam().make(m_Json);
    }

private:
    Testing::TempDir m_Dir;
    JsonDotNetModule m_Json;
    // Declared after m_Json because the factory receives that object by reference; members are
    // destroyed in reverse order, so the module goes first.
    std::unique_ptr<IDataService> m_Service;
};

TEST_P(DataService, BoolIsAnIntWhereMinusOneMeansUnset) {
    struct Case {
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    };
    // Row order matters: the two rows with nothing stored come first, because no row removes
    // "flag" once it has been set. A stored 5 reads as true, while a stored -1 gives the default,
    // just like a missing key.
    const Case cases[] = {
        {std::nullopt, true, true}, {std::nullopt, false, false},
        {0, true, false},           {1, false, true},
        {5, false, true},           {-1, true, true},
        {-1, false, false},
    };
    for (const auto& c : cases) {
        if (c.stored)
            Service().SetInt("flag", *c.stored);
        EXPECT_EQ(Service().GetBool("flag", c.defaultValue), c.expected) << c.stored.value_or(-99);
    }
    // SetBool has to write exactly 1 or 0. Were false written as -1, it would read back as unset
    // and follow the caller's default.
    Service().SetBool("flag", true);
    EXPECT_EQ(Service().GetInt("flag", -1), 1);
    Service().SetBool("flag", false);
    EXPECT_EQ(Service().GetInt("flag", -1), 0);
}

TEST_P(DataService, ObjectsSurviveSaveAndReopen) {
    PlayerSecret record;
    record.level = 42;
    record.lastVersion = "1.2.3";
    record.listLevelShowHint = std::vector<int>{20, 40};
    EXPECT_FALSE(Service().HasKey("PlayerData"));
    Service().SetObject("PlayerData", record);
    Service().SetFloat("ratio", 0.25f);
    Service().SetString("name", "Ada");
    EXPECT_TRUE(Service().HasKey("PlayerData"));
    Service().Save();
    Reopen();

    const auto loaded = Service().GetObject("PlayerData", PlayerSecret{});
    JsonDotNetModule json;
    // Comparing the JSON of both records covers every written field in one step, including the
    // null lastPlayTime.
    EXPECT_EQ(json.ToJson(loaded), json.ToJson(record));
    EXPECT_EQ(Service().GetFloat("ratio", 0.0f), 0.25f);
    EXPECT_EQ(Service().GetString("name", ""), "Ada");
}

TEST_P(DataService, MissingOrUnreadableObjectGivesTheDefault) {
    PlayerSecret fallback;
    // A new record has level 1, so 7 proves that the caller's fallback came back and not a fresh
    // record.
    fallback.level = 7;
    EXPECT_EQ(Service().GetObject("PlayerData", fallback).level, 7);
    Testing::LogCapture log;
    // The texts fail at different stages: nothing to parse, no JSON, valid JSON of the wrong
    // shape, and an object with text where a number belongs.
    for (const char* text : {"", "not json", "[1,2]", "{\"level\":\"high\"}"}) {
        Service().SetString("PlayerData", text);
        EXPECT_EQ(Service().GetObject("PlayerData", fallback).level, 7) << text;
    }
    EXPECT_EQ(Service().GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(Service().GetInt("missing", 3), 3);
    EXPECT_EQ(Service().GetFloat("missing", 1.5f), 1.5f);
}

TEST_P(DataService, LoadNeverCallsBack) {
    bool called = false;
    // Callers can't use this callback as a signal that the data is ready.
    Service().Load([&] { called = true; });
    EXPECT_FALSE(called);
}

INSTANTIATE_TEST_SUITE_P(Modules, DataService, testing::ValuesIn(kKinds),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace Kelvo
