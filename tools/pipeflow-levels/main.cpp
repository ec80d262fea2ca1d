// pipeflow-levels: the designers' tool for the stored level set.
#include "Author.h"
#include "Generate.h"
#include "ImportStages.h"
#include "Maintain.h"

#include "framework/Pool.h"
#include "persistence/PlayerSecret.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "puzzle/Game.h"
#include "puzzle/LevelAssetCheck.h"
#include "puzzle/LevelLoader.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Kelvo;

// The usage text is split in two so that PrintUsage can put the generate command's own text, kept
// beside its code, between the command list and the closing notes.
constexpr const char* kUsage =
    "usage: pipeflow-levels <command> [options]\n"
    "\n"
    "commands:\n"
    "  verify [--assets DIR]       check every design, solution and the level list\n"
    "  stats [--assets DIR]        per design: pipe count, minMove, gridSolutionCount,\n"
    "                              gridMoveCount\n"
    "  stats --levels N [--difficulty V]\n"
    "                              the design played at each of levels 1 to N for\n"
    "                              levelDifficultyVer V (default 1), with its pipe count and\n"
    "                              minMove\n"
    "  import-stages (--csv FILE | --sheet [URL]) [--skip-first-line] [--assets DIR] [--out FILE]\n"
    "                              replace the stage table with a spreadsheet's rows\n"
    "  author --out DIR [--footprints FILE]\n"
    "                              write the shipped designs, their solutions and the level\n"
    "                              list under DIR from the footprints (default\n"
    "                              DIR/config/LevelFootprintConfig.json); reproducible\n";
constexpr const char* kUsageTail =
    "  --help                      this text\n"
    "\n"
    "DIR is an assets folder (holding levels/, levelsolutions/, config/); the default\n"
    "is $PIPEFLOW_ASSETS or the build's assets folder.\n";

// What ParseArguments collected, still as text. The numbers are checked in main by the stats
// command, and an unset optional means the option was not given.
struct Options {
    std::string command;
    std::optional<std::string> assets;
    std::optional<std::string> out;
    std::optional<std::string> footprints;
    std::optional<std::string> levels;
    std::optional<std::string> difficulty;
};

void PrintUsage(std::FILE* to) {
    std::fputs(kUsage, to);
    std::fputs(Tools::kGenerateUsage, to);
    std::fputs(Tools::kMaintainUsage, to);
    std::fputs(kUsageTail, to);
}

// Accepts the options in any order around one command word, and does not check whether an option
// belongs to that command. On nullopt the reason has already been printed, and main adds the usage
// text.
std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Stores the next word and moves i past it, so the loop does not meet it again as an
        // argument. It captures i by reference for that reason.
        const auto value = [&](std::optional<std::string>& into) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "pipeflow-levels: %s needs a value\n", argv[i]);
                return false;
            }
            into = argv[++i];
            return true;
        };
        // Replaces a command read earlier, so "stats --help" prints the help. Parsing goes on, and
        // a bad argument later in the line still fails.
        if (arg == "--help" || arg == "-h") {
            options.command = "help";
        } else if (arg == "--assets") {
            if (!value(options.assets))
                return std::nullopt;
        } else if (arg == "--out") {
            if (!value(options.out))
                return std::nullopt;
        } else if (arg == "--footprints") {
            if (!value(options.footprints))
                return std::nullopt;
        } else if (arg == "--levels") {
            if (!value(options.levels))
                return std::nullopt;
        } else if (arg == "--difficulty") {
            if (!value(options.difficulty))
                return std::nullopt;
        } else if (options.command.empty() && !arg.starts_with("-")) {
            // Only the first plain word becomes the command; a second one falls through to the
            // error below.
            options.command = arg;
        } else {
            std::fprintf(stderr, "pipeflow-levels: unexpected argument '%s'\n", argv[i]);
            return std::nullopt;
        }
    }
    return options;
}

// The footprints the set is authored from must still read, and each must have its design.
void CheckFootprints(std::vector<std::string>& problems) {
    const std::string file = Platform::Resources::FullPath(Tools::kFootprintFile);
    const auto text = Platform::Resources::LoadText(Tools::kFootprintFile);
    // An assets folder without a footprint file is accepted and adds no problem.
    if (!text)
        return;
    // Parse problems join the caller's list, and the footprints that were returned are still
    // checked for their designs.
    const auto footprints = Tools::ParseFootprints(*text, file, problems);
    for (std::size_t i = 0; i < footprints.size(); ++i)
        if (!Platform::Resources::Exists("levels/" + footprints[i].name))
            problems.push_back(file + ": listFootprint[" + std::to_string(i) + "].name: no design \"" +
                               footprints[i].name + "\" under levels/; run pipeflow-levels author");
}

