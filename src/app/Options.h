#pragma once
// The command line of the game program.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kelvo {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool showNotification = false; // show one reminder from the environment's texts, then quit
    std::string dataDir;           // empty: the default data folder
    std::optional<int> level;      // start at this level
    int frames = 600;              // frames a headless run lasts when it has nothing else to do
    std::optional<int> autoplay;   // levels the tester's run plays
    int autoplayMistakes = 0;
    int autoplayWaste = 0;
    std::string tapPlan; // keep a file with where to click to solve the level (testers)
    std::vector<std::pair<std::string, std::string>> set;      // --set NAME=VALUE for Game switches
    std::vector<std::pair<std::string, std::string>> settings; // --setting NAME=VALUE
    std::vector<std::pair<int, int>> ab;                       // --ab DATE=GROUP
    bool printSwitches = false; // print the switches after start-up and the A/B tests, then quit
    int windowWidth = 0;        // --window WxH; 0: the default size
    int windowHeight = 0;
    std::string screenshot; // save the frame after screenshotFrames frames to this BMP, then quit
    int screenshotFrames = 120;
    bool firstFrameTime = false; // print how long the start took until the first frame was shown, then quit

    static const char* Usage();
};

// Parses argv; on a bad command line returns the error text in `error`.
Options ParseOptions(int argc, const char* const* argv, std::string& error);

} // namespace Kelvo
