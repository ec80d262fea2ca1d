#pragma once
// pipeflow-levels generate: consecutive generated levels of a design file, one JSON line each on stdout.
namespace Kelvo::Tools {

// `args` are the words after "generate". Answers the process exit code.
int Generate(int argc, char** argv);

extern const char* const kGenerateUsage;

} // namespace Kelvo::Tools
