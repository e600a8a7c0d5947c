/*
 * Checks how JSON text is routed to native callbacks through the value of its calling_method_name
 * field. The fixture gives each test a fresh registry and one ref-counted target; a test registers
 * lambdas under that target, dispatches a string, and compares the result code with what the
 * lambdas recorded. The target pointer is the key for removal, so one unregister call drops each
 * handler added with it. The last test works on the process-wide registry instead and has to take
 * its handler out again, because that registry outlives the test.
 */
#include "engine/platform/NativeMessageRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace {

using engine::NativeMessageResult;

struct Target : engine::Ref {};

class NativeMessages : public ::testing::Test {
protected:
    engine::NativeMessageRegistry m_registry;
    engine::RefPtr<Target> m_target = engine::makeRef<Target>();
};

TEST_F(NativeMessages, EveryRoadThroughTheMessage) {
    int calls = 0;
    ASSERT_TRUE(m_registry.registerHandler("hello", "shell", m_target.get(), [&](json_t*) { ++calls; }));
    struct Case {
        std::string text;
        NativeMessageResult result;
        const char* methodName;
    };
    // Rows go from unparsable text to a full dispatch, one stage further each time. The row with
    // an embedded zero byte needs std::string: its first part is a valid call to "hello", so a
    // parser that stopped at the zero would dispatch it instead of reporting the tail.
    const Case cases[] = {
        {"not json", NativeMessageResult::ParseError, ""},
        {"", NativeMessageResult::ParseError, ""},
        {"{\"calling_method_name\": \"hello\"", NativeMessageResult::ParseError, ""},
        {R"({"calling_method_name": "hello"})" + std::string(1, '\0') + "tail", NativeMessageResult::ParseError, ""},
        {"[1, 2]", NativeMessageResult::NotObject, ""},
        {"5", NativeMessageResult::NotObject, ""},
        {"\"hello\"", NativeMessageResult::NotObject, ""},
        {"{}", NativeMessageResult::NoMethodName, ""},
        {R"({"calling_method_name": 5})", NativeMessageResult::NoMethodName, ""},
        {R"({"calling_method_name": null})", NativeMessageResult::NoMethodName, ""},
        {R"({"calling_method_name": ["hello"]})", NativeMessageResult::NoMethodName, ""},
        {R"({"calling_method_name": "nobody"})", NativeMessageResult::NoHandler, "nobody"},
        {R"({"calling_method_name": "Hello"})", NativeMessageResult::NoHandler, "Hello"},
        {R"({"calling_method_name": "hello"})", NativeMessageResult::Dispatched, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::NativeMessageDetails details;
        // Preset so that a failing dispatch which left the field alone would show: rows that fail
        // before a name is read expect it to be emptied.
        details.methodName = "stale";
        const NativeMessageResult result = m_registry.dispatchJson(c.text, &details);
        EXPECT_EQ(result, c.result) << engine::nativeMessageResultName(result);
        EXPECT_EQ(details.methodName, c.methodName);
        if (c.result == NativeMessageResult::ParseError) {
            EXPECT_FALSE(details.errorText.empty());
        } else {
            EXPECT_TRUE(details.errorText.empty());
        }
    }
    // Only the last row may reach the handler; "Hello" differs in case and must not match.
    EXPECT_EQ(calls, 1);
}

TEST_F(NativeMessages, ParseErrorCarriesJanssonsLine) {
    engine::NativeMessageDetails details;
    EXPECT_EQ(m_registry.dispatchJson("{\n\"a\": 1,\n oops}", &details), NativeMessageResult::ParseError);
    EXPECT_EQ(details.errorLine, 3);
}

TEST_F(NativeMessages, HandlerGetsTheParamsWhichAreReleasedAfterwards) {
    json_t* kept = nullptr;
    int calls = 0;
    m_registry.registerHandler("score", "game", m_target.get(), [&](json_t* args) {
        // Jansson's json_incref returns its argument and passes null through, so this line also
        // serves the later call without params, where it sets kept to null.
        ++calls;
        kept = json_incref(args);
    });
    EXPECT_EQ(m_registry.dispatchJson(R"({"calling_method_name": "score", "calling_method_params": {"stars": 3}})"),
              NativeMessageResult::Dispatched);
    ASSERT_EQ(calls, 1);
    // Also stops the test on a null pointer, before refcount is read through it.
    ASSERT_TRUE(json_is_object(kept));
    EXPECT_EQ(json_integer_value(json_object_get(kept, "stars")), 3);
    // Only this test's reference is left: the parsed message is gone.
    EXPECT_EQ(kept->refcount, 1u);
    // Has to come before the next dispatch, which overwrites kept and would leak the object.
    json_decref(kept);

    EXPECT_EQ(m_registry.dispatchJson(R"({"calling_method_name": "score"})"), NativeMessageResult::Dispatched);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(kept, nullptr); // no params: the handler got null
}

TEST_F(NativeMessages, FirstHandlerOfANameWinsAndUnregisterGoesByTarget) {
    auto other = engine::makeRef<Target>();
    std::vector<std::string> order;
    m_registry.registerHandler("ping", "a", m_target.get(), [&](json_t*) { order.push_back("first"); });
    m_registry.registerHandler("ping", "b", other.get(), [&](json_t*) { order.push_back("second"); });
    m_registry.registerHandler("pong", "a", m_target.get(), [&](json_t*) { order.push_back("pong"); });
    ASSERT_NE(m_registry.find("ping"), nullptr);
    EXPECT_EQ(m_registry.find("ping")->group, "a");

    const std::string ping = R"({"calling_method_name": "ping"})";
    m_registry.dispatchJson(ping);
    // Two handlers belong to m_target, "first" and "pong". The "ping" handler of the other target
    // stays and takes the next message.
    EXPECT_EQ(m_registry.unregisterTarget(m_target.get()), 2u);
    EXPECT_EQ(m_registry.find("pong"), nullptr);
    m_registry.dispatchJson(ping);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(m_registry.unregisterTarget(m_target.get()), 0u);
    EXPECT_EQ(m_registry.size(), 1u);
}

TEST_F(NativeMessages, HandlerMayUnregisterItselfWhileRunning) {
    int calls = 0;
    m_registry.registerHandler("once", "g", m_target.get(), [&](json_t*) {
        // Counting comes first because the next call removes the registration of the very lambda
        // that is running.
        ++calls;
        m_registry.unregisterTarget(m_target.get());
    });
    const std::string once = R"({"calling_method_name": "once"})";
    EXPECT_EQ(m_registry.dispatchJson(once), NativeMessageResult::Dispatched);
    EXPECT_EQ(m_registry.dispatchJson(once), NativeMessageResult::NoHandler);
    EXPECT_EQ(calls, 1);
}

TEST_F(NativeMessages, HandlerWithoutNameOrCallbackIsRefused) {
    struct SilentSink final : engine::LogSink {
        int lines = 0;
        void engineLog(std::string_view) override { ++lines; }
        void platformLog(engine::LogPriority, std::string_view, std::string_view) override { ++lines; }
        void messageBox(std::string_view, std::string_view) override {}
    } sink;
    // The sink lives on this test's stack, so it has to be uninstalled before the test returns.
    engine::setLogSink(&sink);
    EXPECT_FALSE(m_registry.registerHandler("", "g", m_target.get(), [](json_t*) {}));
    EXPECT_FALSE(m_registry.registerHandler("name", "g", m_target.get(), nullptr));
    engine::setLogSink(nullptr);
    // One line for each of the two refusals, whichever of the two log methods it arrives through.
    EXPECT_EQ(sink.lines, 2);
    EXPECT_EQ(m_registry.size(), 0u);
}

TEST(NativeMessageRegistryShared, FreeHelperDispatchesOnTheSharedRegistry) {
    auto& shared = engine::NativeMessageRegistry::shared();
    int calls = 0;
    shared.registerHandler("shared-test", "g", nullptr, [&](json_t*) { ++calls; });
    EXPECT_EQ(engine::dispatchNativeMessage(R"({"calling_method_name": "shared-test"})"),
              NativeMessageResult::Dispatched);
    // Null is the target given at registration, so it works as the key here. Without this call the
    // shared registry would keep a lambda that refers to the dead local calls.
    shared.unregisterTarget(nullptr);
    EXPECT_EQ(calls, 1);
}

} // namespace
