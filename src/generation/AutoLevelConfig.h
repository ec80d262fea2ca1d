#pragma once
// The direction table: which pipe shape and turn joins a cell to the path neighbours on given sides.
#include "platform/engine/Math.h"
#include "platform/reflect/Fields.h"
#include "puzzle/LevelDesign.h"

#include <string>
#include <vector>

namespace Kelvo {

struct ConvertTile {
    // Ascending direction indices of the open sides, e.g. "02" for up and down.
    std::string directID;
    ShapeTypeEnum shape = ShapeTypeEnum::Empty;
    float rotation = 0.0f;

    friend bool operator==(const ConvertTile&, const ConvertTile&) = default;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(ConvertTile, directID), KELVO_FIELD(ConvertTile, shape),
                                   KELVO_FIELD(ConvertTile, rotation));
    }
};

class AutoLevelConfig {
public:
    // Rows for the tile layouts at rotation 0 (straight left-right, corner right-down, tee up-left-down)
    // and +90 as one clockwise quarter turn. There is no four-way shape.
    std::vector<ConvertTile> listConvert{
        {"13", ShapeTypeEnum::Straight, 0.0f}, {"02", ShapeTypeEnum::Straight, 90.0f},
        {"12", ShapeTypeEnum::Corner, 0.0f},   {"23", ShapeTypeEnum::Corner, 90.0f},
        {"03", ShapeTypeEnum::Corner, 180.0f}, {"01", ShapeTypeEnum::Corner, 270.0f},
        {"023", ShapeTypeEnum::Tee, 0.0f},     {"013", ShapeTypeEnum::Tee, 90.0f},
        {"012", ShapeTypeEnum::Tee, 180.0f},   {"123", ShapeTypeEnum::Tee, 270.0f},
    };
    // Index order of the keys: up, right, down, left.
    std::vector<Platform::Vector2Int> m_ListDirection{{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    std::vector<Platform::Vector2Int> testInput;
    ConvertTile testOutput;

    // The key of a set of directions (repeats count once).
    std::string GetDirectID(const std::vector<Platform::Vector2Int>& directions) const;
    // A key without a row logs "convertTile: <key>" and gives an Empty row.
    ConvertTile GetConvertTile(const std::vector<Platform::Vector2Int>& directions) const;
    void Test() { testOutput = GetConvertTile(testInput); }

    static constexpr auto Fields() { return Platform::FieldList(KELVO_FIELD(AutoLevelConfig, listConvert)); }
};

} // namespace Kelvo
