/*
 * Checks a table of handlers that are called by name with an optional string. Each test fills its
 * own table with lambdas that write to local variables, then judges a call by its returned flag
 * and by what those locals hold.
 */
#include "engine/platform/InboundCalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::InboundCalls;

TEST(InboundCallsTest, CallsTheHandlerByNameWithItsArgument) {
    InboundCalls calls;
    std::vector<std::string> seen;
    ASSERT_TRUE(calls.add("ScaleMyView",
                          [&](const std::optional<std::string>& arg) { seen.push_back(arg.value_or("<none>")); }));
    EXPECT_TRUE(calls.call("ScaleMyView", std::string("90")));
    EXPECT_TRUE(calls.call("ScaleMyView", std::nullopt));
    // Names are case-sensitive, and an unknown name is reported by the return value.
    EXPECT_FALSE(calls.call("scalemyview", std::string("1")));
    EXPECT_EQ(seen, (std::vector<std::string>{"90", "<none>"}));
}

TEST(InboundCallsTest, RefusesAnEmptyNameOrHandlerAndReplacesByName) {
    InboundCalls calls;
    EXPECT_FALSE(calls.add("", [](const std::optional<std::string>&) {}));
    EXPECT_FALSE(calls.add("Named", nullptr));
    EXPECT_EQ(calls.size(), 0u);

    int which = 0;
    calls.add("Named", [&](const std::optional<std::string>&) { which = 1; });
    calls.add("Named", [&](const std::optional<std::string>&) { which = 2; });
    calls.call("Named", std::nullopt);
    EXPECT_EQ(which, 2);
    EXPECT_EQ(calls.names(), std::vector<std::string>{"Named"});
}

// The running handler drops its own entry and then still uses its captures to add another, so the
// call must keep the handler alive until it returns. One run of each gives 1 + 10 = 11.
TEST(InboundCallsTest, AHandlerMayRemoveItselfWhileItRuns) {
    InboundCalls calls;
    int runs = 0;
    calls.add("Once", [&](const std::optional<std::string>&) {
        ++runs;
        calls.remove("Once");
        calls.add("Next", [&](const std::optional<std::string>&) { runs += 10; });
    });
    EXPECT_TRUE(calls.call("Once", std::nullopt));
    EXPECT_FALSE(calls.call("Once", std::nullopt));
    EXPECT_TRUE(calls.call("Next", std::nullopt));
    EXPECT_EQ(runs, 11);
}
