// grubblestomps: the game in a desktop window.

#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/DesktopOptions.h"

#include "engine/host/HostServices.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    engine::host::ignoreFileSizeLimitSignal();
    std::string error;
    std::optional<DesktopOptions> options = parseDesktopOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "grubblestomps: %s\n%s", error.c_str(), kDesktopUsage);
        // Status 2 marks a bad command line, apart from the statuses that run() returns.
        return 2;
    }
    if (options->help) {
        // Usage that was asked for goes to standard output and counts as success.
        std::fputs(kDesktopUsage, stdout);
        return 0;
    }
    // Its destructor runs after run() has given the status.
    DesktopHost host(*options);
    return host.run();
}
