#include "Maintain.h"

#include "framework/Pool.h"
#include "persistence/JsonFields.h"
#include "persistence/PlayerSecret.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "puzzle/Game.h"
#include "puzzle/LevelLoader.h"
#include "puzzle/LevelMaintenance.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Kelvo::Tools {

const char* const kMaintainUsage =
    "\n"
    "maintenance (each takes --assets DIR; those that change the level list write\n"
    "DIR/config/ListLevelConfig.json back, or --out FILE, and nothing when they fail):\n"
    "  add-rotations [--rotate-ver V] [--out FILE]\n"
    "                              pad every level list entry with copies of its first\n"
    "                              rotation variant up to levelRotateVer V (default 1)\n"
    "  remove-rotation [--out FILE]\n"
    "                              remove the second rotation variant of every entry\n"
    "  set-rotation --level N --rotation X,Y,Z [--rotate-ver V] [--difficulty V] [--out FILE]\n"
    "                              pad the variants as add-rotations does, then store the\n"
    "                              board rotation X,Y,Z (degrees) as level N's variant\n"
    "  find-weird | find-tee | grid-number | tee-count | max-move\n"
    "                              reports on the list's designs: more than one source or\n"
    "                              finish; positions of designs with tees; pipe counts; tee\n"
    "                              counts; StepsNum\n"
    "  ends --design NAME          the list positions of the design's source cells, then\n"
    "                              its source and finish counts\n"
    "  trim --design NAME [--out DIR]\n"
    "                              leave out of a design and its solution every tile the\n"
    "                              water never needs; writes DIR/levels/ and\n"
    "                              DIR/levelsolutions/ (default: the assets folder)\n";

namespace {

constexpr const char* kListResource = "config/ListLevelConfig";

struct Args {
    std::string command;
    std::optional<std::string> out;
    std::optional<std::string> design;
    std::optional<int> level;
    std::optional<int> rotateVer;
    std::optional<int> difficulty;
    std::optional<Platform::Vector3> rotation;
};

int Usage(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", command.c_str(), message.c_str());
    return 2;
}

bool ParseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<Platform::Vector3> ParseRotation(std::string_view text) {
    Platform::Vector3 v{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        const auto comma = text.find(',');
        const std::string_view part = axis < 2 ? text.substr(0, comma) : text;
        if ((axis < 2 && comma == std::string_view::npos) || part.empty())
            return std::nullopt;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v[axis]);
        if (ec != std::errc() || end != part.data() + part.size())
            return std::nullopt;
        if (axis < 2)
            text.remove_prefix(comma + 1);
    }
    return v;
}

// Writes next to the target and renames over it, so a failed write leaves the old file whole.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            error = path.string() + ": cannot be written";
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = path.string() + ": cannot be replaced: " + ec.message();
        return false;
    }
    return true;
}

// The level list as its file holds it, with the pipe-count tables for lookups. `ownTables` tells
// whether the tables came from the list file itself, so that a write keeps them where they were.
struct LoadedList {
    ListLevelConfig list;
    bool ownTables = false;
};

std::optional<LoadedList> LoadList(const std::string& command) {
    std::vector<std::string> errors;
    LoadedList loaded{LoadListLevelConfig(&errors), false};
    if (!errors.empty()) {
        // Entries with problems are left out of a loaded list: writing it back would lose them.
        for (const auto& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "%s: the level list has problems; nothing written\n", command.c_str());
        return std::nullopt;
    }
    if (const auto text = Platform::Resources::LoadText(kListResource)) {
        const auto tree = JsonTree::parse(*text, nullptr, false);
        const auto it = tree.is_object() ? tree.find("listLevelDesignTotalPipeConfig") : tree.end();
        loaded.ownTables = it != tree.end() && it->is_array() && !it->empty();
    }
    return loaded;
}

