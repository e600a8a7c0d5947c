/*
 * Turns the command line into a SimOptions, starting from its defaults and overwriting a field for
 * each option met. CommandLine walks the arguments and fetches or checks their values; the chain
 * in parseSimOptions() only decides which field an option sets. The first failure ends the parse
 * with nothing returned, and whatever was read before it is lost.
 */
#include "hosts/sim/SimOptions.h"

#include "hosts/CommandLine.h"

#include <string_view>

// Kept by hand beside the parser: an option added or changed below needs its line here too.
const char* const kSimUsage =
    "usage: grubblestomps-sim [--script FILE] [--seed N] [--data-dir DIR] [--keep-data-dir] [--resources DIR]\n"
    "                         [--no-java] [--draw] [--summary]\n"
    "  --script FILE    commands to run (default, and with FILE -: standard input)\n"
    "  --seed N         seeded random source (default: arc4random)\n"
    "  --data-dir DIR   writable directory (default: a new temporary directory, removed at exit)\n"
    "  --keep-data-dir  keep the temporary data directory at exit\n"
    "  --resources DIR  resource folder (default: the build's resources/ and resources/ next to the program)\n"
    "  --no-java        every Java lookup fails, as without the Java part\n"
    "  --draw           render every frame (default: only for shot and render textures)\n"
    "  --summary        print what happened (scenes, round results, levels opened, missing art) instead of\n"
    "                   the event log; dump and store print nothing\n";

std::optional<SimOptions> parseSimOptions(int argc, char** argv, std::string& error) {
    SimOptions options;
    CommandLine args(argc, argv);
    while (args.next()) {
        // The chain compares the option's name only; its value, when it takes one, is fetched in
        // its own branch.
        const std::string_view name = args.name();
        if (name == "--script") {
            auto v = args.value(error);
            if (!v) return std::nullopt;
            // "-" is standard input, as for most programs that read a file.
            if (*v == "-")
                options.scriptPath.reset();
            else
                options.scriptPath = *v;
        } else if (name == "--seed") {
            auto seed = args.seed(error);
            if (!seed) return std::nullopt;
            options.seed = *seed;
        } else if (name == "--data-dir") {
            auto v = args.directory(error);
            if (!v) return std::nullopt;
            options.dataDir = *v;
        } else if (name == "--resources") {
            auto v = args.value(error);
            if (!v) return std::nullopt;
            options.resourcesDir = *v;
        } else if (name == "--keep-data-dir") {
            if (!args.flag(options.keepDataDir, error)) return std::nullopt;
        } else if (name == "--no-java") {
            if (!args.flag(options.noJava, error)) return std::nullopt;
        } else if (name == "--draw") {
            if (!args.flag(options.draw, error)) return std::nullopt;
        } else if (name == "--summary") {
            if (!args.flag(options.summary, error)) return std::nullopt;
        } else if (name == "--help" || name == "-h") {
            // Parsing goes on after this, so a bad option later in the line still fails the whole
            // parse even when help was asked for.
            options.help = true;
        } else {
            // The message quotes the argument as a whole rather than the name the chain compared.
            error = "unknown option " + std::string(args.argument());
            return std::nullopt;
        }
    }
    return options;
}
