/*
 * Turns JSON text into level designs, level lists, grid configs and pipe tables, and writes the
 * first three back as text. Each parse function creates a Reader, gets a root object from
 * ParseText, lets the Reader fill the records from their field lists, then runs the value checks
 * that types alone cannot express. Problems are added to the caller's error list with file and
 * field path, and the Reader's own failure count decides what is accepted. Designs, grid configs
 * and separate pipe tables are all or nothing, while a level list comes back with just its good
 * entries. The writers build a tree and share one layout routine.
 */
#include "puzzle/LevelLoader.h"

#include "persistence/JsonDotNetModule.h"
#include "persistence/JsonFields.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <type_traits>
#include <utility>

namespace Kelvo::LevelLoader {
namespace {

// Shortest text that reads back as the same float.
std::string Number(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the returned end pointer sets the length. The
    // shortest form of a float fits well within 32 characters.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string Describe(const JsonTree& node) {
    if (node.is_object())
        return "an object";
    if (node.is_array())
        return "an array of " + std::to_string(node.size());
    // With the default handler, dump throws on invalid UTF-8; replacing the bad bytes keeps an
    // error message from becoming an exception.
    std::string text = node.dump(-1, ' ', false, JsonTree::error_handler_t::replace);
    // Text of up to 40 bytes is shown whole; longer text becomes 37 bytes plus three dots, 40
    // again.
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return std::string(node.type_name()) + " " + text;
}

// An empty path stands for the root, so its keys get no leading dot: "" and "Cols" give "Cols",
// while "LevelGrid[3]" and "Position" give "LevelGrid[3].Position".
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// The primary template has no definition, so reading an enum without a specialisation fails to
// compile instead of accepting unknown numbers.
template <class E> struct EnumInfo;
template <> struct EnumInfo<ShapeTypeEnum> {
    static constexpr const char* name = "ShapeTypeEnum";
    static constexpr const char* values = "0 to 9, or 99";
    // Must agree with the enumerators, including the gap: 9 and 99 pass, 10 and 98 do not.
    static bool Known(int v) { return (v >= 0 && v <= 9) || v == 99; }
};
template <> struct EnumInfo<LinkTypeEnum> {
    static constexpr const char* name = "LinkTypeEnum";
    static constexpr const char* values = "0 to 2";
    static bool Known(int v) { return v >= 0 && v <= 2; }
};
template <> struct EnumInfo<GameModesEnum> {
    static constexpr const char* name = "GameModesEnum";
    static constexpr const char* values = "0 to 2";
    static bool Known(int v) { return v >= 0 && v <= 2; }
};

template <class T> inline constexpr bool kIsVector = false;
template <class U, class A> inline constexpr bool kIsVector<std::vector<U, A>> = true;

// Strict reading driven by the field lists: every listed field is required and every problem is
// collected, so one pass reports all of them.
class Reader {
public:
    Reader(const std::string& file, Errors& errors) : m_File(file), m_Errors(errors) {}

    // Every problem goes through here so that the message and the count stay in step. An empty
    // field means the root.
    void Fail(const std::string& field, const std::string& problem) {
        m_Errors.push_back(m_File + ": " + (field.empty() ? std::string("(root)") : field) + ": " + problem);
        ++m_Failures;
    }
    int Failures() const { return m_Failures; }

