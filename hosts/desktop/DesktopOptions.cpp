/*
 * Turns the command line into DesktopOptions and works out 3:4 window sizes. The parser takes one
 * argument at a time and stops at the first bad one, with the reason in `error`.
 */
#include "hosts/desktop/DesktopOptions.h"

#include "hosts/CommandLine.h"

#include <algorithm>
#include <string_view>

const char* const kDesktopUsage =
    "usage: grubblestomps [--data-dir DIR] [--resources DIR] [--seed N] [--no-java] [--quiet]\n"
    "                     [--size WIDTHxHEIGHT]\n"
    "  --data-dir DIR   settings folder (default: $XDG_DATA_HOME/grubblestomps, ~/.local/share/grubblestomps)\n"
    "  --resources DIR  resource folder (default: the build's resources/ and resources/ next to the program)\n"
    "  --seed N         seeded random source (default: arc4random)\n"
    "  --no-java        every Java lookup fails, as without the Java part\n"
    "  --quiet          only errors on standard error, no event log\n"
    "  --size WxH       window size in pixels, each side 64 to 16384 (default: the largest 3:4 size that\n"
    "                   fits the screen)\n"
    "Left mouse button: a finger. Escape or Backspace: the back key. Ctrl+Q: quit.\n";

namespace {

// Writes width and height only when both sides pass: "800x600" sets 800 and 600, while "800x32" is
// refused and leaves both as they were.
bool parseSize(std::string_view text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto w = engine::host::parseInteger(text.substr(0, x));
    auto h = engine::host::parseInteger(text.substr(x + 1));
    // The limits are checked before the casts below, so the values surely fit an int.
    if (!w || !h || *w < kMinWindowSide || *h < kMinWindowSide || *w > kMaxWindowSide || *h > kMaxWindowSide)
        return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

} // namespace

std::optional<DesktopOptions> parseDesktopOptions(int argc, char** argv, std::string& error) {
    DesktopOptions options;
    CommandLine args(argc, argv);
    while (args.next()) {
        const std::string_view name = args.name();
        if (name == "--data-dir" || name == "--resources") {
            auto v = args.directory(error);
            if (!v) return std::nullopt;
            (name == "--data-dir" ? options.dataDir : options.resourcesDir) = *v;
        } else if (name == "--seed") {
            auto seed = args.seed(error);
            if (!seed) return std::nullopt;
            // An option given twice keeps its last value.
            options.seed = *seed;
        } else if (name == "--size") {
            auto v = args.value(error);
            if (!v) return std::nullopt;
            if (!parseSize(*v, options.windowWidth, options.windowHeight)) {
                error = "--size needs WIDTHxHEIGHT with each side 64 to 16384 pixels, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (name == "--no-java") {
            if (!args.flag(options.noJava, error)) return std::nullopt;
        } else if (name == "--quiet") {
            if (!args.flag(options.quiet, error)) return std::nullopt;
        } else if (name == "--help" || name == "-h") {
            // Parsing goes on after --help, so an unknown option behind it is still an error.
            options.help = true;
        } else {
            error = "unknown option " + std::string(args.argument());
            return std::nullopt;
        }
    }
    return options;
}

WindowSize portraitSizeWithin(int areaWidth, int areaHeight) {
    // 3 × 4 steps of `unit` pixels each.
    constexpr int kSmallestUnit = 16;
    // The tighter side decides: 1920 × 1040 gives min(640, 260) = 260, so 780 × 1040. An area of
    // 100 × 50 gives 12, raised to 16, so the result of 48 × 64 is larger than the area.
    const int unit = std::max(std::min(areaWidth / 3, areaHeight / 4), kSmallestUnit);
    return {3 * unit, 4 * unit};
}
