/*
 * Tests the level loader from the inside out. Design text is parsed in memory first, then a level
 * list whose designs come from a resolver supplied by the test, and last real files below a
 * scratch resources root. Problems are collected as strings of the form file, field, problem, and
 * the tests compare that text. A malformed design is refused as a whole, while a level list keeps
 * its good entries and leaves out the bad ones.
 */
#include "LevelDesignTestSupport.h"

#include "persistence/JsonFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "puzzle/LevelLoader.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <unistd.h>

namespace Kelvo {
namespace {

using LevelLoader::Errors;
using ::testing::HasSubstr;

// The parser is given text, so in these tests the path serves as the start of the messages and no
// such file is opened.
const char* const kFile = "levels/Bad.json";

// The smallest useful board: a source at (0, 0) beside a finish at (1, 0). Each call builds a new
// tree, so a case can change one thing without affecting the next. One coordinate is written as
// 1.0 to show that a whole number with a decimal point is accepted.
JsonTree ValidDesign() {
    return JsonTree::parse(R"({
        "name": "Bad", "id": {"ChapterNum": 1, "LevelNum": 2}, "Cols": 2, "Rows": 1,
        "LevelGrid": [
            {"Position": [0, 0, 0], "Rotation": [0, 90, 0], "ShapeType": 2, "LinkType": 1},
            {"Position": [1.0, 0, 0], "Rotation": [0, 0, 0], "ShapeType": 1, "LinkType": 2}
        ],
        "LevelFeatures": {"GameMode": 1, "StepsNum": 4, "WaterNum": 0}
    })");
}

std::string AllOf(const Errors& errors) {
    std::string all;
    for (const auto& e : errors)
        all += e + "\n";
    return all;
}

TEST(LevelDesignLoader, ReadsAValidDesignAndWritesItBackStably) {
    Errors errors;
    const auto design = LevelLoader::ParseLevelDesign(ValidDesign().dump(), kFile, errors);
    ASSERT_TRUE(design) << AllOf(errors);
    EXPECT_EQ(design->LevelGrid[1].Position.x, 1.0f);
    EXPECT_EQ(design->LevelGrid[0].LinkType, LinkTypeEnum::In);
    EXPECT_EQ(design->LevelFeatures.GameMode, GameModesEnum::LimitedSteps);

    const std::string text = LevelLoader::WriteLevelDesign(*design);
    // A cell is written on one line, and vector numbers get a decimal point even when they were
    // read as integers: the rotation 0 comes back as 0.0. The enums stay plain integers.
    EXPECT_THAT(
        text,
        HasSubstr(
            R"({"Position": [1.0, 0.0, 0.0], "Rotation": [0.0, 0.0, 0.0], "ShapeType": 1, "LinkType": 2})"));
    const auto again = LevelLoader::ParseLevelDesign(text, kFile, errors);
    ASSERT_TRUE(again) << AllOf(errors);
    // Writing, reading and writing again gives the same text, so saving an unchanged design causes
    // no differences in its file.
    EXPECT_EQ(LevelLoader::WriteLevelDesign(*again), text);
}

TEST(LevelDesignLoader, CellVectorsAreArraysInTheSharedJsonMapping) {
    ScriptableObjStruct cell;
    cell.Position = {2.0f, 0.0f, 3.0f};
    cell.Rotation = {0.0f, 270.0f, 0.0f};
    // Also pins the key order and shows that enums left at their defaults are written as 0.
    EXPECT_EQ(JsonFields::ToTree(cell).dump(),
              R"({"Position":[2.0,0.0,3.0],"Rotation":[0.0,270.0,0.0],"ShapeType":0,"LinkType":0})");
    ScriptableObjStruct read;
    std::string error;
    // ShapeType and LinkType are absent here and the shared mapping accepts that. The design
    // parser is stricter: one of the cases below expects a missing LinkType to be refused.
    ASSERT_TRUE(
        JsonFields::FromTree(JsonTree::parse(R"({"Position":[1,0,4],"Rotation":[0,90,0]})"), read, error));
    // The board place is made of x and z, so [1, 0, 4] becomes (1, 4), and the y value plays no
    // part.
    EXPECT_EQ(read.BoardId(), (Platform::Vector2Int{1, 4}));
    // The value has the right type but the wrong length, which is why the message says that it
    // found an array.
    EXPECT_FALSE(JsonFields::FromTree(JsonTree::parse(R"({"Position":[1,0]})"), read, error));
    EXPECT_EQ(error, "Position: expected an array of 3 numbers, found array");
}

TEST(LevelDesignLoader, EveryMalformedDesignIsRefusedNamingFileFieldAndProblem) {
    using Edit = std::function<void(JsonTree&)>;
    // Each case makes one change to the valid design and names the field and the start of the
    // problem text it expects. A null edit stands for text that is not JSON.
    const struct {
        const char* what;
        Edit edit;
        const char* field;
        const char* problem;
    } cases[] = {
        {"not JSON", nullptr, "(root)", "not valid JSON"},
        {"no object", [](JsonTree& d) { d = JsonTree::array(); }, "(root)", "expected an object"},
        {"missing Cols", [](JsonTree& d) { d.erase("Cols"); }, "Cols", "missing"},
        {"Cols as text", [](JsonTree& d) { d["Cols"] = "2"; }, "Cols",
         "expected an integer, found string \"2\""},
        {"Rows 0", [](JsonTree& d) { d["Rows"] = 0; }, "Rows", "must be at least 1"},
        {"name as number", [](JsonTree& d) { d["name"] = 3; }, "name", "expected a string"},
        {"grid no array", [](JsonTree& d) { d["LevelGrid"] = JsonTree::object(); }, "LevelGrid",
         "expected an array"},
        {"unknown shape", [](JsonTree& d) { d["LevelGrid"][0]["ShapeType"] = 12; }, "LevelGrid[0].ShapeType",
         "12 is not a ShapeTypeEnum value"},
        {"unknown link", [](JsonTree& d) { d["LevelGrid"][1]["LinkType"] = 5; }, "LevelGrid[1].LinkType",
         "5 is not a LinkTypeEnum value"},
        {"unknown mode", [](JsonTree& d) { d["LevelFeatures"]["GameMode"] = 3; }, "LevelFeatures.GameMode",
         "3 is not a GameModesEnum value"},
        {"missing link", [](JsonTree& d) { d["LevelGrid"][1].erase("LinkType"); }, "LevelGrid[1].LinkType",
         "missing"},
        {"fractional position", [](JsonTree& d) { d["LevelGrid"][1]["Position"][0] = 1.5; },
         "LevelGrid[1].Position[0]", "1.5 is not a whole number"},
        {"lifted position", [](JsonTree& d) { d["LevelGrid"][1]["Position"][1] = 1; },
         "LevelGrid[1].Position[1]", "must be 0"},
        {"short position",
         [](JsonTree& d) {
             // An array with one number too few, so the length is at fault and not the type.
             d["LevelGrid"][1]["Position"] = {1, 0};
         },
         "LevelGrid[1].Position", "expected an array of 3 numbers"},
        {"position as text", [](JsonTree& d) { d["LevelGrid"][1]["Position"][2] = "0"; },
         "LevelGrid[1].Position[2]", "expected a number"},
        {"outside the board",
         [](JsonTree& d) {
             // With two columns x runs from 0 to 1, so 2 is the first value outside. The message
             // shows x and z, the board coordinates.
             d["LevelGrid"][1]["Position"] = {2, 0, 0};
         },
         "LevelGrid[1].Position", "(2, 0) lies outside the 2 x 1 board"},
        {"far away",
         [](JsonTree& d) {
             // 1e30 is a whole number, so it gets past that test, but it does not fit an int. The
             // range has to be judged on the floating-point value, as converting it first would be
             // undefined behaviour.
             d["LevelGrid"][1]["Position"] = {1e30, 0, 0};
         },
         "LevelGrid[1].Position", "(1e+30, 0) lies outside the 2 x 1 board"},
        {"spun", [](JsonTree& d) { d["LevelGrid"][1]["Rotation"][1] = 9e9; }, "LevelGrid[1].Rotation[1]",
         "9e+09 lies outside +-36000"},
        {"same cell twice",
         [](JsonTree& d) {
             // On the board and valid by itself; the clash with the first cell is the problem. The
             // message names the cell that came first.
             d["LevelGrid"][1]["Position"] = {0, 0, 0};
         },
         "LevelGrid[1].Position", "(0, 0) is already used by LevelGrid[0]"},
        {"odd turn", [](JsonTree& d) { d["LevelGrid"][0]["Rotation"][1] = 45; }, "LevelGrid[0].Rotation[1]",
         "45 is not a multiple of 90"},
        {"tilted", [](JsonTree& d) { d["LevelGrid"][0]["Rotation"][0] = 90; }, "LevelGrid[0].Rotation[0]",
         "only the turn about y may be non-zero"},
        {"background pipe", [](JsonTree& d) { d["LevelGrid"][1]["ShapeType"] = 99; },
         "LevelGrid[1].ShapeType", "99 (LongStraight) is only for background pipes"},
        {"empty source", [](JsonTree& d) { d["LevelGrid"][0]["ShapeType"] = 0; }, "LevelGrid[0].LinkType",
         "an empty cell cannot be the source or the finish"},
        {"negative steps", [](JsonTree& d) { d["LevelFeatures"]["StepsNum"] = -1; }, "LevelFeatures.StepsNum",
         "must not be negative"},
    };
    for (const auto& c : cases) {
        // A lone brace is cut-off JSON. The case without an edit keeps this text and the others
        // replace it.
        std::string text = "{";
        if (c.edit) {
            JsonTree design = ValidDesign();
            c.edit(design);
            text = design.dump();
        }
        // New for each case, so a message left over from an earlier case cannot satisfy this one.
        Errors errors;
        EXPECT_FALSE(LevelLoader::ParseLevelDesign(text, kFile, errors)) << c.what;
        // A full example is "levels/Bad.json: Rows: must be at least 1". A substring is enough, so
        // the message may go on and further problems may stand beside it.
        EXPECT_THAT(AllOf(errors), HasSubstr(std::string(kFile) + ": " + c.field + ": " + c.problem))
            << c.what;
    }
}

TEST(LevelDesignLoader, ListEntriesWithProblemsAreLeftOutAndNamed) {
    const std::map<std::string, std::shared_ptr<const LevelScriptableObject>> designs = {
        {"A", Testing::PipeDesign("A", 3)}, {"B", Testing::PipeDesign("B", 4)}};
    // Takes the place of the file loader. For an unknown name it adds its own error and returns
    // null, and the list parser then adds a second error for the entry.
    const auto resolve = [&](const std::string& name,
                             Errors& errors) -> std::shared_ptr<const LevelScriptableObject> {
        const auto it = designs.find(name);
        if (it == designs.end()) {
            errors.push_back("levels/" + name + ".json: file not found");
            return nullptr;
        }
        return it->second;
    };
    // Entry 0 is valid and entries 1 to 6 have one fault each: an unknown design, a negative
    // minMove, no rotation variants, a rotation of two numbers, text for a boolean, and no
    // levelData. The single range in the table sets no pipe limits, although it is the last one.
    const char* list = R"({
        "listLevelConfig": [
            {"levelData": "A", "minMove": 3, "gridSolutionCount": 3, "gridMoveCount": 2,
             "listRotateConfig": [{"rotation": [0, 0, 0], "isRotate": false}]},
            {"levelData": "Missing", "minMove": 1, "gridSolutionCount": 1, "gridMoveCount": 1,
             "listRotateConfig": [{"rotation": [0, 0, 0], "isRotate": false}]},
            {"levelData": "B", "minMove": -1, "gridSolutionCount": 1, "gridMoveCount": 1,
             "listRotateConfig": [{"rotation": [0, 0, 0], "isRotate": false}]},
            {"levelData": "B", "minMove": 1, "gridSolutionCount": 1, "gridMoveCount": 1, "listRotateConfig": []},
            {"levelData": "B", "minMove": 1, "gridSolutionCount": 1, "gridMoveCount": 1,
             "listRotateConfig": [{"rotation": [0, 90], "isRotate": true}]},
            {"levelData": "B", "minMove": 2, "gridSolutionCount": 4, "gridMoveCount": 1,
             "listRotateConfig": [{"rotation": [0, 90, 0], "isRotate": "yes"}]},
            {"minMove": 2, "gridSolutionCount": 4, "gridMoveCount": 1,
             "listRotateConfig": [{"rotation": [0, 90, 0], "isRotate": true}]}
        ],
        "listLevelDesignTotalPipeConfig": [
            {"isShuffleLevel": false, "listInfo": [
                {"levelStart": 1, "minPipe": 0, "maxPipe": 0, "divideConstraint": 0,
                 "divideConstraintMinPipe": 0, "divideConstraintMaxPipe": 0}]}
        ]
    })";
    const std::string file = "config/ListLevelConfig.json";
    Errors errors;
    const auto parsed = LevelLoader::ParseListLevelConfig(list, file, resolve, errors);
    // Problems in entries do not make the parse fail. The list comes back with what could be used,
    // here the first entry.
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->listLevelConfig.size(), 1u);
    EXPECT_EQ(Testing::NameOf(parsed->listLevelConfig[0]), "A");
    const std::string all = AllOf(errors);
    for (const char* expected : {
             "levels/Missing.json: file not found",
             "config/ListLevelConfig.json: listLevelConfig[1].levelData: the design \"Missing\" did not load",
             "config/ListLevelConfig.json: listLevelConfig[2].minMove: must not be negative",
             "config/ListLevelConfig.json: listLevelConfig[3].listRotateConfig: needs at least one rotation "
             "variant",
             "config/ListLevelConfig.json: listLevelConfig[4].listRotateConfig[0].rotation: expected an "
             "array of 3",
             "config/ListLevelConfig.json: listLevelConfig[5].listRotateConfig[0].isRotate: expected true or "
             "false",
             "config/ListLevelConfig.json: listLevelConfig[6].levelData: missing",
             "config/ListLevelConfig.json: listLevelDesignTotalPipeConfig[0].listInfo[0]: a range without "
             "pipe "
             "limits cannot be the last one",
         })
        EXPECT_THAT(all, HasSubstr(expected));
    // One error from the resolver, one for each of the six bad entries and one for the range make
    // 8. The exact count shows that a fault does not set off follow-up messages.
    EXPECT_EQ(errors.size(), 8u) << all;
}

