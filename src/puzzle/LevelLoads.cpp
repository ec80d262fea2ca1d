/*
 * Loads designs and config tables through the resource layer, passes their text to the parse
 * functions and keeps each outcome, success or failure, in static maps keyed by full path. Level
 * designs and solutions share one helper and differ only in folder; the two configs share one
 * template that takes the parsing step as a callable. Loading the level list calls back into the
 * design load for the designs it names, so both routes end in the same cached objects. Messages
 * are logged when an entry is first made and afterwards only handed to callers who ask for them.
 */
#include "puzzle/LevelLoader.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <map>
#include <utility>

// The loads from the game's resources; apart from the parsing, so that a program which only parses
// design text does not bring in the resource layer and the engine behind it.
namespace Kelvo::LevelLoader {
namespace {

// Holds a failure as well as a success: a null design with its messages. A missing file is
// therefore looked up once and later calls answer from the memo.
struct DesignLoad {
    std::shared_ptr<const LevelScriptableObject> design;
    Errors errors;
};

void LogAll(const Errors& errors) {
    for (const auto& e : errors)
        Platform::Debug::LogError(e);
}

std::shared_ptr<const LevelScriptableObject> LoadDesignAt(const std::string& folder, const std::string& name,
                                                          Errors* errors) {
    // One map serves both folders, since the folder is part of the path used as key; a design and
    // a solution of the same name do not collide.
    static std::map<std::string, DesignLoad> memo;
    const std::string path = Platform::Resources::FullPath(folder + "/" + name);
    auto it = memo.find(path);
    if (it == memo.end()) {
        DesignLoad load;
        // A name must be one plain path component. "a/b" or ".." would point outside the folder,
        // so it is refused before the resource layer is asked to read anything.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "..") {
            load.errors.push_back(path + ": '" + name + "' is not a design name");
        } else if (const auto text = Platform::Resources::LoadText(folder + "/" + name); !text) {
            load.errors.push_back(path + ": file not found");
        } else if (auto design = ParseLevelDesign(*text, path, load.errors)) {
            // A mismatch leaves load.design null although the text parsed well: a file 12 that
            // stores the name "13" yields one message and no design.
            if (design->name != name)
                load.errors.push_back(path + ": name: \"" + design->name +
                                      "\" does not match the file name \"" + name + "\"");
            else
                load.design = std::make_shared<const LevelScriptableObject>(std::move(*design));
        }
        // Reached only when the memo has no entry, so repeated calls do not log the same problem
        // again.
        LogAll(load.errors);
        it = memo.emplace(path, std::move(load)).first;
    }
    if (errors)
        errors->insert(errors->end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.design;
}

} // namespace

std::shared_ptr<const LevelScriptableObject> LoadLevelDesign(const std::string& name, Errors* errors) {
    return LoadDesignAt("levels", name, errors);
}

std::shared_ptr<const LevelScriptableObject> LoadLevelSolution(const std::string& name, Errors* errors) {
    return LoadDesignAt("levelsolutions", name, errors);
}

} // namespace Kelvo::LevelLoader

namespace Kelvo {
namespace {

// When parsing fails the list stays default-constructed, so callers still receive a valid
// reference and must look at the errors to tell the difference.
struct ListLoad {
    ListLevelConfig list;
    std::vector<std::string> errors;
};
struct GridLoad {
    GridConfig config;
    std::vector<std::string> errors;
};

// The returned reference points into the caller's map. std::map does not move its elements on
// insertion, so references stay valid when another path is loaded later. The parse callable must
// start its messages with the given path, or the filter below will not log them.
template <class Load, class Parse>
const Load& LoadConfigOnce(std::map<std::string, Load>& memo, const std::string& resource, Parse parse) {
    const std::string path = Platform::Resources::FullPath(resource);
    auto it = memo.find(path);
    if (it == memo.end()) {
        Load load;
        if (const auto text = Platform::Resources::LoadText(resource); !text)
            load.errors.push_back(path + ": file not found");
        else
            parse(*text, path, load);
        // Design errors were logged by their own loads.
        for (const auto& e : load.errors)
            if (e.rfind(path, 0) == 0)
                Platform::Debug::LogError(e);
        it = memo.emplace(path, std::move(load)).first;
    }
    return it->second;
}

} // namespace

const ListLevelConfig& LoadListLevelConfig(std::vector<std::string>* errors) {
    static std::map<std::string, ListLoad> memo;
    const auto& load = LoadConfigOnce(
        memo, "config/ListLevelConfig", [](const std::string& text, const std::string& path, ListLoad& out) {
            // Going through LoadLevelDesign rather than parsing here makes the list share its
            // design objects with direct callers.
            const auto resolve = [](const std::string& name, LevelLoader::Errors& designErrors) {
                return LevelLoader::LoadLevelDesign(name, &designErrors);
            };
            if (auto list = LevelLoader::ParseListLevelConfig(text, path, resolve, out.errors))
                out.list = std::move(*list);
            const std::string tablesResource = "config/LevelDesignTotalPipeConfig";
            const auto tablesText = Platform::Resources::LoadText(tablesResource);
            // The tables file is optional: without it the list keeps whatever tables it held, and
            // nothing is reported.
            if (!tablesText)
                return;
            const std::string tablesPath = Platform::Resources::FullPath(tablesResource);
            // Collected apart because these messages begin with the tables' own path, which the
            // prefix filter in LoadConfigOnce would pass over. They are logged below and then
            // joined to the rest.
            LevelLoader::Errors tableErrors;
            if (auto tables =
                    LevelLoader::ParseLevelDesignTotalPipeConfig(*tablesText, tablesPath, tableErrors)) {
                // With tables in both places the list's own stay in force and the separate file's
                // are dropped with an error.
                if (!out.list.listLevelDesignTotalPipeConfig.empty())
                    tableErrors.push_back(tablesPath + ": listLevelDesignTotalPipeConfig: " + path +
                                          " already holds the pipe-count tables; keep them in one file");
                else
                    out.list.listLevelDesignTotalPipeConfig = std::move(*tables);
            }
            for (const auto& e : tableErrors)
                Platform::Debug::LogError(e);
            out.errors.insert(out.errors.end(), tableErrors.begin(), tableErrors.end());
        });
    if (errors)
        errors->insert(errors->end(), load.errors.begin(), load.errors.end());
    return load.list;
}

const GridConfig& LoadGridConfig(std::vector<std::string>* errors) {
    static std::map<std::string, GridLoad> memo;
    const auto& load = LoadConfigOnce(
        memo, "config/GridConfig", [](const std::string& text, const std::string& path, GridLoad& out) {
            // On refused text out.config keeps its default values, and those are what callers then
            // get.
            if (auto config = LevelLoader::ParseGridConfig(text, path, out.errors))
                out.config = std::move(*config);
        });
    if (errors)
        errors->insert(errors->end(), load.errors.begin(), load.errors.end());
    return load.config;
}

} // namespace Kelvo
