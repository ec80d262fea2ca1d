/*
 * Checks the text handling around a sheet download, with no network involved: a browser address
 * becomes a CSV export address, the request is built as JSON, and the JSON reply becomes rows for
 * SheetImport.
 */
#include "generation/SheetFetch.h"

#include <gtest/gtest.h>

using namespace Kelvo;

TEST(SheetFetch, ExportAddressTakesTheDocumentAndSheetIds) {
    const std::string prefix = "https://docs.example/spreadsheets/d/";
    struct Case {
        const char* url;
        std::optional<std::string> expected;
    };
    // The gid is found behind a query too and left out when the address has none; an address
    // outside the prefix gives nullopt.
    const Case cases[] = {
        {"https://docs.example/spreadsheets/d/ABC123/edit#gid=42",
         prefix + "ABC123/export?format=csv&gid=42"},
        {"https://docs.example/spreadsheets/d/ABC123/edit?usp=sharing#gid=7",
         prefix + "ABC123/export?format=csv&gid=7"},
        {"https://docs.example/spreadsheets/d/ABC123/edit", prefix + "ABC123/export?format=csv"},
        {"https://docs.example/document/ABC123/edit", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SheetFetch::ExportAddress(c.url, prefix), c.expected) << c.url;
}

TEST(SheetFetch, RequestBodyAndReplyRows) {
    EXPECT_EQ(SheetFetch::RequestBody("t0k", "https://x/export?format=csv"),
              R"({"token":"t0k","sheetUrl":"https://x/export?format=csv","format":"jsonarray"})");
    std::string error;
    const auto rows = SheetFetch::ParseReply(R"([["Level Start","Path Type"],["1","Single"]])", true, error);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (SheetImport::Rows{{"1", "Single"}}));
    // Valid JSON of the wrong shape must fail like broken text.
    for (const char* bad : {"{}", "[1]", R"([["a", 2]])", "not json"}) {
        // Cleared so that the previous input's message cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(SheetFetch::ParseReply(bad, false, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}