// A resources root of its own, with files written by the test.
class LevelFiles : public Testing::LevelSwitchesTest {
protected:
    LevelFiles() : m_OldRoot(Platform::Resources::Root()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id go into the folder name, so tests running in parallel
        // processes do not share a folder.
        m_Root = std::filesystem::temp_directory_path() /
                 ("pipeflow-levels-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // Clears what an earlier run may have left under the same name. The folder is not created
        // here: the first Write does that, so a test can also start with no files at all.
        std::filesystem::remove_all(m_Root);
        Platform::Resources::SetRoot(m_Root.string());
        // The tests provoke load problems on purpose, and the empty sink keeps their log lines out
        // of the test output. The destructor puts the normal sink back.
        Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
    }
    ~LevelFiles() override {
        Platform::Debug::ResetSink();
        Platform::Resources::SetRoot(m_OldRoot);
        std::filesystem::remove_all(m_Root);
    }
    void Write(const std::string& path, const std::string& text) {
        // Opening an output stream does not create folders, so they have to exist first.
        std::filesystem::create_directories((m_Root / path).parent_path());
        std::ofstream(m_Root / path) << text;
    }
    // Messages about files loaded from disk carry the path including the root, so expectations
    // need it too.
    std::string Full(const std::string& path) const { return (m_Root / path).string(); }

private:
    std::string m_OldRoot;
    std::filesystem::path m_Root;
};

TEST_F(LevelFiles, TheListLoadsItsDesignsOnceAndReportsEachBadFile) {
    JsonTree good = ValidDesign();
    good["name"] = "Good";
    Write("levels/Good.json", good.dump());
    // A valid design whose inner name is not its file name. Designs are looked up by file name, so
    // the two have to agree.
    JsonTree misnamed = ValidDesign();
    misnamed["name"] = "Other";
    Write("levels/Misnamed.json", misnamed.dump());
    JsonTree broken = ValidDesign();
    broken["name"] = "Broken";
    broken["LevelGrid"][0]["ShapeType"] = 42;
    Write("levels/Broken.json", broken.dump());
    // The common end of the entries below. It starts with a comma because it follows the levelData
    // value.
    const std::string entry = R"(, "minMove": 1, "gridSolutionCount": 2, "gridMoveCount": 1,
        "listRotateConfig": [{"rotation": [0, 0, 0], "isRotate": false}]})";
    // Four entries in this order: Good, Misnamed, Broken, and Good again.
    Write("config/ListLevelConfig.json",
          R"({"listLevelConfig": [{"levelData": "Good")" + entry + R"(, {"levelData": "Misnamed")" + entry +
              R"(, {"levelData": "Broken")" + entry + R"(, {"levelData": "Good")" + entry +
              R"(], "listLevelDesignTotalPipeConfig": []})");

    std::vector<std::string> errors;
    const ListLevelConfig& list = LoadListLevelConfig(&errors);
    ASSERT_EQ(list.listLevelConfig.size(), 2u);
    // Both entries hold the same pointer, so the design was loaded once and is shared, not read a
    // second time.
    EXPECT_EQ(list.listLevelConfig[0].levelData, list.listLevelConfig[1].levelData);
    const std::string all = AllOf(errors);
    EXPECT_THAT(all, HasSubstr(Full("levels/Misnamed.json") +
                               ": name: \"Other\" does not match the file name \"Misnamed\""));
    EXPECT_THAT(all, HasSubstr(Full("levels/Broken.json") +
                               ": LevelGrid[0].ShapeType: 42 is not a ShapeTypeEnum value"));
    // The index counts the entries in the file, not those that were kept, so Broken is number 2.
    EXPECT_THAT(all, HasSubstr(Full("config/ListLevelConfig.json") + ": listLevelConfig[2].levelData"));

    std::vector<std::string> again;
    // A second call returns the same object and also hands out the errors of the first load, so a
    // later caller still learns what went wrong.
    EXPECT_EQ(&LoadListLevelConfig(&again), &list);
    EXPECT_EQ(again, errors);
    // Loading the design by name gives the object the list holds.
    EXPECT_EQ(LevelLoader::LoadLevelDesign("Good"), list.listLevelConfig[0].levelData);
}

