/*
 * Turns CSV text into rows of cleaned cells, and swaps a stage table for the records read from
 * such rows. ParseCsv works in passes: it replaces quoted commas and line breaks with text
 * markers, splits on what is left, and CleanCell then puts the real characters back. The import
 * parses all rows before it touches the asset.
 */
#include "generation/SheetImport.h"

#include "generation/AutoLevelSheetConfig.h"
#include "platform/engine/Log.h"

#include <algorithm>

namespace Kelvo::SheetImport {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement is not scanned again. An empty
    // "from" would keep the loop from ending.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Length of the line break at i ("\r\n", "\n\r", "\n" or "\r"), 0 when there is none.
std::size_t BreakAt(const std::string& text, std::size_t i) {
    const char c = text[i];
    if (c != '\n' && c != '\r')
        return 0;
    const char other = c == '\n' ? '\r' : '\n';
    return i + 1 < text.size() && text[i + 1] == other ? 2 : 1;
}

std::vector<std::string> Split(const std::string& line, char separator) {
    // Starting with one part makes an empty line one empty cell, and "a,,b" three cells.
    std::vector<std::string> parts(1);
    for (const char c : line) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::string CleanCell(std::string cell) {
    const auto first = cell.find_first_not_of('"');
    cell = first == std::string::npos ? std::string()
                                      : cell.substr(first, cell.find_last_not_of('"') - first + 1);
    std::erase(cell, '\\');
    ReplaceAll(cell, "<br>", "\n");
    ReplaceAll(cell, "<c>", ",");
    return cell;
}

} // namespace

bool IsBlank(std::string_view text) {
    return Detail::TrimSpace(text).empty();
}

Rows ParseCsv(std::string text, bool skipFirstLine) {
    // Doubled quotes become an apostrophe first, so that the loop below does not take them for an
    // opening and a closing mark.
    ReplaceAll(text, "\"\"", "'");
    if (text.find('"') != std::string::npos) {
        // Quotes only mark where breaks and commas belong to the cell; they are dropped.
        std::string marked;
        bool inQuotes = false;
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] == '"') {
                inQuotes = !inQuotes;
                ++i;
            } else if (const std::size_t n = inQuotes ? BreakAt(text, i) : 0) {
                marked += "<br>";
                i += n;
            } else {
                marked += inQuotes && text[i] == ',' ? std::string("<c>") : std::string(1, text[i]);
                ++i;
            }
        }
        text = std::move(marked);
    }
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = BreakAt(text, i)) {
            lines.emplace_back();
            i += n;
        } else {
            lines.back() += text[i++];
        }
    }
    Rows rows;
    std::size_t width = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::vector<std::string> cells = Split(lines[l], ',');
        if (l == 0)
            width = cells.size();
        // The first line sets the width even when it is skipped. Longer lines are cut to it;
        // shorter ones are not padded, and ParseRows can reject them for a missing cell.
        cells.resize(std::min(cells.size(), width));
        for (std::string& cell : cells)
            cell = CleanCell(std::move(cell));
        if (l == 0 && skipFirstLine)
            continue;
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::string NormalizeTitle(std::string_view title) {
    std::string text(title);
    // "Max Move (s)" has open at 9 and close at 11, and ends up as "maxmove".
    const std::size_t open = text.find('(');
    if (open != std::string::npos) {
        // At least one character inside, which may itself be ')'.
        const std::size_t close = text.find(')', open + 2);
        if (close != std::string::npos)
            text.erase(open, close - open + 1);
    }
    std::erase(text, ' ');
    return Detail::Lower(Detail::TrimSpace(text));
}

void ParseCSVToScriptableObject(const Rows& rows, AutoLevelSheetConfig& asset,
                                const std::function<void(bool)>& onLoadComplete) {
    // ParseRows may throw on a short row; at this point the asset is untouched and onLoadComplete
    // has not run.
    std::vector<AutoLevelStage> stages = ParseRows<AutoLevelStage>(rows);
    // The callback runs while the asset still holds the old stages, which the change count below
    // also needs before the move.
    if (onLoadComplete)
        onLoadComplete(true);
    Platform::Debug::Log("AutoLevelSheetConfig Change Count: " +
                         std::to_string(CountChanges(asset.listStage, stages)));
    asset.listStage = std::move(stages);
}

} // namespace Kelvo::SheetImport
