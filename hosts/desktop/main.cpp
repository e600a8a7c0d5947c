// grubblestomps: the game in a desktop window.

#include "engine/platform/HostServices.h"
#include "hosts/desktop/DesktopHost.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

const char* const kUsage =
    "usage: grubblestomps [--data-dir DIR] [--resources DIR] [--seed N] [--no-java] [--quiet]\n"
    "                     [--size WIDTHxHEIGHT]\n"
    "  --data-dir DIR   settings folder (default: $XDG_DATA_HOME/grubblestomps, ~/.local/share/grubblestomps)\n"
    "  --resources DIR  resource folder (default: the build's resources/ and resources/ next to the program)\n"
    "  --seed N         seeded random source (default: arc4random)\n"
    "  --no-java        every Java lookup fails, as without the Java part\n"
    "  --quiet          no event log on standard error\n"
    "  --size WxH       window size in pixels (default 576x768)\n"
    "Left mouse button: a finger. Escape or Backspace: the back key.\n";

bool parseSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto w = engine::host::parseInteger(std::string_view(text).substr(0, x));
    auto h = engine::host::parseInteger(std::string_view(text).substr(x + 1));
    if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    DesktopHost::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        if (std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        auto takeValue = [&]() {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--data-dir" || arg == "--resources" || arg == "--seed" || arg == "--size") {
            ok = takeValue();
            if (ok && arg == "--data-dir") options.dataDir = value;
            if (ok && arg == "--resources") options.resourcesDir = value;
            if (ok && arg == "--seed") {
                auto seed = engine::host::parseInteger(value);
                ok = seed && *seed >= 0;
                if (ok) options.seed = static_cast<uint64_t>(*seed);
            }
            if (ok && arg == "--size") ok = parseSize(value, options.windowWidth, options.windowHeight);
        } else if (arg == "--no-java" && !hasValue) {
            options.noJava = true;
        } else if (arg == "--quiet" && !hasValue) {
            options.quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "grubblestomps: bad option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }

    DesktopHost host(options);
    return host.run();
}