TEST_F(LevelFiles, MissingFilesAndABadGridTableAreReported) {
    std::vector<std::string> errors;
    // The list comes back by reference, so a missing file shows as an empty list plus an error.
    // The solution loader below returns null instead.
    EXPECT_TRUE(LoadListLevelConfig(&errors).listLevelConfig.empty());
    EXPECT_EQ(LevelLoader::LoadLevelSolution("Nowhere", &errors), nullptr);
    Write("config/GridConfig.json",
          R"({"listGrid": [{"type": 1, "prefab": "grids/Straight"}, {"type": 10, "prefab": "x"}]})");
    // One bad type empties the grid table although its first entry is valid. The level list
    // differs here, as it drops just the bad entries.
    EXPECT_TRUE(LoadGridConfig(&errors).listGrid.empty());
    // The three loaders were given the same vector and their messages are checked together, so
    // each of them has to append and not clear it.
    const std::string all = AllOf(errors);
    EXPECT_THAT(all, HasSubstr(Full("config/ListLevelConfig.json") + ": file not found"));
    EXPECT_THAT(all, HasSubstr(Full("levelsolutions/Nowhere.json") + ": file not found"));
    EXPECT_THAT(all, HasSubstr(Full("config/GridConfig.json") +
                               ": listGrid[1].type: 10 is not a ShapeTypeEnum value"));
}

} // namespace
} // namespace Kelvo
