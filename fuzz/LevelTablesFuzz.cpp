// The level list, the pipe-count tables and the tile-template table.
// Selector byte % 3: 0 the level list (its names resolved against the shipped designs), 1 the pipe-count
// tables, 2 the tile-template table.
#include "FuzzInput.h"
#include "puzzle/LevelLoader.h"

#include <cstdio>
#include <string>

namespace {

// Only the shipped design names are looked up, so a fuzzed name never reads an arbitrary path.
std::shared_ptr<const Kelvo::LevelScriptableObject> Resolve(const std::string& name,
                                                            Kelvo::LevelLoader::Errors& errors) {
    int number = 0;
    char rest = 0;
    if (name.size() == 9 && std::sscanf(name.c_str(), "Level_%3d%c", &number, &rest) == 1 && number >= 1 &&
        number <= 264)
        return Kelvo::LevelLoader::LoadLevelDesign(name, &errors);
    errors.push_back("no design named " + name);
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = Kelvo::Fuzz::Split(data, size);
    Kelvo::LevelLoader::Errors errors;
    switch (input.selector % 3) {
    case 0:
        if (auto list = Kelvo::LevelLoader::ParseListLevelConfig(input.text, "config/ListLevelConfig.json",
                                                                 Resolve, errors))
            (void)Kelvo::LevelLoader::WriteListLevelConfig(*list);
        break;
    case 1:
        (void)Kelvo::LevelLoader::ParseLevelDesignTotalPipeConfig(
            input.text, "config/LevelDesignTotalPipeConfig.json", errors);
        break;
    default:
        if (auto grid = Kelvo::LevelLoader::ParseGridConfig(input.text, "config/GridConfig.json", errors))
            (void)Kelvo::LevelLoader::WriteGridConfig(*grid);
        break;
    }
    return 0;
}
