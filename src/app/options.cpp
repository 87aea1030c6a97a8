/*
 * Turns the argument list into an Options value, or into one error text that main prints above the
 * usage. parseOptions walks the arguments once; plain flags set a bool, and options with a value
 * take the next argument through two local helpers that share the result and its error. The first
 * error in that walk ends it. Rules on combinations are tested afterwards, so the order of options
 * on the command line makes no difference to them.
 */
#include "app/options.h"

#include <charconv>

namespace app {

std::string usage() {
    return "Usage: busgame [options]\n"
           "  --headless          run without a window and without sound\n"
           "  --frames N          run N frames, then exit\n"
           "  --autoplay LEVEL    play LEVEL with the autopilot and print what happens (implies --headless)\n"
           "  --stops N           with --autoplay on a free-roam map: stop after N stops (default 4)\n"
           "  --scenario FILE     run a scripted scenario and print a JSON-lines trace (implies --headless)\n"
           "  --screenshot FILE   write the last frame as a PNG when the run ends (with --frames N: after\n"
           "                      N frames of 1/60 s); draws offscreen where there is no display\n"
           "  --frame-stamp FILE  with --frames N: write the wall-clock time at which frame N was presented\n"
           "                      (seconds since 1970) to FILE, for timing the start-up\n"
           "  --data-dir DIR      where the save store lives (default $XDG_DATA_HOME/busgame)\n"
           "  --settings FILE     build settings to use instead of the shipped ones\n"
           "  --verbose           print the game's debug lines (normally only warnings and errors)\n"
           "  --version           print the version and exit\n"
           "  --help              print this help and exit\n";
}

// On an error the options read so far come back as well, so a caller must test error first.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Moves i onto the value, so that the loop's own ++i then goes past it. Whatever follows is
    // taken as it is: in "--data-dir --verbose" the folder is "--verbose". The result points into
    // args; null means that r.error is set.
    auto value = [&](size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            r.error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    auto number = [&](const std::string& flag, const std::string& text, long& out) {
        // from_chars takes no leading space or plus sign, and reports empty text and overflow
        // through ec. The test on ptr catches leftovers: "12x" yields 12 but stops at the x. "-3"
        // parses whole and is refused by out < 0.
        auto res = std::from_chars(text.data(), text.data() + text.size(), out);
        if (res.ec != std::errc() || res.ptr != text.data() + text.size() || out < 0) {
            r.error = flag + " needs a non-negative number, got \"" + text + "\"";
            return false;
        }
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--frames" || a == "--stops") {
            const std::string* v = value(i, a);
            if (!v) return r;
            long n = 0;
            if (!number(a, *v, n)) return r;
            if (a == "--frames") o.frames = n;
            else o.autoplayStops = static_cast<int>(n);
        } else if (a == "--data-dir") {
            const std::string* v = value(i, a);
            if (!v) return r;
            o.dataDir = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value(i, a);
            if (!v) return r;
            o.screenshot = *v;
        } else if (a == "--frame-stamp") {
            const std::string* v = value(i, a);
            if (!v) return r;
            o.frameStamp = *v;
        } else if (a == "--settings") {
            const std::string* v = value(i, a);
            if (!v) return r;
            o.settingsFile = *v;
        } else if (a == "--autoplay") {
            const std::string* v = value(i, a);
            if (!v) return r;
            o.autoplayLevel = *v;
            o.headless = true;
        } else if (a == "--scenario") {
            const std::string* v = value(i, a);
            if (!v) return r;
            o.scenarioFile = *v;
            o.headless = true;
        } else {
            r.error = "unknown option \"" + a + "\"";
            return r;
        }
    }
    // These tests do not stop at the first hit, so a later one overwrites an earlier message.
    // o.frames asks whether --frames was given, not for its value: --frames 0 passes.
    if (o.autoplayLevel && o.scenarioFile) r.error = "--autoplay and --scenario cannot be combined";
    if (o.frameStamp && (!o.frames || o.autoplayLevel || o.scenarioFile))
        r.error = "--frame-stamp goes with --frames N in a plain run";
    if (o.screenshot && (o.autoplayLevel || o.scenarioFile))
        r.error = "--screenshot goes with a plain run; a scenario takes its own with the step {\"screenshot\": FILE}";
    return r;
}

}  // namespace app
