// The headless runner's `java NAME ARG` reaches every native of the Java
// part's calls into the library, through the game library linked as it is.

#include "support/TempDirTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(InboundCallsSimTest, EveryNativeIsReachedFromAScript) {
    const runner::TempDir temp("shell-inbound-sim");
    const fs::path dir = temp.path();
    ASSERT_FALSE(dir.empty());
    const fs::path script = dir / "inbound.sim";
    {
        // The inner block ends the stream's life, which flushes and closes the script before the
        // runner opens it.
        std::ofstream out(script);
        // 90 is a percentage and is stored as 0.9; abc and the missing argument take the rejecting
        // path.
        out << "frames 2\n"
               "java ScaleMyView 90\n"
               "java ScaleMyView abc\n"
               "java ScaleMyView\n"
               "java saveShareCallback\n"
               "java isAdColonyAdAvailable\n"
               "java AdColonyVideoShown\n"
               "java NativeMessageEntry {\"calling_method_name\":\"x\"}\n"
               "frames 40\n"
               "quit\n";
    }
    // The quotes keep a path with spaces in one argument, and 2>&1 puts error output into the same
    // pipe, so a failed check prints it too.
    const std::string command = std::string(GRUBBLESTOMPS_SIM_PROGRAM) + " --script '" + script.string() +
                                "' --data-dir '" + (dir / "data").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reads up to the end of the output before pclose; closing earlier could cut the runner off
    // while it writes and spoil its exit status.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = pclose(pipe);

    EXPECT_EQ(status, 0) << output;
    // Each text runs from the bracket that closes the line's prefix to the newline, so the whole
    // message must match, while the order of the lines stays free.
    for (const char* expected : {
             "] log 90 View Scale\n",
             "] store set Scale_Ratio float 0.9\n",
             "] log Invalid banner scale\n",
             "] log Sharing Done\n",
             "] messagebox \"AdColony ad Available\" \"AdColony ad Available\"\n",
             "] store set isAdColonyAdAvailable bool true\n",
             "] messagebox \"AdColony Video Compelte\" \"AdColony Video Compelte\"\n",
             "] store set isAdColonyAdAvailable bool false\n",
             "] platform-log NativeMessageBridge D {\"calling_method_name\":\"x\"}\n",
         })
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
    // The bare `java ScaleMyView` (no argument) is invalid too.
    std::size_t invalid = 0;
    // Going on from at + 1 steps past the match just counted.
    for (std::size_t at = output.find("log Invalid banner scale"); at != std::string::npos;
         at = output.find("log Invalid banner scale", at + 1))
        ++invalid;
    EXPECT_EQ(invalid, 2u);
}

} // namespace
