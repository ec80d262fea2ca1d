/*
 * Turns the command line into an Options record and supplies the help text. ParseOptions walks the
 * arguments once from left to right, and options that carry a value pull in the argument after
 * them. Small helpers check numbers, window sizes and NAME=VALUE pairs. The first bad argument
 * ends the walk with a message in `error` and a partly filled record, so a caller must look at
 * `error` before using the result. Nothing is applied here; names and dates are only checked for
 * their form.
 */
#include "app/Options.h"

#include "persistence/PlayerSecret.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace Kelvo {
namespace {
// Accepts a whole decimal number and nothing around it. from_chars stops quietly at the first
// character that doesn't fit, so "12x" parses as 12 and only the comparison with the end of the
// text rejects it; `out` has already been written by then. Empty or overflowing text fails through
// `ec` and leaves `out` alone. A minus sign is accepted, a plus sign or leading space is not.
bool ParseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first 'x', so "450x800" gives 450 and 800, while "450x800x2" fails because "800x2"
// is not a whole number. `w` and `h` may already be changed when the answer is false.
bool ParseSize(std::string_view text, int& w, int& h) {
    const auto x = text.find('x');
    return x != std::string_view::npos && ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) &&
           w >= 64 && h >= 64;
}

// Only the first '=' separates, so "a=b=c" gives the name "a" and the value "b=c". An empty value
// is allowed, an empty name is not.
bool SplitAssignment(std::string_view text, std::pair<std::string, std::string>& out) {
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return false;
    out = {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
    return true;
}
} // namespace

// The defaults quoted in this text are typed in, not read from the record, so changing a default
// means changing it here too.
const char* Options::Usage() {
    return "Usage: pipeflow [options]\n"
           "  --data-dir DIR          where the player's data lives (default $XDG_DATA_HOME/pipeflow)\n"
           "  --level N               start at level N\n"
           "  --headless              run without a window (null renderer and audio)\n"
           "  --frames N              frames a headless run lasts (default 600)\n"
           "  --autoplay N            play N levels the way a player does, printing one JSON line each\n"
           "  --autoplay-mistakes K   make K wrong taps per level first, then undo them\n"
           "  --autoplay-waste W      make W further wrong taps per level that are not undone\n"
           "  --tap-plan FILE         keep FILE up to date with where to click to solve the level\n"
           "  --set NAME=VALUE        set a game switch for this run (repeatable)\n"
           "  --setting NAME=VALUE    override a deployment setting (repeatable)\n"
           "  --ab DATE=GROUP         put the player into group GROUP (0, 1, ...) of the A/B test of DATE\n"
           "                          (yyyymmdd) before the tests are applied (repeatable)\n"
           "  --print-switches        print the game's switches and the player's A/B groups as JSON, then "
           "quit\n"
           "  --window WxH            window size (default 450x800)\n"
           "  --screenshot FILE       save a frame of the window as a BMP file, then quit\n"
           "  --screenshot-frames N   frames drawn before that screenshot (default 120)\n"
           "  --first-frame-time      print how long the start took until the first frame was on screen,\n"
           "                          step by step, then quit\n"
           "  --show-notification     show the reminder whose texts are in PIPEFLOW_NOTIFICATION_TITLE\n"
           "                          and PIPEFLOW_NOTIFICATION_TEXT on the desktop, then quit (what a\n"
           "                          scheduled reminder runs)\n"
           "  --version               print the version\n"
           "  --help                  print this text\n";
}

Options ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    error.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves `i` on, so the loop doesn't read the value again as an option. `arg` was bound
        // before that and still names the option in messages. The argument is taken as it stands,
        // even with leading dashes: "--level -3" therefore fails on its range, not as a missing
        // value.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Both limits are inclusive. The message mentions an upper limit only when the caller
        // passed one.
        auto intValue = [&](int& out, int min, int max = std::numeric_limits<int>::max()) {
            std::string_view v;
            if (!value(v))
                return false;
            if (!ParseInt(v, out) || out < min || out > max) {
                error =
                    std::string(arg) + " expects a whole number of at least " + std::to_string(min) +
                    (max == std::numeric_limits<int>::max() ? "" : " and at most " + std::to_string(max)) +
                    ", got '" + std::string(v) + "'";
                return false;
            }
            return true;
        };
        std::string_view v;
        int n = 0;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--show-notification") {
            o.showNotification = true;
        } else if (arg == "--data-dir") {
            if (!value(v))
                return o;
            o.dataDir = std::string(v);
        } else if (arg == "--level") {
            // Parsed into `n` first, so a rejected number never reaches `o.level`, which the scene
            // tests to see whether a start level was asked for.
            if (!intValue(n, 1, PlayerSecret::kMaxLevel))
                return o;
            o.level = n;
        } else if (arg == "--frames") {
            if (!intValue(o.frames, 0))
                return o;
        } else if (arg == "--autoplay") {
            if (!intValue(n, 1))
                return o;
            o.autoplay = n;
        } else if (arg == "--autoplay-mistakes") {
            if (!intValue(o.autoplayMistakes, 0))
                return o;
        } else if (arg == "--autoplay-waste") {
            if (!intValue(o.autoplayWaste, 0))
                return o;
        } else if (arg == "--tap-plan") {
            if (!value(v))
                return o;
            o.tapPlan = std::string(v);
        } else if (arg == "--window") {
            if (!value(v))
                return o;
            if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window expects WIDTHxHEIGHT of at least 64x64, got '" + std::string(v) + "'";
                return o;
            }
        } else if (arg == "--screenshot") {
            if (!value(v))
                return o;
            o.screenshot = std::string(v);
        } else if (arg == "--screenshot-frames") {
            if (!intValue(o.screenshotFrames, 1))
                return o;
        } else if (arg == "--first-frame-time") {
            o.firstFrameTime = true;
        } else if (arg == "--print-switches") {
            o.printSwitches = true;
        } else if (arg == "--ab") {
            if (!value(v))
                return o;
            std::pair<std::string, std::string> kv;
            int date = 0;
            int group = 0;
            // "20210727=2" becomes date 20210727 and group 2. Whether a test has that date is
            // settled later, when the scene is built; a date without one is passed over there.
            if (!SplitAssignment(v, kv) || !ParseInt(kv.first, date) || !ParseInt(kv.second, group)) {
                error = "--ab expects DATE=GROUP with whole numbers (for example 20210727=2), got '" +
                        std::string(v) + "'";
                return o;
            }
            o.ab.emplace_back(date, group);
        } else if (arg == "--set" || arg == "--setting") {
            if (!value(v))
                return o;
            std::pair<std::string, std::string> kv;
            // Pairs are kept in command-line order, repeated names included. For --set, an unknown
            // name or unsuitable value shows up only when the launch options are applied, as a
            // logged error.
            if (!SplitAssignment(v, kv)) {
                error = std::string(arg) + " expects NAME=VALUE, got '" + std::string(v) + "'";
                return o;
            }
            (arg == "--set" ? o.set : o.settings).push_back(std::move(kv));
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return o;
        }
    }
    return o;
}

} // namespace Kelvo
