#pragma once
// The command line of `busgame`.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;             ///< print the game's debug lines too, not only warnings and errors
    std::optional<long> frames;       ///< run this many frames, then exit
    std::optional<std::string> dataDir;
    std::optional<std::string> settingsFile;
    std::optional<std::string> autoplayLevel;
    std::optional<std::string> scenarioFile;
    std::optional<int> autoplayStops;  ///< free-roam maps: stop after this many stops
    std::optional<std::string> screenshot;  ///< PNG of the last frame, written when the run ends
    std::optional<std::string> frameStamp;  ///< with frames: when the last frame was presented goes here
};

struct ParseResult {
    Options options;
    std::string error;  ///< empty when the command line is fine
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
