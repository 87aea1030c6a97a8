// busgame: the game. A window where there is a display; --headless runs the same game without one.
#include <cstdio>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game.h"
#include "app/options.h"
#include "app/scenario/scenario.h"
#include "platform/log.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::parseOptions(args);
    // A bad command line wins over everything else, even --help: the message and the usage go to
    // stderr and the exit code is 2, while help that was asked for goes to stdout with code 0.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "busgame: %s\n%s", parsed.error.c_str(), app::usage().c_str());
        return 2;
    }
    const app::Options& o = parsed.options;
    platform::setLogVerbose(o.verbose);
    if (o.help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("busgame %s\n", BUSGAME_VERSION);
        return 0;
    }
    // The order of these two tests does not matter, since parseOptions refuses a command line that
    // sets both.
    if (o.autoplayLevel) return app::runAutoplay(o, std::cout);
    if (o.scenarioFile) return app::runScenarioFile(*o.scenarioFile, o, std::cout, std::cerr);
    return app::runGame(o);
}
