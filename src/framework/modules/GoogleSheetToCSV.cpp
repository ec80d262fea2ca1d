/*
 * Fetches a sheet's rows by posting its address and the access token to the sheet service, then
 * parsing the reply. Checks for the design tool, the token and the address run in that order, and
 * a failed one ends the call before any request is made. Failures there and in the later reply all
 * pass through Fail, so each is logged as well as reported.
 */
#include "framework/modules/GoogleSheetToCSV.h"

#include "generation/SheetFetch.h"
#include "platform/config/Settings.h"
#include "platform/net/Http.h"

namespace _KelvoModules {

using namespace Kelvo;
using namespace Kelvo::Platform;

namespace {
// Both callbacks are optional: calling an empty std::function would throw, so it is tested first
// and the log still keeps the error.
void Fail(const GoogleSheetToCSV::OnError& onError, const std::string& text) {
    Debug::LogError(text);
    if (onError)
        onError(text);
}
} // namespace

void GoogleSheetToCSV::DownLoadCsv(const std::string& url, bool skipFirstLine, OnComplete onComplete,
                                   OnError onError) {
    if (!Application::isEditor()) {
        Fail(onError, "GoogleSheetToCSV: downloading a sheet is only available in the design tool");
        return;
    }
    const std::string prefix =
        Settings::GetString("sheets.documentPrefix", "https://docs.google.com/spreadsheets/d/");
    const std::string service =
        Settings::GetString("sheets.serviceUrl", "https://sheets.kelvo.example/sheet");
    // The access token is a secret: it has no built-in value and is never printed.
    const std::string token = Settings::GetString("sheets.token", "");
    if (token.empty()) {
        Fail(onError, "GoogleSheetToCSV: no access token for the sheet service (setting sheets.token, e.g. "
                      "PIPEFLOW_SETTING_SHEETS_TOKEN)");
        return;
    }
    const auto address = SheetFetch::ExportAddress(url, prefix);
    if (!address) {
        Fail(onError, "GoogleSheetToCSV: '" + url + "' is not a spreadsheet address");
        return;
    }
    // The reply can arrive after this call has returned, so the handler owns its callbacks and
    // captures nothing by reference. onError is moved from here, so a check that may fail must
    // stay above.
    Http::PostJson(service, SheetFetch::RequestBody(token, *address),
                   [skipFirstLine, onComplete = std::move(onComplete),
                    onError = std::move(onError)](const HttpResponse& answer) {
                       if (!answer.ok) {
                           Fail(onError, "GoogleSheetToCSV: the sheet service failed: " + answer.error);
                           return;
                       }
                       // Filled by ParseReply and reported when it gives no rows.
                       std::string error;
                       const auto rows = SheetFetch::ParseReply(answer.body, skipFirstLine, error);
                       if (!rows) {
                           Fail(onError, "GoogleSheetToCSV: " + error);
                           return;
                       }
                       if (onComplete)
                           onComplete(*rows);
                   });
}

} // namespace _KelvoModules