    // Picks the reading by the type of out at compile time. A scalar is left untouched on failure,
    // whereas a vector or record may end up partly filled, so callers have to heed the result. The
    // bool branch must precede the integral one, because bool is an integral type too.
    template <class T> bool Read(const JsonTree& node, const std::string& field, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!node.is_boolean())
                return Expected(field, "true or false", node);
            out = node.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            int number = 0;
            // Going through int gives enums the integer rules: 2.0 is read as 2, while 2.5 or a
            // name in quotes is refused.
            if (!Read(node, field, number))
                return false;
            if (!EnumInfo<T>::Known(number)) {
                Fail(field, std::to_string(number) + " is not a " + EnumInfo<T>::name + " value (" +
                                EnumInfo<T>::values + ")");
                return false;
            }
            out = static_cast<T>(number);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            if (node.is_number_integer()) {
                // JSON integers may be signed or unsigned 64-bit. Widening both before the range
                // test makes 3000000000 compare above the int maximum instead of wrapping to a
                // negative number.
                const auto wide = node.is_number_unsigned()
                                      ? static_cast<long double>(node.get<std::uint64_t>())
                                      : static_cast<long double>(node.get<std::int64_t>());
                if (wide < static_cast<long double>(std::numeric_limits<T>::min()) ||
                    wide > static_cast<long double>(std::numeric_limits<T>::max()))
                    return Expected(field, "an integer in range", node);
                out = static_cast<T>(wide);
                return true;
            }
            // Integral values written with a fraction part (4.0) are accepted.
            if (node.is_number_float()) {
                const double v = node.get<double>();
                // The range is tested before the cast, since converting an out-of-range double to
                // an integer is undefined. 4.5 fails the floor test and falls through to the
                // message below.
                if (std::isfinite(v) && v == std::floor(v) && v >= std::numeric_limits<T>::min() &&
                    v <= std::numeric_limits<T>::max()) {
                    out = static_cast<T>(v);
                    return true;
                }
            }
            return Expected(field, "an integer", node);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!node.is_number())
                return Expected(field, "a number", node);
            const double v = node.get<double>();
            // A double such as 1e39 is finite but too large for a float, so it is refused before
            // the narrowing cast.
            if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
                return Expected(field, "a number in range", node);
            out = static_cast<T>(v);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!node.is_string())
                return Expected(field, "a string", node);
            out = node.get<std::string>();
            return true;
        } else if constexpr (std::is_same_v<T, Platform::Vector3>) {
            if (!node.is_array() || node.size() != 3)
                return Expected(field, "an array of 3 numbers [x, y, z]", node);
            bool ok = true;
            // Read stands to the left of && so that it runs for each component even after one has
            // failed; swapped, the first failure would hide the later ones.
            for (int i = 0; i < 3; ++i)
                ok = Read(node[static_cast<std::size_t>(i)], Index(field, static_cast<std::size_t>(i)),
                          out[i]) &&
                     ok;
            return ok;
        } else if constexpr (kIsVector<T>) {
            if (!node.is_array())
                return Expected(field, "an array", node);
            // Elements are read into a fresh vector that replaces whatever out held, even when
            // some failed. Failed scalar elements keep their zero value, so positions still match
            // the file.
            T values(node.size());
            bool ok = true;
            for (std::size_t i = 0; i < node.size(); ++i)
                ok = Read(node[i], Index(field, i), values[i]) && ok;
            out = std::move(values);
            return ok;
        } else if constexpr (Platform::HasFields<T>) {
            if (!node.is_object())
                return Expected(field, "an object", node);
            bool ok = true;
            // Visits the record's own field list, not the keys of the JSON object, so a missing
            // key is reported and an extra key is ignored.
            Platform::ForEachField(out, [&](std::string_view name, auto& member) {
                ok = ReadMember(node, field, name, member) && ok;
            });
            return ok;
        } else {
            // The condition depends on T, so it fires only when this branch is instantiated for an
            // unsupported type, not whenever the template is compiled.
            static_assert(!sizeof(T), "no strict reading for this type");
        }
    }

    // Expects object to be a JSON object already. On a missing key, out keeps its value, which
    // lets callers rely on the defaults they set beforehand.
    template <class T>
    bool ReadMember(const JsonTree& object, const std::string& path, std::string_view key, T& out) {
        const auto it = object.find(key);
        if (it == object.end()) {
            Fail(Join(path, key), "missing");
            return false;
        }
        return Read(*it, Join(path, key), out);
    }

private:
    // Returns false so that a branch of Read can report and leave in one statement.
    bool Expected(const std::string& field, const char* what, const JsonTree& node) {
        Fail(field, std::string("expected ") + what + ", found " + Describe(node));
        return false;
    }

    // Both are references: the file name and the error list must outlive the Reader.
    const std::string& m_File;
    Errors& m_Errors;
    // Counts this Reader's problems only. The shared error list may already hold messages from
    // other files, so its size cannot tell whether this one is good.
    int m_Failures = 0;
};