int SaveList(const std::string& command, LoadedList& loaded, const std::optional<std::string>& out) {
    ListLevelConfig toWrite;
    toWrite.listLevelConfig = loaded.list.listLevelConfig;
    if (loaded.ownTables)
        toWrite.listLevelDesignTotalPipeConfig = loaded.list.listLevelDesignTotalPipeConfig;
    const std::string path = out ? *out : Platform::Resources::FullPath(kListResource);
    std::string error;
    if (!WriteAtomically(path, LevelLoader::WriteListLevelConfig(toWrite), error)) {
        std::fprintf(stderr, "%s: %s\n", command.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: %zu entries written to %s\n", command.c_str(), toWrite.listLevelConfig.size(),
                path.c_str());
    return 0;
}

// The reports log at error level; here they are the command's output.
int Report(const std::string& command, const std::function<void(const ListLevelConfig&)>& run,
           bool failWhenAnyLine) {
    const auto loaded = LoadList(command);
    if (!loaded)
        return 1;
    int lines = 0;
    Platform::Debug::SetSink([&](Platform::LogType, const std::string& message) {
        std::printf("%s\n", message.c_str());
        ++lines;
    });
    run(loaded->list);
    std::fflush(stdout);
    Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
    return failWhenAnyLine && lines > 0 ? 1 : 0;
}

// The design's own checks, which log at error level like the list's reports.
int Ends(const Args& args) {
    if (!args.design)
        return Usage(args.command, "needs --design NAME");
    std::vector<std::string> errors;
    const auto design = LevelLoader::LoadLevelDesign(*args.design, &errors);
    if (!design) {
        for (const auto& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    Platform::Debug::SetSink(
        [](Platform::LogType, const std::string& message) { std::printf("%s\n", message.c_str()); });
    design->FindSource();
    design->LogCountSource();
    design->LogCountFinish();
    std::fflush(stdout);
    Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
    return 0;
}

int Trim(const Args& args) {
    if (!args.design)
        return Usage(args.command, "needs --design NAME");
    std::vector<std::string> errors;
    const auto design = LevelLoader::LoadLevelDesign(*args.design, &errors);
    const auto solution = LevelLoader::LoadLevelSolution(*args.design, &errors);
    if (!design || !solution) {
        for (const auto& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "trim: cannot load the design and solution \"%s\"; nothing written\n",
                     args.design->c_str());
        return 1;
    }
    const auto result = LevelMaintenance::RemoveUselessCells(*design, *solution);
    const std::filesystem::path root = args.out ? *args.out : Platform::Resources::Root();
    const std::string file = design->name + ".json";
    std::string error;
    // The solution first: a design without its matching solution would not verify.
    if (!WriteAtomically(root / "levelsolutions" / file, LevelLoader::WriteLevelDesign(result.solution),
                         error) ||
        !WriteAtomically(root / "levels" / file, LevelLoader::WriteLevelDesign(result.design), error)) {
        std::fprintf(stderr, "trim: %s\n", error.c_str());
        return 1;
    }
    std::printf("trim: %s: %zu of %d tiles left out, written under %s\n", design->name.c_str(),
                result.removed, design->TotalGrid(), root.string().c_str());
    return 0;
}

std::optional<Args> ParseArgs(int argc, char** argv, int& exitCode) {
    Args args;
    args.command = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            exitCode = Usage(args.command, std::string(arg) + " needs a value");
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        const auto number = [&](std::optional<int>& into, int least, int most = INT_MAX) {
            int n = 0;
            if (!ParseInt(value, n) || n < least || n > most) {
                exitCode =
                    Usage(args.command,
                          std::string(arg) + " needs a whole number of at least " + std::to_string(least) +
                              (most < INT_MAX ? " and at most " + std::to_string(most) : std::string()) +
                              ", got '" + std::string(value) + "'");
                return false;
            }
            into = n;
            return true;
        };
        if (arg == "--assets") {
            Platform::Resources::SetRoot(std::string(value));
        } else if (arg == "--out") {
            args.out = std::string(value);
        } else if (arg == "--design") {
            args.design = std::string(value);
        } else if (arg == "--level") {
            if (!number(args.level, 1, PlayerSecret::kMaxLevel))
                return std::nullopt;
        } else if (arg == "--rotate-ver") {
            if (!number(args.rotateVer, 1))
                return std::nullopt;
        } else if (arg == "--difficulty") {
            if (!number(args.difficulty, 1))
                return std::nullopt;
        } else if (arg == "--rotation") {
            args.rotation = ParseRotation(value);
            if (!args.rotation) {
                exitCode = Usage(args.command,
                                 "--rotation needs X,Y,Z in degrees, got '" + std::string(value) + "'");
                return std::nullopt;
            }
        } else {
            exitCode = Usage(args.command, "unexpected argument '" + std::string(arg) + "'");
            return std::nullopt;
        }
    }
    return args;
}

const std::map<std::string_view, std::function<void(const ListLevelConfig&)>>& Reports() {
    static const std::map<std::string_view, std::function<void(const ListLevelConfig&)>> reports{
        {"find-weird", [](const ListLevelConfig& l) { l.FindWeirdLevel(); }},
        {"find-tee", [](const ListLevelConfig& l) { l.FindTeeLevel(); }},
        {"grid-number", [](const ListLevelConfig& l) { l.GetGridNumber(); }},
        {"tee-count", [](const ListLevelConfig& l) { l.GetTeeGridCount(); }},
        {"max-move", [](const ListLevelConfig& l) { l.LogMaxMove(); }},
    };
    return reports;
}

} // namespace

bool IsMaintenanceCommand(const char* command) {
    const std::string_view c = command;
    return c == "add-rotations" || c == "remove-rotation" || c == "set-rotation" || c == "trim" ||
           c == "ends" || Reports().contains(c);
}

int Maintain(int argc, char** argv) {
    int exitCode = 2;
    const auto args = ParseArgs(argc, argv, exitCode);
    if (!args)
        return exitCode;
    Game& game = *Pool::Get<Game>();
    if (args->rotateVer)
        game.levelRotateVer = *args->rotateVer;
    if (args->difficulty)
        game.levelDifficultyVer = *args->difficulty;

    const std::string& command = args->command;
    if (const auto report = Reports().find(command); report != Reports().end())
        return Report(command, report->second, command == "find-weird");
    if (command == "trim")
        return Trim(*args);
    if (command == "ends")
        return Ends(*args);

    auto loaded = LoadList(command);
    if (!loaded)
        return 1;
    try {
        if (command == "add-rotations") {
            loaded->list.CheckAddRotateConfig();
        } else if (command == "remove-rotation") {
            loaded->list.RemoveRotate();
        } else {
            if (!args->level || !args->rotation)
                return Usage(command, "needs --level N and --rotation X,Y,Z");
            const bool changed = loaded->list.SetRotateLevel(*args->level, *args->rotation);
            if (!changed)
                std::printf("set-rotation: level %d already has that rotation\n", *args->level);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s; nothing written\n", command.c_str(), e.what());
        return 1;
    }
    if (!loaded->list.IsDirty())
        return 0;
    return SaveList(command, *loaded, args->out);
}

} // namespace Kelvo::Tools
