#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The headless runner's command line.
struct SimOptions {
    std::optional<std::string> scriptPath; // standard input when absent (also for "--script -")
    std::optional<uint64_t> seed;          // arc4random when absent
    std::optional<std::string> dataDir;    // a new temporary directory when absent
    // Leave the temporary data directory in place at exit (a given one always stays).
    bool keepDataDir = false;
    std::optional<std::string> resourcesDir;
    bool noJava = false;
    bool draw = false;
    // What happened instead of the event log: scenes, round results, levels
    // opened, missing art; `dump` and `store` print nothing.
    bool summary = false;
    bool help = false;
};

// Parses argv ("--opt VALUE" or "--opt=VALUE"). On a bad or unknown option
// returns nothing and sets `error`.
std::optional<SimOptions> parseSimOptions(int argc, char** argv, std::string& error);

extern const char* const kSimUsage;
