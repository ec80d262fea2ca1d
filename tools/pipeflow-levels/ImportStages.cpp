#include "ImportStages.h"

#include "app/ConfigFiles.h"
#include "framework/modules/GoogleSheetToCSV.h"
#include "generation/AutoLevelSheetConfig.h"
#include "generation/SheetImport.h"
#include "platform/Platform.h"
#include "platform/net/Http.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace Kelvo::Tools {
namespace {

// The rows through the game's sheet downloader; its errors reach stderr through the log.
std::optional<SheetImport::Rows> FetchSheet(const std::string& sheetUrl, bool skipFirstLine) {
    // This tool is the design tool the downloader works in.
    Platform::Application::SetEditor(true);
    std::optional<SheetImport::Rows> rows;
    bool failed = false;
    _KelvoModules::GoogleSheetToCSV::DownLoadCsv(
        sheetUrl, skipFirstLine, [&](const SheetImport::Rows& r) { rows = r; },
        [&](const std::string&) { failed = true; });
    if (!rows && !failed)
        Platform::Http::WaitAll(60.0);
    if (!rows && !failed)
        std::fprintf(stderr, "import-stages: the sheet service did not answer\n");
    return rows;
}

} // namespace

int ImportStages(int argc, char** argv) {
    std::optional<std::string> csv;
    std::optional<std::string> sheet;
    bool fromSheet = false;
    bool skipFirstLine = false;
    std::optional<std::string> out;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0;
        if (arg == "--csv" && hasValue) {
            csv = argv[++i];
        } else if (arg == "--sheet") {
            fromSheet = true;
            if (hasValue)
                sheet = argv[++i];
        } else if (arg == "--skip-first-line") {
            skipFirstLine = true;
        } else if (arg == "--assets" && hasValue) {
            Platform::Resources::SetRoot(argv[++i]);
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "import-stages: unexpected argument '%s'\n", argv[i]);
            return 2;
        }
    }
    if (csv.has_value() == fromSheet) {
        std::fprintf(stderr, "import-stages: give either --csv FILE or --sheet [URL]\n");
        return 2;
    }

    AutoLevelSheetConfig asset;
    std::vector<std::string> errors;
    ConfigFiles::Load("AutoLevelSheetConfig", asset, errors);
    for (const auto& e : errors)
        std::fprintf(stderr, "import-stages: %s\n", e.c_str());
    if (!errors.empty())
        return 1;

    std::optional<SheetImport::Rows> rows;
    if (csv) {
        std::ifstream in(*csv, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "import-stages: cannot read %s\n", csv->c_str());
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        rows = _KelvoModules::GoogleSheetToCSV::ParseCsv(text.str(), skipFirstLine);
    } else {
        const std::string url = sheet ? *sheet : asset.sheetURL;
        if (url.empty()) {
            std::fprintf(stderr, "import-stages: no sheet address given and the stage table names none\n");
            return 2;
        }
        rows = FetchSheet(url, skipFirstLine);
    }
    if (!rows)
        return 1;

    // A sheet that is not the stage table (wrong file, wrong tab, an empty export) must not replace it.
    std::string missing;
    Platform::ForEachField(AutoLevelStage{}, [&](std::string_view name, const auto&) {
        const bool found =
            !rows->empty() &&
            std::any_of(rows->front().begin(), rows->front().end(), [&](const std::string& title) {
                return SheetImport::NormalizeTitle(title) == SheetImport::Detail::Lower(name);
            });
        if (!found)
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    });
    if (!missing.empty()) {
        std::fprintf(stderr, "import-stages: the sheet has no column for %s; nothing written\n",
                     missing.c_str());
        return 2;
    }
    const std::size_t before = asset.listStage.size();
    AutoLevelSheetConfig imported = asset;
    try {
        SheetImport::ParseCSVToScriptableObject(*rows, imported);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "import-stages: %s\n", e.what());
        return 1;
    }
    if (imported.listStage.empty()) {
        std::fprintf(stderr, "import-stages: the sheet holds no stage; nothing written\n");
        return 2;
    }
    asset = std::move(imported);
    const std::string path = out ? *out : Platform::Resources::FullPath("config/AutoLevelSheetConfig");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        std::fprintf(stderr, "import-stages: cannot write %s\n", path.c_str());
        return 1;
    }
    file << JsonFields::ToTree(asset).dump(4) << "\n";
    std::printf("import-stages: %zu stages (was %zu) written to %s\n", asset.listStage.size(), before,
                path.c_str());
    return 0;
}

} // namespace Kelvo::Tools
