/*
 * Sends Java calls through a bridge that records them, and checks the traces they leave: an event
 * line, an entry in calls() and a log line. A call that fits its signature emits an event and is
 * marked made. One that does not fit, or is answered as not found, returns false and emits no
 * event but is still recorded. The last tests check signature matching by itself and the shared
 * choice of bridge.
 */
#include "engine/platform/JavaBridgeRecording.h"
#include "engine/base/EventSink.h"
#include "engine/base/Log.h"
#include "support/CollectingLogSink.h"

#include <gtest/gtest.h>

namespace {

using engine::JavaCall;

class RecordingJavaBridge : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setEventSink(&m_events);
        engine::setLogSink(&m_log);
    }
    // The sinks were set as raw pointers to this fixture's members, so they must be unset before
    // those members are destroyed.
    void TearDown() override {
        engine::setEventSink(nullptr);
        engine::setLogSink(nullptr);
    }

    engine::CollectingEventSink m_events;
    runner::CollectingLogSink m_log{runner::CollectingLogSink::Also::PlatformTexts};
    // Qualified because the fixture has the same name, which would be found first.
    engine::RecordingJavaBridge m_bridge;
};

TEST(JavaArg, StringLiteralHoldsAString) {
    // Not the bool a pointer would convert to.
    engine::JavaArg arg = "Image_Save.png";
    EXPECT_TRUE(std::holds_alternative<std::string>(arg));
}

// The line holds role, method, signature and arguments, but neither class path nor return kind.
// Strings are quoted with inner quotes escaped, and 90.0f prints as 90. Events are cleared for
// each case while the bridge's records are not, so calls() holds one entry per case at the end.
TEST_F(RecordingJavaBridge, EmitsOneEventLinePerCall) {
    struct Case {
        JavaCall call;
        const char* line;
    };
    const Case cases[] = {
        {{"analytics", "org/x/Analytics", "sendScreen", "(Ljava/lang/String;)V", {std::string("Grubblestomps_GP_Map")}},
         R"(java analytics sendScreen (Ljava/lang/String;)V "Grubblestomps_GP_Map")"},
        {{"main-activity", "org/x/Main", "showMore", "()Lorg/x/Main;", {}, JavaCall::Object},
         "java main-activity showMore ()Lorg/x/Main;"},
        {{"engine-activity", "org/x/Engine", "showInterstitialAd", "()V"},
         "java engine-activity showInterstitialAd ()V"},
        {{"test",
          "org/x/T",
          "mixed",
          "(ZZIFFLjava/lang/String;)V",
          {true, false, -42, 0.5f, 90.0f, std::string("say \"hi\"")}},
         R"(java test mixed (ZZIFFLjava/lang/String;)V true false -42 0.5 90 "say \"hi\"")"},
    };
    for (const Case& c : cases) {
        m_events.clear();
        EXPECT_TRUE(m_bridge.callStatic(c.call));
        ASSERT_EQ(m_events.lines().size(), 1u);
        EXPECT_EQ(m_events.lines()[0], c.line);
    }
    ASSERT_EQ(m_bridge.calls().size(), std::size(cases));
    const auto& first = m_bridge.calls()[0];
    EXPECT_TRUE(first.made);
    EXPECT_EQ(first.call.role, "analytics");
    EXPECT_EQ(first.call.classPath, "org/x/Analytics");
    EXPECT_EQ(first.call.method, "sendScreen");
    EXPECT_EQ(first.call.signature, "(Ljava/lang/String;)V");
    ASSERT_EQ(first.call.args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(first.call.args[0]), "Grubblestomps_GP_Map");
    EXPECT_TRUE(m_log.lines.empty());
}

// The same call is sent twice, with only the switch changed between. The failed attempt stays in
// calls() ahead of the one that was made.
TEST_F(RecordingJavaBridge, NotFoundModeRecordsTheAttemptButCallsNothing) {
    const JavaCall call{"analytics", "org/x/Analytics", "sendScreen", "(Ljava/lang/String;)V", {std::string("a")}};
    m_bridge.setAnswerNotFound(true);
    EXPECT_FALSE(m_bridge.callStatic(call));
    EXPECT_TRUE(m_events.lines().empty());
    ASSERT_EQ(m_bridge.calls().size(), 1u);
    EXPECT_FALSE(m_bridge.calls()[0].made);
    EXPECT_EQ(m_bridge.calls()[0].call.method, "sendScreen");

    m_bridge.setAnswerNotFound(false);
    EXPECT_TRUE(m_bridge.callStatic(call));
    EXPECT_EQ(m_events.lines().size(), 1u);
    ASSERT_EQ(m_bridge.calls().size(), 2u);
    EXPECT_TRUE(m_bridge.calls()[1].made);
}

