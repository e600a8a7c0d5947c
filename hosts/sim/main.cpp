// grubblestomps-sim: the game without a window, driven by a script; prints
// the event log on standard output.

#include "hosts/sim/SimOptions.h"
#include "hosts/sim/Simulator.h"

#include "engine/host/HostServices.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include <unistd.h>

int main(int argc, char** argv) {
    engine::host::ignoreFileSizeLimitSignal();
    // Standard input with a buffer of its own, so the runner can tell whether
    // more of a script is waiting; nothing here mixes C and C++ streams on
    // one descriptor.
    std::ios::sync_with_stdio(false);
    // Into a pipe or a file a whole dump goes out in one write (the C library
    // takes the size only with a buffer given); a terminal keeps its lines as
    // they come.
    static char outputBuffer[1 << 16];
    if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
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
    if (options->scriptPath) return simulator.run(file, scriptName);
    return simulator.run(std::cin, scriptName, Simulator::Flush::WhenNoInputWaits);
}
