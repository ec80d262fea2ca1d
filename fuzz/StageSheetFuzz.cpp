// The stage table from a spreadsheet: selector bit 0 picks the CSV export (SheetImport::ParseCsv) or the
// sheet service's JSON reply (SheetFetch::ParseReply); bit 1 is skipFirstLine. The rows then become
// stage records, which refuse bad rows with std::invalid_argument only.
#include "FuzzInput.h"
#include "generation/AutoLevelSheetConfig.h"
#include "generation/SheetFetch.h"
#include "generation/SheetImport.h"

#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = Kelvo::Fuzz::Split(data, size);
    const bool skipFirstLine = (input.selector & 2) != 0;
    Kelvo::SheetImport::Rows rows;
    if ((input.selector & 1) == 0) {
        rows = Kelvo::SheetImport::ParseCsv(std::string(input.text), skipFirstLine);
    } else {
        std::string error;
        auto reply = Kelvo::SheetFetch::ParseReply(input.text, skipFirstLine, error);
        if (!reply)
            return 0;
        rows = std::move(*reply);
    }
    try {
        (void)Kelvo::SheetImport::ParseRows<Kelvo::AutoLevelStage>(rows);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
