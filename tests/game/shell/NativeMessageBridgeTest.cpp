// The native-message entry: what each kind of message leaves in the logs,
// and that a registered handler would get the message.

#include "ShellServicesFixture.h"

#include "engine/platform/NativeMessageRegistry.h"
#include "shell/NativeMessageBridge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One message and the traces it must leave. A null `engineLine` or `stderrText` means that channel
// must stay silent; `engineLine` is compared whole, `stderrText` only as a prefix.
struct MessageCase {
    const char* name;
    std::optional<std::string> text;
    // The platform-log line of the raw text, when the text was parsed.
    bool rawTextLogged;
    // The engine-log line, if any.
    const char* engineLine;
    // What reaches standard error, if anything.
    const char* stderrText;
};

// The rows fall into three groups. Text that parses is logged raw, even when the message is then
// ignored; text that does not parse reaches standard error only; an absent text gives one engine
// line. The rows with %s and %n would show if message text were ever used as a format string,
// since the raw line must come out unchanged.
const MessageCase kMessages[] = {
    {"NamedWithoutHandler", std::string(R"({"calling_method_name":"x"})"), true, nullptr, nullptr},
    // No name at all is an ordinary message: nothing beyond its raw-text line.
    {"NoName", std::string(R"({"calling_method_params":{"a":1}})"), true, nullptr, nullptr},
    {"NameNotAString", std::string(R"({"calling_method_name":7,"calling_method_params":[1,2]})"), true,
     R"(log Native message ignored: no string "calling_method_name")", nullptr},
    {"RootNotAnObject", std::string(R"(["calling_method_name","x"])"), true,
     "log Native message ignored: the JSON root is not an object", nullptr},
    {"FormatLikeText", std::string(R"({"calling_method_name":"%s%n%d"})"), true, nullptr, nullptr},
    {"Unparsable", std::string("{broken"), false, nullptr, "error: on line 1: "},
    {"UnparsableFormatLike", std::string("%s%n"), false, nullptr, "error: on line 1: "},
    {"Empty", std::string(""), false, nullptr, "error: on line 1: "},
    {"Null", std::nullopt, false, "log Native message ignored: no text", nullptr},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const MessageCase& c, std::ostream* out) {
    *out << c.name;
}

class NativeMessageEntryTest : public shelltest::ShellServicesFixture,
                               public ::testing::WithParamInterface<MessageCase> {
protected:
    void SetUp() override {
        ShellServicesFixture::SetUp();
        // The registry is shared by the whole process, so a handler left for "x" by another test
        // would receive this suite's messages.
        engine::NativeMessageRegistry::shared().clear();
    }
};

TEST_P(NativeMessageEntryTest, LogsAndDispatchesNothing) {
    const MessageCase& message = GetParam();
    ::testing::internal::CaptureStderr();
    NativeMessageBridge::NativeMessageEntry(message.text);
    // The capture ends right after the call, so `errors` holds only what this one message wrote.
    const std::string errors = ::testing::internal::GetCapturedStderr();

    const std::vector<std::string> platformLines = lines("platform-log ");
    if (message.rawTextLogged)
        EXPECT_EQ(platformLines, std::vector<std::string>{"platform-log NativeMessageBridge D " + *message.text});
    else
        EXPECT_TRUE(platformLines.empty());

    // The prefix is matched at the start of a line, so "platform-log" lines are not counted among
    // these.
    const std::vector<std::string> engineLines = lines("log ");
    if (message.engineLine)
        EXPECT_EQ(engineLines, std::vector<std::string>{message.engineLine});
    else
        EXPECT_TRUE(engineLines.empty());

    // Only the beginning is fixed, because the parser's own wording follows it; the final newline
    // shows the report is a complete line.
    if (message.stderrText) {
        EXPECT_EQ(errors.rfind(message.stderrText, 0), 0u) << errors;
        EXPECT_EQ(errors.back(), '\n');
    } else {
        EXPECT_EQ(errors, "");
    }
}

// The case names become test names, so they must be unique and contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Messages, NativeMessageEntryTest, ::testing::ValuesIn(kMessages),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// Only "x" has a handler, so of the two messages sent just the first adds an entry, and its
// parameters arrive as the JSON array [1]. The handler holds `received` by reference, so the
// registry is emptied before that vector goes out of scope.
TEST(NativeMessageDispatchTest, ARegisteredHandlerGetsTheParameters) {
    engine::NativeMessageRegistry& registry = engine::NativeMessageRegistry::shared();
    registry.clear();
    std::vector<std::string> received;
    registry.registerHandler("x", "group", nullptr, [&received](json_t* params) {
        received.push_back(json_is_array(params) ? "array" : "other");
    });
    NativeMessageBridge::NativeMessageEntry(std::string(R"({"calling_method_name":"x","calling_method_params":[1]})"));
    NativeMessageBridge::NativeMessageEntry(std::string(R"({"calling_method_name":"y"})"));
    registry.clear();
    EXPECT_EQ(received, std::vector<std::string>{"array"});
}

class NativeMessageOrderTest : public shelltest::ShellServicesFixture {
protected:
    void SetUp() override {
        ShellServicesFixture::SetUp();
        engine::NativeMessageRegistry::shared().clear();
    }
    void TearDown() override {
        engine::NativeMessageRegistry::shared().clear();
        // jansson's allocation functions are process-wide. Restoring them here also covers a test
        // that stopped at a failed assertion.
        json_set_alloc_funcs(malloc, free);
        ShellServicesFixture::TearDown();
    }
};

// The handler logs through the same event sink as the bridge, so the order of the two lines in one
// list shows the order of the steps.
TEST_F(NativeMessageOrderTest, TheRawTextIsLoggedBeforeTheHandlerRuns) {
    engine::NativeMessageRegistry::shared().registerHandler("x", "group", nullptr,
                                                            [](json_t*) { engine::log("handler ran"); });
    const std::string text = R"({"calling_method_name":"x"})";
    NativeMessageBridge::NativeMessageEntry(text);
    EXPECT_EQ(events.lines(),
              (std::vector<std::string>{"platform-log NativeMessageBridge D " + text, "log handler ran"}));
}

// Counts jansson's allocations, to see how often a text is parsed.
std::size_t g_jsonAllocations = 0;
// Memory still comes from malloc, so plain `free` remains the matching release function.
void* countingAlloc(std::size_t size) {
    ++g_jsonAllocations;
    return malloc(size);
}

// Each text is first parsed directly to learn how many allocations one parse takes, then sent
// through the entry, which must take the same number. If one parse takes n, parsing twice would
// give 2n. The texts cover a name that is not a string, a name without a handler and a root that
// is not an object.
TEST_F(NativeMessageOrderTest, EachMessageIsParsedOnce) {
    json_set_alloc_funcs(countingAlloc, free);
    for (const char* text : {R"({"calling_method_name":7,"calling_method_params":[1,2]})",
                             R"({"calling_method_name":"x","calling_method_params":{"a":[1,2,3]}})", R"([1,2])"}) {
        SCOPED_TRACE(text);
        g_jsonAllocations = 0;
        json_error_t error;
        json_decref(json_loads(text, JSON_DECODE_ANY, &error));
        const std::size_t onceParsed = g_jsonAllocations;
        // Without this check, a counter that was never called would let the comparison pass as 0
        // equals 0.
        ASSERT_GT(onceParsed, 0u);
        g_jsonAllocations = 0;
        NativeMessageBridge::NativeMessageEntry(std::string(text));
        EXPECT_EQ(g_jsonAllocations, onceParsed);
    }
}

} // namespace
