/*
 * Handles the text on both sides of a sheet download, not the download itself: ExportAddress
 * rewrites a sheet's address, RequestBody wraps an export address in JSON, and ParseReply turns
 * the answer into rows. Failure comes back as an empty optional, and ParseReply never returns
 * partial rows.
 */
#include "generation/SheetFetch.h"

#include <nlohmann/json.hpp>

namespace Kelvo::SheetFetch {

std::optional<std::string> ExportAddress(std::string_view sheetUrl, std::string_view documentPrefix) {
    constexpr std::string_view marker = "spreadsheets/d/";
    const auto start = sheetUrl.find(marker);
    if (start == std::string_view::npos)
        return std::nullopt;
    const auto idStart = start + marker.size();
    const auto lastSlash = sheetUrl.rfind('/');
    // Without a slash after the id, the last slash is the marker's own, just before idStart, so
    // there is no result. In "spreadsheets/d/AB/edit" the id is AB.
    if (lastSlash == std::string_view::npos || lastSlash < idStart)
        return std::nullopt;
    const std::string documentId(sheetUrl.substr(idStart, lastSlash - idStart));
    if (documentId.empty())
        return std::nullopt;

    // The sheet id is the "gid" query parameter once the fragment is read as a query.
    std::string query(sheetUrl);
    for (char& c : query)
        if (c == '#')
            c = '?';
    std::optional<std::string> gid;
    // Each '?' or '&' may start a parameter, and the first one that begins with "gid=" wins, even
    // if its value is empty.
    for (std::size_t pos = query.find('?'); pos != std::string::npos;
         pos = query.find_first_of("?&", pos + 1)) {
        const std::string_view rest = std::string_view(query).substr(pos + 1);
        if (rest.starts_with("gid=")) {
            const auto end = rest.find_first_of("&?#");
            // For "gid=12&x" end is 6, so two characters from position 4 give 12.
            gid =
                std::string(rest.substr(4, end == std::string_view::npos ? std::string_view::npos : end - 4));
            break;
        }
    }
    std::string address = std::string(documentPrefix) + documentId + "/export?format=csv";
    if (gid && !gid->empty())
        address += "&gid=" + *gid;
    return address;
}

std::string RequestBody(std::string_view token, std::string_view exportAddress) {
    nlohmann::ordered_json body;
    body["token"] = std::string(token);
    body["sheetUrl"] = std::string(exportAddress);
    body["format"] = "jsonarray";
    return body.dump();
}

std::optional<SheetImport::Rows> ParseReply(std::string_view reply, bool skipFirstLine, std::string& error) {
    // With exceptions off, malformed text parses to a discarded value, which is not an array and
    // so takes the same error path.
    const auto json = nlohmann::json::parse(reply, nullptr, false);
    if (!json.is_array()) {
        error = "the sheet service's reply is not a JSON array of rows";
        return std::nullopt;
    }
    SheetImport::Rows rows;
    for (std::size_t r = 0; r < json.size(); ++r) {
        const auto& row = json[r];
        if (!row.is_array()) {
            error = "row " + std::to_string(r) + " of the reply is not an array";
            return std::nullopt;
        }
        std::vector<std::string> cells;
        for (const auto& cell : row) {
            if (!cell.is_string()) {
                error = "row " + std::to_string(r) + " of the reply holds a cell that is not text";
                return std::nullopt;
            }
            cells.push_back(cell.get<std::string>());
        }
        rows.push_back(std::move(cells));
    }
    // The first row is dropped only after the checks, so a bad title row still fails the reply,
    // and row numbers in errors count it as 0.
    if (skipFirstLine && !rows.empty())
        rows.erase(rows.begin());
    return rows;
}

} // namespace Kelvo::SheetFetch
