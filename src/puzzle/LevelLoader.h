#pragma once
// Reading and writing the stored designs, solutions, the level list and the tile-template table.
//
// Files live under the resources root: designs at levels/<name>.json, solutions at
// levelsolutions/<name>.json, the tables at config/ListLevelConfig.json,
// config/LevelDesignTotalPipeConfig.json and config/GridConfig.json.
// Every problem is reported as "<file>: <field>: <what is wrong>"; malformed input never throws.
// Loads are memoised by full path for the whole run; the parse functions are pure.
#include "puzzle/GridConfig.h"
#include "puzzle/LevelScriptableObject.h"
#include "puzzle/ListLevelConfig.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo::LevelLoader {

using Errors = std::vector<std::string>;
using DesignResolver =
    std::function<std::shared_ptr<const LevelScriptableObject>(const std::string& name, Errors& errors)>;

// `file` only names the source in messages. A design with any problem is refused (nullopt).
std::optional<LevelScriptableObject> ParseLevelDesign(std::string_view text, const std::string& file,
                                                      Errors& errors);
// Entries with a problem are left out and reported; nullopt only when the text is no level list at all.
std::optional<ListLevelConfig> ParseListLevelConfig(std::string_view text, const std::string& file,
                                                    const DesignResolver& resolve, Errors& errors);
std::optional<GridConfig> ParseGridConfig(std::string_view text, const std::string& file, Errors& errors);
// The pipe-count tables, one per difficulty version: {"listLevelDesignTotalPipeConfig": [table...]}.
// nullopt when any table has a problem.
std::optional<std::vector<LevelDesignTotalPipeConfig>>
ParseLevelDesignTotalPipeConfig(std::string_view text, const std::string& file, Errors& errors);

// levels/<name> and levelsolutions/<name>; null on failure. The stored name must be the file's name.
std::shared_ptr<const LevelScriptableObject> LoadLevelDesign(const std::string& name,
                                                             Errors* errors = nullptr);
std::shared_ptr<const LevelScriptableObject> LoadLevelSolution(const std::string& name,
                                                               Errors* errors = nullptr);

// Enumeration value names, for messages and listings.
const char* ShapeTypeName(ShapeTypeEnum shape);
const char* GameModeName(GameModesEnum mode);

// Readable, stable text: one cell or list entry per line.
std::string WriteLevelDesign(const LevelScriptableObject& design);
std::string WriteListLevelConfig(const ListLevelConfig& list);
std::string WriteGridConfig(const GridConfig& config);

} // namespace Kelvo::LevelLoader

namespace Kelvo {

// The level list with every design it names, loaded once per resources root. Its pipe-count tables
// come from config/LevelDesignTotalPipeConfig.json when the list itself holds none. Problems are
// logged at error level on the first load and, when `errors` is given, appended to it on every call.
const ListLevelConfig& LoadListLevelConfig(std::vector<std::string>* errors = nullptr);
const GridConfig& LoadGridConfig(std::vector<std::string>* errors = nullptr);

} // namespace Kelvo
