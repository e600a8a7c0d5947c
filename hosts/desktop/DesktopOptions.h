#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The desktop host's command line.
struct DesktopOptions {
    std::optional<std::string> dataDir; // default $XDG_DATA_HOME/grubblestomps
    std::optional<std::string> resourcesDir;
    std::optional<uint64_t> seed;
    bool noJava = false;
    // Only the host's own errors on standard error, no event log.
    bool quiet = false;
    // Window size in pixels; 0 when not given: the largest 3:4 size that fits
    // the display's usable area.
    int windowWidth = 0;
    int windowHeight = 0;
    bool help = false;
};

// --size's limits, per side in pixels.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;

// Parses argv ("--opt VALUE" or "--opt=VALUE"). On a bad or unknown option
// returns nothing and sets `error`, which names the option and what it takes.
std::optional<DesktopOptions> parseDesktopOptions(int argc, char** argv, std::string& error);

extern const char* const kDesktopUsage;

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The largest window of the design's 3:4 portrait shape, in whole pixels, that
// fits in an area of that many pixels; never under 48 × 64.
WindowSize portraitSizeWithin(int areaWidth, int areaHeight);
