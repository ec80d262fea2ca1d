// Designs for the generator's corpus test and benchmark, so both read the same boards.
#pragma once

#include "puzzle/LevelLoader.h"
#include "puzzle/LevelScriptableObject.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Kelvo::Testing {

// Every design file of a folder in name order, each with its parsed design (none where it does not
// parse).
inline std::vector<std::pair<std::filesystem::path, std::optional<LevelScriptableObject>>>
ParseDesignFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".json")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::filesystem::path, std::optional<LevelScriptableObject>>> designs;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        LevelLoader::Errors errors;
        designs.emplace_back(file, LevelLoader::ParseLevelDesign(text.str(), file.string(), errors));
    }
    return designs;
}

// A full board: every cell of a cols x rows rectangle is usable, with the source and the finish on
// a row above its two top corners.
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