// A returned tree is sure to have an object at its root, which the callers' key lookups build on.
// Both ways of failing have been reported by then.
std::optional<JsonTree> ParseText(std::string_view text, Reader& reader) {
    std::string error;
    auto tree = JsonDotNetModule().Parse(text, error);
    if (!tree)
        reader.Fail("", "not valid JSON: " + error);
    else if (!tree->is_object()) {
        reader.Fail("", "expected an object, found " + Describe(*tree));
        return std::nullopt;
    }
    return tree;
}

bool IsWhole(float v) {
    return v == std::floor(v);
}
// Works for negative and repeated turns: -90 leaves -0, which equals 0, and 450 leaves 0, while 45
// leaves 45.
bool IsQuarterTurn(float v) {
    return std::fmod(v, 90.0f) == 0.0f;
}

// Turns beyond this many degrees are refused: they would not convert to a quarter-turn count.
constexpr float kMaxTurn = 36000.0f;

// Answers whether the cell stands on a board cell, so that its BoardId is meaningful.
bool CheckCell(const LevelScriptableObject& design, std::size_t i, Reader& reader) {
    const auto& cell = design.LevelGrid[i];
    const std::string field = Index("LevelGrid", i);
    const auto& p = cell.Position;
    bool whole = true;
    // Only x and z place the cell on the board; y is held to 0 separately.
    for (int axis : {0, 2}) {
        if (!IsWhole(p[axis])) {
            reader.Fail(Index(field + ".Position", static_cast<std::size_t>(axis)),
                        Number(p[axis]) + " is not a whole number");
            whole = false;
        }
    }
    if (p.y != 0.0f)
        reader.Fail(field + ".Position[1]", "must be 0, found " + Number(p.y));
    // Both upper bounds are exclusive: with 5 columns, x may be 0 to 4.
    const bool inside = p.x >= 0 && p.z >= 0 && p.x < static_cast<float>(design.Cols) &&
                        p.z < static_cast<float>(design.Rows);
    // A fractional position has been reported above, so it gets no second message about the board.
    if (whole && !inside)
        reader.Fail(field + ".Position", "(" + Number(p.x) + ", " + Number(p.z) + ") lies outside the " +
                                             std::to_string(design.Cols) + " x " +
                                             std::to_string(design.Rows) + " board");
    for (int axis = 0; axis < 3; ++axis) {
        const float r = cell.Rotation[axis];
        const std::string at = Index(field + ".Rotation", static_cast<std::size_t>(axis));
        // The tests form a chain, so an axis gets at most one message: 45 about x is reported as
        // no multiple of 90, and 90 about x as a turn about the wrong axis.
        if (std::fabs(r) > kMaxTurn)
            reader.Fail(at, Number(r) + " lies outside +-" + Number(kMaxTurn));
        else if (!IsQuarterTurn(r))
            reader.Fail(at, Number(r) + " is not a multiple of 90");
        else if (axis != 1 && r != 0.0f)
            reader.Fail(at, "only the turn about y may be non-zero, found " + Number(r));
    }
    if (cell.ShapeType == ShapeTypeEnum::LongStraight)
        reader.Fail(field + ".ShapeType",
                    "99 (LongStraight) is only for background pipes, not a design cell");
    if (cell.IsEmpty() && cell.LinkType != LinkTypeEnum::Regular)
        reader.Fail(field + ".LinkType", "an empty cell cannot be the source or the finish");
    // Wrong turns, shapes or links do not count here: such a cell still occupies its place and
    // takes part in the duplicate check.
    return whole && inside;
}