// Gathers the problems of the assets and the footprints before judging, so one run lists them all.
// Either kind makes the exit code 1.
int Verify() {
    auto report = LevelAssetCheck::VerifyLevelAssets();
    CheckFootprints(report.problems);
    for (const auto& problem : report.problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    if (!report.problems.empty()) {
        std::fprintf(stderr, "verify: %zu problem(s) in %s\n", report.problems.size(),
                     Platform::Resources::Root().c_str());
        return 1;
    }
    std::printf("verify: %d designs with solutions, %d level list entries and the tables: OK\n",
                report.designCount, report.listEntryCount);
    return 0;
}

// Prints the design chosen for each level from 1 to levels at the given difficulty, unlike Stats,
// which walks the stored list. Load errors are printed first but do not stop the table; they only
// turn the exit code into 1.
int Curve(int levels, int difficulty) {
    std::vector<std::string> errors;
    const ListLevelConfig& list = LoadListLevelConfig(&errors);
    for (const auto& e : errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    // Set on the pooled Game before the first GetLevelConfig call, because the choice of design is
    // meant to follow this difficulty.
    Pool::Get<Game>()->levelDifficultyVer = difficulty;
    std::printf("%-5s %-16s %5s %7s  %-12s\n", "level", "design", "pipes", "minMove", "mode");
    // An exception from a lookup ends the table with exit code 1; rows printed before it remain.
    try {
        for (int level = 1; level <= levels; ++level) {
            const LevelConfig& config = list.GetLevelConfig(level);
            const LevelScriptableObject& design = *config.levelData;
            std::printf("%-5d %-16s %5d %7d  %-12s\n", level, design.name.c_str(), design.TotalGrid(),
                        config.minMove, LevelLoader::GameModeName(design.LevelFeatures.GameMode));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stats: %s\n", e.what());
        return 1;
    }
    return errors.empty() ? 0 : 1;
}

// One row for each entry of the stored level list, in list order, with no difficulty involved. As
// in Curve, load errors leave the table printed and make the exit code 1.
int Stats() {
    std::vector<std::string> errors;
    const ListLevelConfig& list = LoadListLevelConfig(&errors);
    for (const auto& e : errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    // The widths here must match those of the row format below or the columns drift. The two
    // widest number columns take their size from their titles: gridSolutionCount has 17 letters
    // and gridMoveCount 13.
    std::printf("%-5s %-16s %5s %7s %17s %13s  %-12s %5s\n", "level", "design", "pipes", "minMove",
                "gridSolutionCount", "gridMoveCount", "mode", "steps");
    for (std::size_t i = 0; i < list.listLevelConfig.size(); ++i) {
        const LevelConfig& config = list.listLevelConfig[i];
        const LevelScriptableObject& design = *config.levelData;
        // Entries are indexed from 0 while levels count from 1, hence i + 1.
        std::printf("%-5zu %-16s %5d %7d %17d %13d  %-12s %5d\n", i + 1, design.name.c_str(),
                    design.TotalGrid(), config.minMove, config.gridSolutionCount, config.gridMoveCount,
                    LevelLoader::GameModeName(design.LevelFeatures.GameMode), design.LevelFeatures.StepsNum);
    }
    return errors.empty() ? 0 : 1;
}

// Failure arrives in two ways: WriteLevelSet answers false with error filled in, or an exception
// comes through, such as the one AuthorLevel throws when no design fits a footprint. Both end as a
// message and exit code 1.
int Author(const std::string& out, const std::string& footprints) {
    std::string error;
    try {
        if (!Tools::WriteLevelSet(footprints, out, error)) {
            std::fprintf(stderr, "author: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "author: %s\n", e.what());
        return 1;
    }
    std::printf("author: wrote the level set of %s under %s\n", footprints.c_str(), out.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "import-stages") {
        Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
        return Tools::ImportStages(argc - 2, argv + 2);
    }
    if (argc > 1 && std::string_view(argv[1]) == "generate") {
        Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
        return Tools::Generate(argc - 2, argv + 2);
    }
    if (argc > 1 && Tools::IsMaintenanceCommand(argv[1])) {
        Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
        return Tools::Maintain(argc - 1, argv + 1);
    }
    const auto options = ParseArguments(argc, argv);
    if (!options) {
        PrintUsage(stderr);
        return 2;
    }
    if (options->command.empty() || options->command == "help") {
        PrintUsage(options->command.empty() ? stderr : stdout);
        return options->command.empty() ? 2 : 0;
    }
    // Problems are printed by the commands; the engine log would repeat them.
    Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
    if (options->assets)
        Platform::Resources::SetRoot(*options->assets);

    if (options->command == "verify")
        return Verify();
    if (options->command == "stats") {
        if (!options->levels)
            return Stats();
        int levels = 0, difficulty = 1;
        const auto number = [](const std::string& text, int& out, int most) {
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
            return ec == std::errc() && end == text.data() + text.size() && out >= 1 && out <= most;
        };
        if (!number(*options->levels, levels, PlayerSecret::kMaxLevel) ||
            (options->difficulty && !number(*options->difficulty, difficulty, INT_MAX))) {
            std::fprintf(stderr,
                         "pipeflow-levels: --levels needs a number from 1 to %d and --difficulty one of at "
                         "least 1\n",
                         PlayerSecret::kMaxLevel);
            return 2;
        }
        return Curve(levels, difficulty);
    }
    // author-starter is the command's former name.
    if (options->command == "author" || options->command == "author-starter") {
        if (!options->out) {
            std::fprintf(stderr, "pipeflow-levels: author needs --out DIR\n");
            return 2;
        }
        const std::string footprints =
            options->footprints ? *options->footprints : *options->out + "/" + Tools::kFootprintFile;
        return Author(*options->out, footprints);
    }
    std::fprintf(stderr, "pipeflow-levels: unknown command '%s'\n\n", options->command.c_str());
    PrintUsage(stderr);
    return 2;
}
