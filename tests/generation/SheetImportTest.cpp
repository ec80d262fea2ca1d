/*
 * Feeds small tables of cells and CSV texts through the sheet importer and checks the records,
 * errors and log lines that come out. The conversion tests hand ParseRows a title row followed by
 * data rows and read the result into a local record type. CSV splitting is tested apart from
 * conversion, and the last test joins the two by importing parsed text into a stage asset.
 */
#include "generation/SheetImport.h"
#include "generation/AutoLevelSheetConfig.h"
#include "platform/engine/Log.h"
#include "puzzle/LevelDesign.h"

#include <gtest/gtest.h>

using namespace Kelvo;
using SheetImport::Rows;

namespace {

// The defaults differ from what an empty cell converts to, so a test can tell a field left alone
// from one that was written: count is -1 if untouched and 0 after an empty cell.
struct Record {
    bool flag = false;
    int count = -1;
    float ratio = -1.0f;
    std::string text = "unset";
    std::vector<int> values;
    ShapeTypeEnum shape = ShapeTypeEnum::Corner;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(Record, flag), KELVO_FIELD(Record, count),
                                   KELVO_FIELD(Record, ratio), KELVO_FIELD(Record, text),
                                   KELVO_FIELD(Record, values), KELVO_FIELD(Record, shape));
    }
};

// One cell under the title, beside a filled column so the row is never blank.
Record One(const std::string& title, const std::string& cell) {
    const auto records = SheetImport::ParseRows<Record>({{title, "text"}, {cell, "x"}});
    EXPECT_EQ(records.size(), 1u) << title << "=" << cell;
    return records.empty() ? Record{} : records.front();
}

} // namespace

TEST(SheetImport, BooleanCellIsTrueForAnyText) {
    const struct {
        std::string cell;
        bool flag;
    } cases[] = {{"false", true}, {"0", true}, {"x", true}, {" ", true}};
    for (const auto& c : cases)
        EXPECT_EQ(One("flag", c.cell).flag, c.flag) << '"' << c.cell << '"';
    EXPECT_FALSE(One("Flag", "").flag);
}

TEST(SheetImport, CellsConvertByFieldType) {
    EXPECT_EQ(One("count", "42").count, 42);
    EXPECT_EQ(One("count", " 7 ").count, 7);
    EXPECT_EQ(One("count", "abc").count, -1) << "unreadable numbers leave the field";
    EXPECT_FLOAT_EQ(One("ratio", "1.25").ratio, 1.25f);
    EXPECT_EQ(SheetImport::ParseRows<Record>({{"text"}, {" as is "}})[0].text, " as is ");

    // Empty cells of a row that is not blank elsewhere.
    const Record empty =
        SheetImport::ParseRows<Record>({{"count", "ratio", "text", "flag"}, {"", "", "", "y"}})[0];
    // An empty cell overwrites the -1 default with zero, whereas the unreadable "abc" above leaves
    // it. The "y" under flag keeps the row from counting as blank.
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.ratio, 0.0f);
    EXPECT_EQ(empty.text, "");
}

TEST(SheetImport, EnumerationCellsMatchValueNamesWithoutSpacesOrCase) {
    const struct {
        std::string cell;
        ShapeTypeEnum shape;
    } cases[] = {
        {"Straight", ShapeTypeEnum::Straight},
        {"tee", ShapeTypeEnum::Tee},
        {"CORNER FIXED", ShapeTypeEnum::CornerFixed},
        {" Long Straight\t", ShapeTypeEnum::LongStraight},
        {"s t r a i g h t", ShapeTypeEnum::Straight},
        {"Empty", ShapeTypeEnum::Empty},
        {"", ShapeTypeEnum::Corner},
        {"   ", ShapeTypeEnum::Corner}, // left unset
    };
    for (const auto& c : cases)
        EXPECT_EQ(One("shape", c.cell).shape, c.shape) << '"' << c.cell << '"';

    // An unknown name is reported with its row, column and title; numbers are not names.
    for (const std::string cell : {"Pipe", "1", "Straight2"}) {
        // The message is checked as well as the type, hence the try block. The bad cell sits in
        // the second data row, so row numbers count from 1 below the titles, and the title is
        // quoted as written, not normalised. An rfind result of 0 means that the message begins
        // with the expected text.
        try {
            SheetImport::ParseRows<Record>({{"count", "Shape (type)"}, {"1", "Tee"}, {"2", cell}});
            ADD_FAILURE() << cell << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind("sheet row 2, column 2 (Shape (type)): '" + cell +
                                                      "' names none of Empty, Straight",
                                                  0),
                      0u)
                << e.what();
        }
    }
}