// Runs after a full read, so all fields are set, but goes on after a bad value. With Cols at 0,
// every cell at a whole position is therefore reported as outside the board as well.
void CheckDesign(const LevelScriptableObject& design, Reader& reader) {
    if (design.name.empty())
        reader.Fail("name", "must not be empty");
    if (design.Cols < 1)
        reader.Fail("Cols", "must be at least 1, found " + std::to_string(design.Cols));
    if (design.Rows < 1)
        reader.Fail("Rows", "must be at least 1, found " + std::to_string(design.Rows));
    if (design.LevelFeatures.StepsNum < 0)
        reader.Fail("LevelFeatures.StepsNum", "must not be negative");
    if (design.LevelFeatures.WaterNum < 0)
        reader.Fail("LevelFeatures.WaterNum", "must not be negative");
    // Maps a board id to the index of the first cell that claimed it.
    std::map<std::pair<int, int>, std::size_t> used;
    for (std::size_t i = 0; i < design.LevelGrid.size(); ++i) {
        // A cell at x 1.5 would truncate to column 1 and could clash with the real cell there, so
        // cells without a usable position are skipped.
        if (!CheckCell(design, i, reader))
            continue;
        const auto id = design.LevelGrid[i].BoardId();
        // emplace leaves an existing entry alone, so with cells 2, 5 and 7 on one spot, the
        // messages for 5 and 7 both name 2.
        const auto [it, inserted] = used.emplace(std::make_pair(id.x, id.y), i);
        if (!inserted)
            reader.Fail(Index("LevelGrid", i) + ".Position",
                        "(" + std::to_string(id.x) + ", " + std::to_string(id.y) + ") is already used by " +
                            Index("LevelGrid", it->second));
    }
}

// Checks one table and reports every problem in it; callers compare the Reader's failure count if
// they need a verdict.
void CheckPipeTable(const LevelDesignTotalPipeConfig& table, const std::string& field, Reader& reader) {
    if (table.listInfo.empty())
        reader.Fail(field + ".listInfo", "must hold at least one range");
    for (std::size_t i = 0; i < table.listInfo.size(); ++i) {
        const auto& info = table.listInfo[i];
        const std::string at = Index(field + ".listInfo", i);
        if (info.levelStart < 1)
            reader.Fail(at + ".levelStart", "must be at least 1, found " + std::to_string(info.levelStart));
        // Starts must rise strictly: with 1, 10, 10 the third range is refused. The first range
        // has no predecessor, hence the test on i.
        if (i > 0 && info.levelStart <= table.listInfo[i - 1].levelStart)
            reader.Fail(at + ".levelStart", "must be above the previous range's " +
                                                std::to_string(table.listInfo[i - 1].levelStart));
        if (info.minPipe > info.maxPipe)
            reader.Fail(at + ".minPipe", "is above maxPipe");
        if (info.divideConstraint < 0)
            reader.Fail(at + ".divideConstraint", "must not be negative");
        if (info.divideConstraintMinPipe > info.divideConstraintMaxPipe)
            reader.Fail(at + ".divideConstraintMinPipe", "is above divideConstraintMaxPipe");
        if (info.IsNoLimit() && i + 1 == table.listInfo.size())
            reader.Fail(at, "a range without pipe limits cannot be the last one");
        if (!info.IsHaveNormalLimit() && info.IsHaveDivideLimit())
            reader.Fail(at, "a range with only a divide limit has no designs for its other levels");
    }
}

// One level on each line below the root: cells and list entries stay on a line each.
void WriteReadable(const JsonTree& node, int depth, std::string& out) {
    // Breaks lines in the root object and in arrays directly under it whose first element is an
    // object, such as LevelGrid. Empty arrays, arrays of plain values and everything deeper stay
    // on one line.
    const bool breakLines = (node.is_object() && depth == 0) ||
                            (node.is_array() && depth == 1 && !node.empty() && node.front().is_object());
    if (!node.is_object() && !node.is_array()) {
        out += node.dump(-1, ' ', false, JsonTree::error_handler_t::replace);
        return;
    }
    const bool isObject = node.is_object();
    out += isObject ? '{' : '[';
    // Four spaces per level: root members are indented by 4, the elements of a broken array by 8.
    const std::string indent(static_cast<std::size_t>(depth + 1) * 4, ' ');
    bool first = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!first)
            out += breakLines ? "," : ", ";
        first = false;
        if (breakLines)
            out += "\n" + indent;
        // Dumping the key as a JSON string adds the quotes and escapes any special characters.
        if (isObject)
            out += JsonTree(it.key()).dump() + ": ";
        WriteReadable(*it, depth + 1, out);
    }
    // The closing bracket goes one level back, in line with the line that opened the block.
    if (breakLines)
        out += "\n" + std::string(static_cast<std::size_t>(depth) * 4, ' ');
    out += isObject ? '}' : ']';
}

std::string Readable(const JsonTree& tree) {
    std::string out;
    WriteReadable(tree, 0, out);
    return out + "\n";
}

} // namespace

