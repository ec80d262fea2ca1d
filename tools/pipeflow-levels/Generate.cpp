#include "Generate.h"
#include "persistence/PlayerSecret.h"

#include "generation/RandomLevelMaker.h"
#include "persistence/JsonFields.h"
#include "puzzle/LevelLoader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Kelvo::Tools {

const char* const kGenerateUsage =
    "  generate --design FILE --level N [--count K] [--single-path] [--min-path-ratio R]\n"
    "           [--shuffle-ratio R] [--opposite N] [--limit-try N]\n"
    "                              generated levels N ... N+K-1 (K = 1 unless given) of the\n"
    "                              design in FILE, one JSON line each:\n"
    "                              {\"level\": n, \"solution\": [cells], \"data\": [cells], \"minMove\": "
    "n}\n";

namespace {

// Succeeds only when the number fills the whole text: for "12x" from_chars stops at the x, end
// falls short of the text's end and the answer is false. Leading spaces and a plus sign are
// refused too.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The text the JSON writer gives for a cell's number, without building a tree: board positions and
// rotations are whole numbers, written as "90.0"; anything else goes through the writer.
void AppendNumber(std::string& out, float value) {
    const double v = value;
    if (v == std::trunc(v) && std::fabs(v) < 1e15 && !(v == 0.0 && std::signbit(v))) {
        char buffer[32];
        char* end = std::to_chars(buffer, buffer + sizeof buffer - 2, static_cast<long long>(v)).ptr;
        *end++ = '.';
        *end++ = '0';
        out.append(buffer, end);
        return;
    }
    out += JsonTree(v).dump();
}

void AppendInt(std::string& out, int value) {
    char buffer[16];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void AppendVector(std::string& out, std::string_view name, const Platform::Vector3& v) {
    out += name;
    AppendNumber(out, v.x);
    out += ',';
    AppendNumber(out, v.y);
    out += ',';
    AppendNumber(out, v.z);
    out += ']';
}

void AppendCells(std::string& out, const char* name, const std::vector<ScriptableObjStruct>& cells) {
    out += '"';
    out += name;
    out += "\":[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& c = cells[i];
        out += i == 0 ? "{" : ",{";
        AppendVector(out, "\"Position\":[", c.Position);
        AppendVector(out, ",\"Rotation\":[", c.Rotation);
        out += ",\"ShapeType\":";
        AppendInt(out, static_cast<int>(c.ShapeType));
        out += ",\"LinkType\":";
        AppendInt(out, static_cast<int>(c.LinkType));
        out += '}';
    }
    out += ']';
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "generate: %s\n", message.c_str());
    return 2;
}

} // namespace

int Generate(int argc, char** argv) {
    std::optional<std::string> designFile;
    std::optional<int> level;
    int count = 1;
    // A tool run must repeat exactly, so the level number is always the seed.
    AutoLevelDesign settings;
    settings.isRenewLevel = false;
    int limitTry = GridGraph::kDefaultLimitTryNumber;

    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--single-path") {
            settings.isSinglePath = true;
            continue;
        }
        if (i + 1 >= argc)
            return Fail(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        bool ok = true;
        if (arg == "--design")
            designFile = std::string(value);
        else if (arg == "--level")
            ok = ParseNumber(value, level.emplace()) && *level >= 1 && *level <= PlayerSecret::kMaxLevel;
        else if (arg == "--count")
            ok = ParseNumber(value, count) && count >= 1 && count <= PlayerSecret::kMaxLevel;
        else if (arg == "--min-path-ratio")
            ok = ParseNumber(value, settings.minPathRatio);
        else if (arg == "--shuffle-ratio")
            ok = ParseNumber(value, settings.shuffleRatio);
        else if (arg == "--opposite")
            ok = ParseNumber(value, settings.oppositeNumber);
        else if (arg == "--limit-try")
            ok = ParseNumber(value, limitTry);
        else
            return Fail("unexpected argument '" + std::string(arg) + "'");
        if (!ok)
            return Fail("bad value '" + std::string(value) + "' for " + std::string(arg));
    }
    if (!designFile || !level)
        return Fail("needs --design FILE and --level N");
    if (count - 1 > PlayerSecret::kMaxLevel - *level)
        return Fail("--level " + std::to_string(*level) + " --count " + std::to_string(count) +
                    " runs past level " + std::to_string(PlayerSecret::kMaxLevel));

    std::ifstream in(*designFile, std::ios::binary);
    if (!in)
        return Fail("cannot read " + *designFile);
    std::stringstream text;
    text << in.rdbuf();
    LevelLoader::Errors errors;
    const auto design = LevelLoader::ParseLevelDesign(text.str(), *designFile, errors);
    if (!design) {
        for (const auto& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    RandomLevelMaker maker;
    maker.firstGraph.limitTryNumber = limitTry;
    maker.secondGraph.limitTryNumber = limitTry;
    std::string line;
    for (int i = 0; i < count; ++i) {
        const int n = *level + i;
        std::optional<RandomLevel> made;
        try {
            made = maker.MakeRandomLevel(*design, n, settings, AutoLevelConfig{});
        } catch (const std::invalid_argument& e) {
            return Fail(e.what());
        }
        if (!made) {
            std::fprintf(stderr, "generate: %s cannot be generated; the stored design is played\n",
                         designFile->c_str());
            return 1;
        }
        line.clear();
        line += "{\"level\":";
        line += std::to_string(n);
        line += ',';
        AppendCells(line, "solution", made->randomLevelSolution);
        line += ',';
        AppendCells(line, "data", made->randomLevelData);
        line += ",\"minMove\":";
        line += std::to_string(made->randomLevelMinMove);
        line += "}\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
}

} // namespace Kelvo::Tools
