#include "hosts/sim/SimOptions.h"

#include "engine/platform/HostServices.h"

#include <cstring>
#include <string_view>

const char* const kSimUsage =
    "usage: grubblestomps-sim [--script FILE] [--seed N] [--data-dir DIR] [--keep-data-dir] [--resources DIR]\n"
    "                         [--no-java] [--draw]\n"
    "  --script FILE    commands to run (default, and with FILE -: standard input)\n"
    "  --seed N         seeded random source (default: arc4random)\n"
    "  --data-dir DIR   writable directory (default: a new temporary directory, removed at exit)\n"
    "  --keep-data-dir  keep the temporary data directory at exit\n"
    "  --resources DIR  resource folder (default: the build's resources/ and resources/ next to the program)\n"
    "  --no-java        every Java lookup fails, as without the Java part\n"
    "  --draw           render every frame (default: only for shot and render textures)\n";

std::optional<SimOptions> parseSimOptions(int argc, char** argv, std::string& error) {
    SimOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        if (std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = std::string(arg.substr(eq + 1));
        }
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = std::string(name) + " takes no value";
                return false;
            }
            target = true;
            return true;
        };

        if (name == "--script") {
            auto v = value();
            if (!v) return std::nullopt;
            // "-" is standard input, as for most programs that read a file.
            if (*v == "-")
                options.scriptPath.reset();
            else
                options.scriptPath = *v;
        } else if (name == "--seed") {
            auto v = value();
            if (!v) return std::nullopt;
            auto seed = engine::host::parseInteger(*v);
            if (!seed || *seed < 0) {
                error = "--seed needs a whole number >= 0, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.seed = static_cast<uint64_t>(*seed);
        } else if (name == "--data-dir") {
            auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir needs a directory";
                return std::nullopt;
            }
            options.dataDir = *v;
        } else if (name == "--resources") {
            auto v = value();
            if (!v) return std::nullopt;
            options.resourcesDir = *v;
        } else if (name == "--keep-data-dir") {
            if (!flag(options.keepDataDir)) return std::nullopt;
        } else if (name == "--no-java") {
            if (!flag(options.noJava)) return std::nullopt;
        } else if (name == "--draw") {
            if (!flag(options.draw)) return std::nullopt;
        } else if (name == "--help" || name == "-h") {
            options.help = true;
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    return options;
}