// There is no default case, so compilers that check switches over enums can point out a missing
// enumerator. A number outside the enum ends up at "?".
const char* ShapeTypeName(ShapeTypeEnum shape) {
    switch (shape) {
    case ShapeTypeEnum::Empty:
        return "Empty";
    case ShapeTypeEnum::Straight:
        return "Straight";
    case ShapeTypeEnum::Corner:
        return "Corner";
    case ShapeTypeEnum::Tee:
        return "Tee";
    case ShapeTypeEnum::StraightFixed:
        return "StraightFixed";
    case ShapeTypeEnum::CornerFixed:
        return "CornerFixed";
    case ShapeTypeEnum::TeeFixed:
        return "TeeFixed";
    case ShapeTypeEnum::Watermill:
        return "Watermill";
    case ShapeTypeEnum::Screw:
        return "Screw";
    case ShapeTypeEnum::Geyser:
        return "Geyser";
    case ShapeTypeEnum::LongStraight:
        return "LongStraight";
    }
    return "?";
}

const char* GameModeName(GameModesEnum mode) {
    switch (mode) {
    case GameModesEnum::Simple:
        return "Simple";
    case GameModesEnum::LimitedSteps:
        return "LimitedSteps";
    case GameModesEnum::LimitedWater:
        return "LimitedWater";
    }
    return "?";
}

// Works in two stages: the value checks run only once every field has been read, because they
// would otherwise judge default values. A design is returned only if neither stage found a
// problem, so holders can count on whole, distinct cell positions on the board and quarter turns.
std::optional<LevelScriptableObject> ParseLevelDesign(std::string_view text, const std::string& file,
                                                      Errors& errors) {
    Reader reader(file, errors);
    const auto tree = ParseText(text, reader);
    if (!tree)
        return std::nullopt;
    LevelScriptableObject design;
    if (!reader.Read(*tree, "", design))
        return std::nullopt;
    CheckDesign(design, reader);
    if (reader.Failures() > 0)
        return std::nullopt;
    return design;
}

// Gives nullopt only when the text is not a JSON object. Otherwise a list comes back even if
// problems were found, so callers must look at errors too. Bad entries are left out, which shifts
// later ones: if entry 1 of three fails, entry 2 of the file becomes index 1 in the result.
std::optional<ListLevelConfig> ParseListLevelConfig(std::string_view text, const std::string& file,
                                                    const DesignResolver& resolve, Errors& errors) {
    Reader reader(file, errors);
    const auto tree = ParseText(text, reader);
    if (!tree)
        return std::nullopt;
    ListLevelConfig list;
    const auto entries = tree->find("listLevelConfig");
    if (entries == tree->end()) {
        reader.Fail("listLevelConfig", "missing");
    } else if (!entries->is_array()) {
        reader.Fail("listLevelConfig", "expected an array, found " + Describe(*entries));
    } else {
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const auto& node = (*entries)[i];
            const std::string field = Index("listLevelConfig", i);
            // Comparing against this count judges each entry by its own problems, not by those of
            // earlier entries.
            const int before = reader.Failures();
            if (!node.is_object()) {
                reader.Fail(field, "expected an object, found " + Describe(node));
                continue;
            }
            // The counts start at 0, so one that is missing or unreadable passes the negative test
            // below and is reported once.
            LevelConfig config;
            std::string name;
            reader.ReadMember(node, field, "levelData", name);
            reader.ReadMember(node, field, "minMove", config.minMove);
            reader.ReadMember(node, field, "gridSolutionCount", config.gridSolutionCount);
            reader.ReadMember(node, field, "gridMoveCount", config.gridMoveCount);
            // Emptiness is tested only after a successful read; a missing list would otherwise be
            // reported twice.
            if (reader.ReadMember(node, field, "listRotateConfig", config.listRotateConfig) &&
                config.listRotateConfig.empty())
                reader.Fail(field + ".listRotateConfig", "needs at least one rotation variant");
            for (const auto& [key, value] : {std::pair{"minMove", config.minMove},
                                             std::pair{"gridSolutionCount", config.gridSolutionCount},
                                             std::pair{"gridMoveCount", config.gridMoveCount}})
                if (value < 0)
                    reader.Fail(field + "." + key, "must not be negative");
            // The name is also empty when levelData was missing or no string. That has been
            // reported by then, and the count comparison in the other branch avoids a second
            // message.
            if (!name.empty()) {
                // Messages that resolve adds to errors do not raise this Reader's count. The Fail
                // on a null design is what keeps the entry out of the list.
                config.levelData = resolve(name, errors);
                if (!config.levelData)
                    reader.Fail(field + ".levelData", "the design \"" + name + "\" did not load");
            } else if (reader.Failures() == before) {
                reader.Fail(field + ".levelData", "must name a design");
            }
            if (reader.Failures() == before)
                list.listLevelConfig.push_back(std::move(config));
        }
    }
    // The pipe tables are checked even when the level entries had problems, so one pass covers
    // both halves. Problems found here are only reported; the tables stay in the list.
    if (reader.ReadMember(*tree, "", "listLevelDesignTotalPipeConfig", list.listLevelDesignTotalPipeConfig))
        for (std::size_t i = 0; i < list.listLevelDesignTotalPipeConfig.size(); ++i)
            CheckPipeTable(list.listLevelDesignTotalPipeConfig[i], Index("listLevelDesignTotalPipeConfig", i),
                           reader);
    return list;
}

