#pragma once
// pipeflow-levels generate: one generated level of a design file, as JSON on stdout.
namespace Kelvo::Tools {

// `args` are the words after "generate". Answers the process exit code.
int Generate(int argc, char** argv);

extern const char* const kGenerateUsage;

} // namespace Kelvo::Tools
