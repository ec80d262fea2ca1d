// A full board for the generator: every cell of a cols x rows rectangle is usable, with the source
// and the finish on a row above its two top corners. The corpus test and the generation benchmark
// both use it, so their full-board figures are for the same board.
#pragma once

#include "puzzle/LevelScriptableObject.h"

#include <string>

namespace Kelvo::Testing {

inline LevelScriptableObject OpenRectangle(int cols, int rows) {
    LevelScriptableObject d;
    d.name = "rect" + std::to_string(cols) + "x" + std::to_string(rows);
    d.Cols = cols;
    d.Rows = rows + 1;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const bool top = y == rows;
            if (top && x != 0 && x != cols - 1)
                continue;
            ScriptableObjStruct c;
            c.Position = {static_cast<float>(x), 0.0f, static_cast<float>(y)};
            c.ShapeType = ShapeTypeEnum::Straight;
            if (top) {
                c.LinkType = x == 0 ? LinkTypeEnum::In : LinkTypeEnum::Out;
                c.Rotation = {0.0f, 90.0f, 0.0f};
            }
            d.LevelGrid.push_back(c);
        }
    return d;
}

} // namespace Kelvo::Testing