std::optional<GridConfig> ParseGridConfig(std::string_view text, const std::string& file, Errors& errors) {
    Reader reader(file, errors);
    const auto tree = ParseText(text, reader);
    if (!tree)
        return std::nullopt;
    GridConfig config;
    if (!reader.Read(*tree, "", config))
        return std::nullopt;
    // Reports every entry without a template name by its index before the config is refused.
    for (std::size_t i = 0; i < config.listGrid.size(); ++i)
        if (config.listGrid[i].prefab.empty())
            reader.Fail(Index("listGrid", i) + ".prefab", "must name a template");
    if (reader.Failures() > 0)
        return std::nullopt;
    return config;
}

// Reads the same key as the level list and ignores the rest of the root object. Unlike there, a
// single bad range refuses all the tables.
std::optional<std::vector<LevelDesignTotalPipeConfig>>
ParseLevelDesignTotalPipeConfig(std::string_view text, const std::string& file, Errors& errors) {
    Reader reader(file, errors);
    const auto tree = ParseText(text, reader);
    if (!tree)
        return std::nullopt;
    std::vector<LevelDesignTotalPipeConfig> tables;
    if (!reader.ReadMember(*tree, "", "listLevelDesignTotalPipeConfig", tables))
        return std::nullopt;
    for (std::size_t i = 0; i < tables.size(); ++i)
        CheckPipeTable(tables[i], Index("listLevelDesignTotalPipeConfig", i), reader);
    if (reader.Failures() > 0)
        return std::nullopt;
    return tables;
}

std::string WriteLevelDesign(const LevelScriptableObject& design) {
    return Readable(JsonFields::ToTree(design));
}

// Entries are built by hand because levelData is a pointer to a design and is stored as that
// design's name, which ParseListLevelConfig resolves again. The keys must match the ones read
// there. An entry without a design is written with an empty name, which the parser refuses.
std::string WriteListLevelConfig(const ListLevelConfig& list) {
    JsonTree entries = JsonTree::array();
    for (const auto& config : list.listLevelConfig) {
        JsonTree entry = JsonTree::object();
        entry["levelData"] = config.levelData ? config.levelData->name : std::string();
        entry["minMove"] = config.minMove;
        entry["gridSolutionCount"] = config.gridSolutionCount;
        entry["gridMoveCount"] = config.gridMoveCount;
        entry["listRotateConfig"] = JsonFields::ToTree(config.listRotateConfig);
        entries.push_back(std::move(entry));
    }
    JsonTree root = JsonTree::object();
    root["listLevelConfig"] = std::move(entries);
    root["listLevelDesignTotalPipeConfig"] = JsonFields::ToTree(list.listLevelDesignTotalPipeConfig);
    return Readable(root);
}

std::string WriteGridConfig(const GridConfig& config) {
    return Readable(JsonFields::ToTree(config));
}

} // namespace Kelvo::LevelLoader
