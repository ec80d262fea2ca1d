#pragma once

namespace Kelvo::Tools {

// import-stages (--csv FILE | --sheet [URL]) [--skip-first-line] [--assets DIR] [--out FILE]:
// replaces the stage table with the rows of a CSV file or of the spreadsheet, and writes it.
int ImportStages(int argc, char** argv);

} // namespace Kelvo::Tools
