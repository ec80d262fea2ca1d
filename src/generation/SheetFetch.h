#pragma once
// Fetching a stage table from the spreadsheet service (design time): the export address of a sheet,
// the request body for the maker's sheet service, and the rows of its reply.
#include "generation/SheetImport.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kelvo::SheetFetch {

// The document's CSV export address: prefix + document id + "/export?format=csv" [+ "&gid=" + sheet].
// Nullopt when the address holds no "spreadsheets/d/" part.
std::optional<std::string> ExportAddress(std::string_view sheetUrl, std::string_view documentPrefix);

// The JSON body sent to the sheet service.
std::string RequestBody(std::string_view token, std::string_view exportAddress);

// The reply's rows (a JSON array of arrays of strings); nullopt with `error` set when it is not that.
std::optional<SheetImport::Rows> ParseReply(std::string_view reply, bool skipFirstLine, std::string& error);

} // namespace Kelvo::SheetFetch
