#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("pipeflow [--headless]\n");
            return 0;
        }
    }
    Kelvo::Platform::Engine engine;
    std::printf("Pipeflow: the window is not built yet; running headless.\n");
    engine.StepFrames(60);
    return 0;
}
