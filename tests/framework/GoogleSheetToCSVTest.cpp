/*
 * Downloads a sheet through a one-shot HTTP server and checks the rows, the request sent and the
 * refusals. The answer arrives through callbacks, so Download steps the engine until one of them
 * has filled rows or error. Settings overrides supply the service address and token, and the
 * fixture's destructor clears them for the next test.
 */
#include "framework/modules/GoogleSheetToCSV.h"
#include "FrameworkTestSupport.h"
#include "platform/config/Settings.h"
#include "platform/net/Http.h"
#include "support/OneShotServer.h"

#include <optional>

using namespace Kelvo;
using namespace Kelvo::Testing;
using _KelvoModules::GoogleSheetToCSV;

namespace {

constexpr const char* kSheet = "https://docs.google.com/spreadsheets/d/DOC42/edit#gid=7";

class GoogleSheetToCSVTest : public FrameworkTest {
protected:
    ~GoogleSheetToCSVTest() override { Settings::ClearOverrides(); }

    // Runs a download to its end; the rows, or the error text.
    void Download(bool skipFirstLine) {
        GoogleSheetToCSV::DownLoadCsv(
            kSheet, skipFirstLine, [&](const GoogleSheetToCSV::Rows& r) { rows = r; },
            [&](const std::string& e) { error = e; });
        // Stops at the first answer. Without one, 5000 rounds of at least 1 ms each end the wait
        // after five seconds or more, with both optionals still empty.
        for (int i = 0; i < 5000 && !rows && !error; ++i) {
            engine.Step(1.0f / 60);
            usleep(1000);
        }
    }

    std::optional<GoogleSheetToCSV::Rows> rows;
    std::optional<std::string> error;
};

TEST_F(GoogleSheetToCSVTest, InTheDesignToolTheRowsComeThroughTheSheetService) {
    const std::string reply = R"([["Level Start","Divide"],["1","0"],["21","5"]])";
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(reply.size()) +
                         "\r\nConnection: close\r\n\r\n" + reply);
    Settings::Override("sheets.serviceUrl", server.url("/sheet"));
    Settings::Override("sheets.token", "secret-token");
    // Skipping the first line drops the header, so three rows in the reply give two.
    Download(true);
    ASSERT_TRUE(rows) << error.value_or("no answer");
    EXPECT_EQ(*rows, (GoogleSheetToCSV::Rows{{"1", "0"}, {"21", "5"}}));
    const std::string request = server.request();
    EXPECT_NE(request.find("POST /sheet"), std::string::npos);
    EXPECT_NE(request.find(R"("token":"secret-token")"), std::string::npos);
    // The sheet's edit address must be sent as its CSV export address, with the gid moved from the
    // fragment to the query.
    EXPECT_NE(
        request.find(R"("sheetUrl":"https://docs.google.com/spreadsheets/d/DOC42/export?format=csv&gid=7")"),
        std::string::npos);
    // The token belongs in the request but must not appear in any log line.
    for (const std::string& line : log.lines)
        EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
}

TEST_F(GoogleSheetToCSVTest, RefusalsAreReportedToTheErrorCallbackAndLogged) {
    struct Case {
        bool designTool;
        const char* token;
        const char* error;
    };
    const Case cases[] = {
        {false, "secret-token", "GoogleSheetToCSV: downloading a sheet is only available in the design tool"},
        {true, "",
         "GoogleSheetToCSV: no access token for the sheet service (setting sheets.token, e.g. "
         "PIPEFLOW_SETTING_SHEETS_TOKEN)"},
    };
    for (const Case& c : cases) {
        Application::SetEditor(c.designTool);
        Settings::Override("sheets.token", c.token);
        // Answers of the previous case must go, or the wait would end at once on the old error.
        rows.reset();
        error.reset();
        Download(false);
        EXPECT_FALSE(rows);
        EXPECT_EQ(error.value_or(""), c.error);
        EXPECT_EQ(log.Count(c.error), 1);
        // A refusal must leave no request open.
        EXPECT_EQ(Http::InFlightCount(), 0);
    }
}

} // namespace
