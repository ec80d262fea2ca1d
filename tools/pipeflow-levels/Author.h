#pragma once
// The shipped level set, made from footprints and seeds so that re-running reproduces every file.
//
// A footprint (config/LevelFootprintConfig.json) is a rectangle with holes plus what the design should
// hold: side loops closed by tees, one-ended special tiles on tee branches, fixed path tiles, and the
// game mode. The author lays a seeded path from an edge source to an edge finish, each left with a
// single non-empty neighbour so that the footprint also serves generated levels, dresses the rest
// with filler pipes and scrambles the path.
#include "puzzle/LevelDesign.h"
#include "puzzle/LevelScriptableObject.h"

#include <array>
#include <string>
#include <vector>

namespace Kelvo::Tools {

struct LevelFootprint {
    std::string name;
    int cols = 0;
    int rows = 0;
    std::vector<std::array<int, 2>> holes;
    int seed = 0;
    double minPathRatio = 0.35; // least share of the free cells on the main path
    int loops = 0;              // side branches that leave and rejoin the path, each closed by two tees
    int specials = 0;           // one-ended tiles at the end of a tee's branch
    int fixed = 0;              // path tiles made untappable
    GameModesEnum gameMode = GameModesEnum::Simple;
};

struct AuthoredLevel {
    LevelScriptableObject design;   // scrambled, as played
    LevelScriptableObject solution; // the same cells, solved
};

inline constexpr const char* kFootprintFile = "config/LevelFootprintConfig.json";

// Reads the footprints; problems are "<file>: <field>: <what is wrong>".
std::vector<LevelFootprint> ParseFootprints(const std::string& text, const std::string& file,
                                            std::vector<std::string>& errors);

// Throws std::runtime_error when no design fits the footprint.
AuthoredLevel AuthorLevel(const LevelFootprint& footprint, int index);

// Writes levels/, levelsolutions/ and config/ListLevelConfig.json under `outDir` from the footprints
// in `footprintFile`, and removes designs and solutions there that the set no longer holds. Answers
// false with `error` set on a bad footprint file or a file that cannot be written.
bool WriteLevelSet(const std::string& footprintFile, const std::string& outDir, std::string& error);

} // namespace Kelvo::Tools
