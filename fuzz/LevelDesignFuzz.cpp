// A design or solution file (levels/<name>.json, levelsolutions/<name>.json) as the loader reads it.
#include "puzzle/LevelLoader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Kelvo::LevelLoader::Errors errors;
    // An accepted design is also written out, as the level tools do.
    if (auto design = Kelvo::LevelLoader::ParseLevelDesign(text, "levels/Fuzz.json", errors))
        (void)Kelvo::LevelLoader::WriteLevelDesign(*design);
    return 0;
}
