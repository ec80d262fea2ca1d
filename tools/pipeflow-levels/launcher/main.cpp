// pipeflow-levels: makes generated levels itself and hands every other command to the full tool
// installed beside it (pipeflow-levels-tools). Generation runs once per design in batches, so this
// program carries only the generator: no engine, network or desktop libraries to load at start.
#include "Generate.h"

#include "platform/engine/Log.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "generate") {
        Kelvo::Platform::Debug::SetSink([](Kelvo::Platform::LogType, const std::string&) {});
        return Kelvo::Tools::Generate(argc - 2, argv + 2);
    }
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string_view path(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    const auto slash = path.rfind('/');
    std::string tool(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1));
    tool.append("pipeflow-levels-tools");
    execv(tool.c_str(), argv);
    std::fprintf(stderr, "pipeflow-levels: cannot run %s: %s\n", tool.c_str(), std::strerror(errno));
    return 127;
}