TEST(SheetImport, TitlesAreNormalisedAndSeveralFeedOneList) {
    // Parentheses are dropped together with their content only if there is some. " Values (a)" and
    // "val ues(b)" both become values and add 1 and 2 in column order, but "VALUES()" keeps its
    // pair, matches no field, and its 3 is ignored.
    const auto records = SheetImport::ParseRows<Record>(
        {{" Values (a)", "val ues(b)", "VALUES()", "Co unt (max 5)", "ignored"}, {"1", "2", "3", "4", "zz"}});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].values, (std::vector<int>{1, 2}));
    EXPECT_EQ(records[0].count, 4);
    EXPECT_EQ(SheetImport::NormalizeTitle("Pipe Win Ratio (%)"), "pipewinratio");
    // The match starts at the first parenthesis and needs at least one character inside, so it
    // takes "()b(c)" as a whole and leaves "ad". Just one group is removed, which is why "(c)"
    // survives in the next case.
    EXPECT_EQ(SheetImport::NormalizeTitle("a()b(c)d"), "ad");
    EXPECT_EQ(SheetImport::NormalizeTitle("A (b) (c)"), "a(c)");
}

TEST(SheetImport, BlankRowsAreSkippedAndShortRowsRefused) {
    // Blankness is judged by the columns that feed a field, so text under the unknown title note
    // does not save the first row.
    const auto records =
        SheetImport::ParseRows<Record>({{"count", "note"}, {" ", "only an ignored column"}, {"5", ""}});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].count, 5);
    EXPECT_THROW(SheetImport::ParseRows<Record>({{"note", "count"}, {"x"}}), std::invalid_argument);
    // The empty line after an export's last line break is blank, not short.
    const auto rows = SheetImport::ParseCsv("note,count\nx,3\n", false);
    EXPECT_EQ(SheetImport::ParseRows<Record>(rows).size(), 1u);
}

// \r\n and \n\r each end one line, as does a lone \r or \n. Cells beyond the width of the first
// row are dropped even when that row is skipped (the 3 under a,b), but a short row such as 7 is
// not padded.
TEST(SheetImport, CsvTextKeepsQuotedBreaksAndCommasInTheirCell) {
    const struct {
        std::string text;
        bool skipFirst;
        Rows rows;
    } cases[] = {
        {"a,b\r\n1,2\n\r3,4\r5,6\n7", false, {{"a", "b"}, {"1", "2"}, {"3", "4"}, {"5", "6"}, {"7"}}},
        {"a,b\n1,2,3", true, {{"1", "2"}}},
        {"a,b\n\"x,y\",\"line\nnext\"", false, {{"a", "b"}, {"x,y", "line\nnext"}}},
        {"a\nsay \"\"hi\"\"", false, {{"a"}, {"say 'hi'"}}},
        {"a,b\nc:\\\\d,e", false, {{"a", "b"}, {"c:d", "e"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SheetImport::ParseCsv(c.text, c.skipFirst), c.rows) << c.text;
}

TEST(SheetImport, StageTableIsReplacedAndChangesCounted) {
    AutoLevelSheetConfig asset;
    // Three default stages go in and two come out, so the list is replaced, not appended to. The
    // row of zeros with an empty path type equals a default stage and adds nothing to the change
    // count.
    asset.listStage.resize(3);
    const Rows rows = SheetImport::ParseCsv("Level Start,Divide,Min Pipe,Max Pipe,Pipe Win Ratio (%),"
                                            "Wrong Pipe Win Ratio (%),Path Complex,Path Type,Limit Move\n"
                                            "0,0,0,0,0,0,0,,0\n"
                                            "10,5,8,12,60,80,3,Single,1.5",
                                            false);
    std::vector<std::string> logs;
    bool completed = false;
    Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
    const int handle = Platform::Debug::AddListener(
        [&](Platform::LogType, const std::string& message) { logs.push_back(message); });
    SheetImport::ParseCSVToScriptableObject(rows, asset, [&](bool ok) { completed = ok; });
    // The listener refers to the local logs vector, so it must be gone before the test returns.
    Platform::Debug::RemoveListener(handle);
    Platform::Debug::ResetSink();

    EXPECT_TRUE(completed);
    ASSERT_EQ(asset.listStage.size(), 2u);
    const AutoLevelStage& s = asset.listStage[1];
    EXPECT_EQ((std::vector<int>{s.levelStart, s.divide, s.minPipe, s.maxPipe, s.pipeWinRatio,
                                s.wrongPipeWinRatio, s.pathComplex}),
              (std::vector<int>{10, 5, 8, 12, 60, 80, 3}));
    EXPECT_EQ(s.pathType, "Single");
    EXPECT_FLOAT_EQ(s.limitMove, 1.5f);
    // One stage fewer, and the second differs from the old default one.
    EXPECT_EQ(logs, (std::vector<std::string>{"AutoLevelSheetConfig Change Count: 2"}));
}
