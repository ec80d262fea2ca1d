#pragma once
// The sheet downloader, a module under the ModuleController: a spreadsheet's rows through the maker's
// sheet service, or from CSV text. One implementation for the game's design-time import and for
// `pipeflow-levels import-stages`. Downloads only in the design tool (the development environment);
// elsewhere it reports that as an error and fetches nothing.
#include "generation/SheetImport.h"
#include "platform/Platform.h"

#include <functional>
#include <string>

namespace _KelvoModules {

class GoogleSheetToCSV : public Kelvo::Platform::Component {
public:
    using Rows = Kelvo::SheetImport::Rows;
    using OnComplete = std::function<void(const Rows&)>;
    using OnError = std::function<void(const std::string&)>;

    // The rows of the sheet at `url` (a spreadsheet address), the first one dropped when asked.
    // Settings: sheets.serviceUrl, sheets.token (the access token; never logged), and
    // sheets.documentPrefix. Exactly one callback runs, on the main thread during a frame's HTTP
    // pump (tools pump with Http::WaitAll), or at once for a request that cannot be made.
    static void DownLoadCsv(const std::string& url, bool skipFirstLine, OnComplete onComplete,
                            OnError onError);

    // Rows of a sheet's CSV export.
    static Rows ParseCsv(const std::string& text, bool skipFirstLine) {
        return Kelvo::SheetImport::ParseCsv(text, skipFirstLine);
    }
};

} // namespace _KelvoModules
