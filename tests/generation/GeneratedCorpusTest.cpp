// Generated levels must not change: a level number is the same level on every device and in every
// release. The corpus holds one fingerprint per (design, level, settings) made by an earlier build;
// every level made now must match it bit for bit. PIPEFLOW_RECORD_CORPUS=1 rewrites the file (only
// when the generator is meant to change what it makes).
#include "generation/DesignFixtures.h"
#include "generation/RandomLevelMaker.h"
#include "puzzle/LevelLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {

const std::string kCorpus = std::string(PIPEFLOW_SOURCE_DIR) + "/tests/generation/data/generated_levels.txt";

struct Options {
    const char* name;
    bool singlePath;
    int opposite;
    float minPathRatio;
    float shuffleRatio;
};

// The stage table's range: single and double paths, one to five steps against the main direction,
// minimum lengths of 30 to 65 % of the board, 50 to 100 % of the path scrambled.
const Options kOptions[] = {
    {"default", false, 5, 0.5f, 0.8f},
    {"single", true, 1, 0.3f, 0.5f},
    {"long", false, 3, 0.65f, 1.0f},
};

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    void Add(float f) { Add(std::bit_cast<std::uint32_t>(f)); }
    void Add(const std::vector<ScriptableObjStruct>& cells) {
        Add(static_cast<std::uint32_t>(cells.size()));
        for (const auto& c : cells) {
            Add(c.Position.x), Add(c.Position.y), Add(c.Position.z);
            Add(c.Rotation.x), Add(c.Rotation.y), Add(c.Rotation.z);
            Add(static_cast<std::uint32_t>(c.ShapeType)), Add(static_cast<std::uint32_t>(c.LinkType));
        }
    }
};

// `maker` goes on from the levels it made before, as a run of levels does: a level must not depend on
// what the maker made earlier.
std::string Fingerprint(RandomLevelMaker& maker, const LevelScriptableObject& design, int level,
                        const Options& o) {
    AutoLevelDesign s;
    s.isRenewLevel = false;
    s.isSinglePath = o.singlePath;
    s.oppositeNumber = o.opposite;
    s.minPathRatio = o.minPathRatio;
    s.shuffleRatio = o.shuffleRatio;
    const auto made = maker.MakeRandomLevel(design, level, s, AutoLevelConfig{});
    if (!made)
        return "none";
    Fnv f;
    f.Add(made->randomLevelSolution);
    f.Add(made->randomLevelData);
    f.Add(static_cast<std::uint32_t>(made->randomLevelMinMove));
    std::ostringstream out;
    out << std::hex << f.h << ' ' << std::dec << made->randomLevelMinMove << ' '
        << made->randomLevelData.size();
    return out.str();
}

std::vector<LevelScriptableObject> Designs() {
    std::vector<LevelScriptableObject> designs;
    for (auto& [file, d] : Testing::ParseDesignFolder(std::string(PIPEFLOW_SOURCE_DIR) + "/assets/levels")) {
        EXPECT_TRUE(d) << file;
        if (d)
            designs.push_back(std::move(*d));
    }
    for (const auto& [cols, rows] : {std::pair{3, 3}, {5, 5}, {7, 7}, {8, 8}, {7, 9}, {11, 11}, {13, 11}})
        designs.push_back(Testing::OpenRectangle(cols, rows));
    return designs;
}

} // namespace

TEST(GeneratedCorpus, EveryLevelIsTheOneMadeBefore) {
    std::map<std::string, std::string> made;
    const auto designs = Designs();
    for (const auto& o : kOptions) {
        RandomLevelMaker maker;
        for (std::size_t i = 0; i < designs.size(); ++i)
            for (const int level : {static_cast<int>(i) * 7 + 1, static_cast<int>(i) * 131 + 5000}) {
                const std::string key = designs[i].name + " " + std::to_string(level) + " " + o.name;
                made[key] = Fingerprint(maker, designs[i], level, o);
            }
    }

    if (std::getenv("PIPEFLOW_RECORD_CORPUS")) {
        std::ofstream out(kCorpus, std::ios::binary | std::ios::trunc);
        for (const auto& [key, value] : made)
            out << key << " = " << value << '\n';
        GTEST_SKIP() << "recorded " << made.size() << " levels into " << kCorpus;
    }

    std::ifstream in(kCorpus, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << kCorpus;
    std::map<std::string, std::string> recorded;
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find(" = ");
        ASSERT_NE(eq, std::string::npos) << kCorpus << ": bad line '" << line << "'";
        recorded[line.substr(0, eq)] = line.substr(eq + 3);
    }
    ASSERT_EQ(recorded.size(), made.size()) << kCorpus << " holds another set of levels";
    int differ = 0;
    for (const auto& [key, value] : made) {
        const auto it = recorded.find(key);
        ASSERT_NE(it, recorded.end()) << key << " is missing from " << kCorpus;
        if (it->second != value && ++differ <= 20)
            ADD_FAILURE() << key << ": made " << value << ", recorded " << it->second;
    }
    EXPECT_EQ(differ, 0);
}
