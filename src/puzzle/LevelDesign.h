/*
 * Defines the plain data that makes up a board design: enums for shape, link and mode, and small
 * records for features, level number and cell. Each record has a static field list, which the
 * strict reader in LevelLoader.cpp walks, so the names listed there double as the JSON keys. The
 * shape predicates sort the enum into fixed, special and tee groups, and the cell record builds on
 * them. Nothing here validates: a cell can hold a fraction or an odd turn until the loader has
 * checked it.
 */
#pragma once
// The level design record: the shape and role of every cell of a board.
#include "platform/engine/Math.h"
#include "platform/reflect/EnumNames.h"
#include "platform/reflect/Fields.h"

#include <array>
#include <cmath>

namespace Kelvo {

// The numbers are what design files store, so renumbering changes the meaning of existing files. A
// new value also has to be admitted by EnumInfo and ShapeTypeName in LevelLoader.cpp.
enum class ShapeTypeEnum : int {
    Empty = 0,
    Straight = 1,
    Corner = 2,
    Tee = 3,
    StraightFixed = 4,
    CornerFixed = 5,
    TeeFixed = 6,
    Watermill = 7,
    Screw = 8,
    Geyser = 9,
    LongStraight = 99,
};

enum class LinkTypeEnum : int { Regular = 0, In = 1, Out = 2 };

enum class GameModesEnum : int { Simple = 0, LimitedSteps = 1, LimitedWater = 2 };

// The unnamed parameter only selects the overload by enum type; its value is never used.
constexpr auto EnumValueNames(ShapeTypeEnum) {
    using S = ShapeTypeEnum;
    return std::to_array<Platform::EnumName<S>>({{"Empty", S::Empty},
                                                 {"Straight", S::Straight},
                                                 {"Corner", S::Corner},
                                                 {"Tee", S::Tee},
                                                 {"StraightFixed", S::StraightFixed},
                                                 {"CornerFixed", S::CornerFixed},
                                                 {"TeeFixed", S::TeeFixed},
                                                 {"Watermill", S::Watermill},
                                                 {"Screw", S::Screw},
                                                 {"Geyser", S::Geyser},
                                                 {"LongStraight", S::LongStraight}});
}
constexpr auto EnumValueNames(LinkTypeEnum) {
    using L = LinkTypeEnum;
    return std::to_array<Platform::EnumName<L>>({{"Regular", L::Regular}, {"In", L::In}, {"Out", L::Out}});
}
constexpr auto EnumValueNames(GameModesEnum) {
    using G = GameModesEnum;
    return std::to_array<Platform::EnumName<G>>(
        {{"Simple", G::Simple}, {"LimitedSteps", G::LimitedSteps}, {"LimitedWater", G::LimitedWater}});
}

inline bool IsFixedShape(ShapeTypeEnum s) {
    return s == ShapeTypeEnum::StraightFixed || s == ShapeTypeEnum::CornerFixed ||
           s == ShapeTypeEnum::TeeFixed;
}
inline bool IsSpecialShape(ShapeTypeEnum s) {
    return s == ShapeTypeEnum::Watermill || s == ShapeTypeEnum::Screw || s == ShapeTypeEnum::Geyser;
}
inline bool IsTeeShape(ShapeTypeEnum s) {
    return s == ShapeTypeEnum::Tee || s == ShapeTypeEnum::TeeFixed;
}

struct LevelFeatures {
    GameModesEnum GameMode = GameModesEnum::Simple;
    int StepsNum = 0;
    int WaterNum = 0;

    // The strict reader requires every field listed here, so adding one makes files without that
    // key fail to load.
    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(LevelFeatures, GameMode), KELVO_FIELD(LevelFeatures, StepsNum),
                                   KELVO_FIELD(LevelFeatures, WaterNum));
    }
};

struct LevelAndChapterNum {
    int ChapterNum = 0;
    int LevelNum = 0;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(LevelAndChapterNum, ChapterNum),
                                   KELVO_FIELD(LevelAndChapterNum, LevelNum));
    }
};

// One cell of a design: x is the column, z the row; only the turn about y varies.
struct ScriptableObjStruct {
    // Counted in cells, not world units: the loader accepts whole x in 0 to Cols - 1, whole z in 0
    // to Rows - 1, and y of 0.
    Platform::Vector3 Position{0.0f};
    // Degrees, in multiples of 90 once loaded.
    Platform::Vector3 Rotation{0.0f};
    ShapeTypeEnum ShapeType = ShapeTypeEnum::Empty;
    LinkTypeEnum LinkType = LinkTypeEnum::Regular;

    // Truncated toward zero, as the board matches tiles by it.
    Platform::Vector2Int BoardId() const {
        // The row goes from z into the id's y. Truncation maps both 1.7 and 1 to column 1, and
        // -0.5 to 0, so the id identifies a cell only when the position is whole.
        return {static_cast<int>(std::trunc(Position.x)), static_cast<int>(std::trunc(Position.z))};
    }
    bool IsSpecial() const { return IsSpecialShape(ShapeType); }
    bool IsEmpty() const { return ShapeType == ShapeTypeEnum::Empty; }

    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(ScriptableObjStruct, Position), KELVO_FIELD(ScriptableObjStruct, Rotation),
            KELVO_FIELD(ScriptableObjStruct, ShapeType), KELVO_FIELD(ScriptableObjStruct, LinkType));
    }
};

} // namespace Kelvo
