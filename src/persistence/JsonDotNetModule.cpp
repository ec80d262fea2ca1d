#include "persistence/JsonDotNetModule.h"

namespace Kelvo {
namespace {

// Copying a tree recurses once per level, so absurdly deep text could exhaust the stack; it is refused
// before parsing. Records are a few levels deep.
constexpr int kMaxDepth = 64;

// Exact for valid JSON; for anything else the parser has the last word.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

std::string JsonDotNetModule::Write(const JsonTree& tree) {
    // Text that is not valid UTF-8 is written with replacement characters rather than throwing.
    return tree.dump(-1, ' ', false, JsonTree::error_handler_t::replace);
}

std::optional<JsonTree> JsonDotNetModule::Parse(std::string_view json, std::string& error) {
    if (NestsDeeperThan(json, kMaxDepth)) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return JsonTree::parse(json);
    } catch (const JsonTree::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

} // namespace Kelvo
