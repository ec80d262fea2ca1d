#pragma once
// pipeflow-levels maintenance commands: the level list's design-time operations (rotation variants
// and the reports on its designs) and trimming a design to the tiles its water needs.
// Commands that change an asset write it atomically (a temporary file, then a rename) and write
// nothing when they fail.
namespace Kelvo::Tools {

// True when `command` is one of the maintenance commands.
bool IsMaintenanceCommand(const char* command);

// `argv[0]` is the command; answers the process exit code.
int Maintain(int argc, char** argv);

extern const char* const kMaintainUsage;

} // namespace Kelvo::Tools
