// grubblestomps-sim: the game without a window, driven by a script; prints
// the event log on standard output.

#include "hosts/sim/SimOptions.h"
#include "hosts/sim/Simulator.h"

#include "engine/host/HostServices.h"

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    engine::host::ignoreFileSizeLimitSignal();
    std::string error;
    std::optional<SimOptions> options = parseSimOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "grubblestomps-sim: %s\n%s", error.c_str(), kSimUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kSimUsage, stdout);
        return 0;
    }

    std::ifstream file;
    std::string scriptName = "<stdin>";
    if (options->scriptPath) {
        scriptName = *options->scriptPath;
        file.open(scriptName);
        if (!file) {
            std::fprintf(stderr, "grubblestomps-sim: can't read script %s\n", scriptName.c_str());
            return 2;
        }
    }

    Simulator simulator(*options);
    if (!simulator.setUp()) return 2;
    return simulator.run(options->scriptPath ? static_cast<std::istream&>(file) : std::cin, scriptName);
}