TEST_F(RecordingJavaBridge, KeepsOnlyTheLatestCallsButEmitsEveryOne) {
    // The extra 3 keeps the total from being a multiple of a larger limit, so trimming must also
    // be right partway through a batch. With a limit of 10, 43 calls would leave arguments 33 to
    // 42.
    const std::size_t total = engine::RecordingJavaBridge::kKeptCalls * 4 + 3;
    for (std::size_t i = 0; i < total; ++i)
        m_bridge.callStatic(
            {"analytics", "org/x/Analytics", "sendScreen", "(Ljava/lang/String;)V", {std::to_string(i)}});
    EXPECT_EQ(m_events.lines().size(), total);
    ASSERT_EQ(m_bridge.calls().size(), engine::RecordingJavaBridge::kKeptCalls);
    EXPECT_EQ(std::get<std::string>(m_bridge.calls().back().call.args[0]), std::to_string(total - 1));
    EXPECT_EQ(std::get<std::string>(m_bridge.calls().front().call.args[0]),
              std::to_string(total - engine::RecordingJavaBridge::kKeptCalls));
}

// An int is passed where the signature wants a String. The mismatch is caught before any event is
// emitted, and the log line names the class and method.
TEST_F(RecordingJavaBridge, CallThatDoesNotFitItsSignatureIsLoggedAndNotMade) {
    EXPECT_FALSE(m_bridge.callStatic({"analytics", "org/x/Analytics", "sendScreen", "(Ljava/lang/String;)V", {7}}));
    EXPECT_TRUE(m_events.lines().empty());
    ASSERT_EQ(m_bridge.calls().size(), 1u);
    EXPECT_FALSE(m_bridge.calls()[0].made);
    ASSERT_EQ(m_log.lines.size(), 1u);
    EXPECT_NE(m_log.lines[0].find("org/x/Analytics.sendScreen"), std::string::npos) << m_log.lines[0];
}

// Kinds must match without conversion: a bool is no int, and an int is no bool. A string fits
// java.lang.String and java.lang.Object but not org.x.Main, and an array result counts as an
// Object. Malformed signatures, such as one with no return type or an unclosed class name, fit
// nothing.
TEST(JavaCallSignature, ArgumentsAndReturnKindMustFit) {
    struct Case {
        const char* signature;
        std::vector<engine::JavaArg> args;
        JavaCall::ReturnKind returns;
        bool fits;
    };
    const Case cases[] = {
        {"()V", {}, JavaCall::Void, true},
        {"(ZIFLjava/lang/String;)V", {true, 1, 1.0f, std::string("s")}, JavaCall::Void, true},
        {"(Ljava/lang/Object;)V", {std::string("s")}, JavaCall::Void, true},
        {"()Lorg/x/Main;", {}, JavaCall::Object, true},
        {"()[I", {}, JavaCall::Object, true},
        {"()Lorg/x/Main;", {}, JavaCall::Void, false}, // a void call of an object method
        {"()V", {}, JavaCall::Object, false},
        {"()I", {}, JavaCall::Object, false},
        {"(I)V", {}, JavaCall::Void, false}, // too few arguments
        {"()V", {1}, JavaCall::Void, false}, // too many
        {"(I)V", {true}, JavaCall::Void, false},
        {"(Z)V", {1}, JavaCall::Void, false},
        {"(I)V", {1.0f}, JavaCall::Void, false},
        {"(J)V", {1}, JavaCall::Void, false}, // no argument kind is a long
        {"(Lorg/x/Main;)V", {std::string("s")}, JavaCall::Void, false},
        {"(I)", {1}, JavaCall::Void, false},
        {"I)V", {1}, JavaCall::Void, false},
        {"(L;)V", {std::string("s")}, JavaCall::Void, false},
        {"(Ljava/lang/String)V", {std::string("s")}, JavaCall::Void, false},
        {"()VV", {}, JavaCall::Void, false},
        {"(V)V", {}, JavaCall::Void, false},
        {"", {}, JavaCall::Void, false},
    };
    for (const Case& c : cases) {
        JavaCall call{"test", "org/x/T", "m", c.signature, c.args, c.returns};
        std::string problem;
        EXPECT_EQ(engine::javaCallFitsSignature(call, &problem), c.fits) << c.signature << " " << problem;
        // The message doubles as a verdict: it stays empty exactly when the call fits.
        EXPECT_EQ(problem.empty(), c.fits) << c.signature;
    }
}

struct CountingBridge final : engine::JavaBridge {
    int calls = 0;
    bool callStatic(const JavaCall&) override {
        ++calls;
        return true;
    }
};

// The bridge is shared by the whole process, so the null at the end also keeps this one from
// leaking into later tests. The test holds its own shared pointer to read the count after the
// call.
TEST(JavaBridgeAccessor, HostChoosesTheBridgeAndNullRestoresARecordingOne) {
    EXPECT_NE(dynamic_cast<engine::RecordingJavaBridge*>(&engine::javaBridge()), nullptr);
    auto counting = std::make_shared<CountingBridge>();
    engine::setJavaBridge(counting);
    EXPECT_TRUE(engine::javaBridge().callStatic({"test", "org/x/T", "m", "()V"}));
    EXPECT_EQ(counting->calls, 1);
    engine::setJavaBridge(nullptr);
    EXPECT_NE(dynamic_cast<engine::RecordingJavaBridge*>(&engine::javaBridge()), nullptr);
}

} // namespace
