#pragma once
// The shipped starter set of designs, made from fixed seeds so that re-running reproduces every file.
#include "puzzle/LevelScriptableObject.h"

#include <string>
#include <vector>

namespace Kelvo::Tools {

struct AuthoredLevel {
    LevelScriptableObject design;   // scrambled, as played
    LevelScriptableObject solution; // the same cells, solved
};

std::vector<AuthoredLevel> AuthorStarterSet();

// Writes levels/, levelsolutions/ and config/ListLevelConfig.json under `outDir`. Answers false with
// `error` set when a file cannot be written.
bool WriteStarterSet(const std::string& outDir, std::string& error);

} // namespace Kelvo::Tools
