/*
 * Checks the calls the game makes out to Java, with a recording bridge standing in for the Java
 * side. Wrapper functions of `demoClass` and `GoogleAnalytics` are run one at a time, and the call
 * each leaves in the bridge is compared with a table of expected targets. Further tests read the
 * event log, for the lines written around a call and for what is reported when the bridge answers
 * that the method was not found. The bridge's list and the event log are separate records and are
 * cleared separately.
 */
#include "ShellTestSupport.h"

#include "shell/BuildSettings.h"
#include "shell/GoogleAnalytics.h"
#include "shell/demoClass.h"

#include <functional>

namespace {

using shelltest::ShellFixture;

// A JNI signature for a method without parameters that returns an object: the class path stands
// between "L" and ";".
const std::string kMainActivityInstance = std::string("()L") + shell::kMainActivityClass + ";";

// `call` runs one wrapper; the fields from `role` on are what the recorded call must contain.
struct BridgeCase {
    const char* name;
    std::function<void()> call;
    const char* role;
    const char* classPath;
    const char* method;
    std::string signature;
    std::vector<engine::JavaArg> args;
    engine::JavaCall::ReturnKind returns;
};

// The flag of the home screen popup is not passed to Java as an argument: it picks the method,
// `mainScreenTrue` or `mainScreenFalse`, so each value has its own row with empty `args`.
std::vector<BridgeCase> bridgeCases() {
    using engine::JavaCall;
    // In each row the return kind has to agree with the end of the signature: `Object` goes with
    // "L...;" and `Void` with "V". For example, "(Ljava/lang/String;)V" takes one string, so its
    // row lists one argument.
    return {
        {"ShowMoreButton",
         [] { demoClass::YulPromotion_ShowMoreButton(); },
         "main-activity",
         shell::kMainActivityClass,
         "showMore",
         kMainActivityInstance,
         {},
         JavaCall::Object},
        {"HideMoreButton",
         [] { demoClass::YulPromotion_HideMoreButton(); },
         "main-activity",
         shell::kMainActivityClass,
         "hideMore",
         kMainActivityInstance,
         {},
         JavaCall::Object},
        {"HomeScreenPopupTrue",
         [] { demoClass::YulPromotion_ShowHomeScreenPopup(true); },
         "main-activity",
         shell::kMainActivityClass,
         "mainScreenTrue",
         kMainActivityInstance,
         {},
         JavaCall::Object},
        {"HomeScreenPopupFalse",
         [] { demoClass::YulPromotion_ShowHomeScreenPopup(false); },
         "main-activity",
         shell::kMainActivityClass,
         "mainScreenFalse",
         kMainActivityInstance,
         {},
         JavaCall::Object},
        {"GetInstance",
         [] { demoClass::getInstance(); },
         "main-activity",
         shell::kMainActivityClass,
         "getInstance",
         kMainActivityInstance,
         {},
         JavaCall::Object},
        {"FullScreenAd",
         [] { demoClass::ShowFullScreenAd(); },
         "engine-activity",
         shell::kEngineActivityClass,
         "showInterstitialAd",
         "()V",
         {},
         JavaCall::Void},
        {"ShareSheet",
         [] { demoClass::Open_Share_Sheet(); },
         "android-jni",
         shell::kAndroidJniClass,
         "SaveImageAndroidJNI",
         "(Ljava/lang/String;)V",
         {std::string("Image_Save.png")},
         JavaCall::Void},
        {"Tracker",
         [] { GoogleAnalytics::setTrackerWithTrackingId("UA-1-2"); },
         "analytics",
         shell::kAnalyticsClass,
         "setTrackerWithTrackingId",
         "(Ljava/lang/String;)V",
         {std::string("UA-1-2")},
         JavaCall::Void},
        {"Screen",
         [] { GoogleAnalytics::sendScreen("Grubblestomps_GP_Map"); },
         "analytics",
         shell::kAnalyticsClass,
         "sendScreen",
         "(Ljava/lang/String;)V",
         {std::string("Grubblestomps_GP_Map")},
         JavaCall::Void},
    };
}

class PlatformBridgeTest : public ShellFixture {};

TEST_F(PlatformBridgeTest, EachCallReachesItsClassMethodAndSignature) {
    for (const BridgeCase& c : bridgeCases()) {
        SCOPED_TRACE(c.name);
        // Clearing before each row makes the count of 1 and `front()` refer to this row's call
        // alone.
        bridge().clear();
        c.call();
        // This is a fatal check because `front()` on an empty list is undefined; a failure
        // therefore also ends the remaining rows.
        ASSERT_EQ(bridge().calls().size(), 1u);
        const engine::RecordedJavaCall& recorded = bridge().calls().front();
        EXPECT_TRUE(recorded.made);
        EXPECT_EQ(recorded.call.role, c.role);
        EXPECT_EQ(recorded.call.classPath, c.classPath);
        EXPECT_EQ(recorded.call.method, c.method);
        EXPECT_EQ(recorded.call.signature, c.signature);
        EXPECT_EQ(recorded.call.args, c.args);
        EXPECT_EQ(recorded.call.returns, c.returns);
        // The checks above compare the call with the table; this one tests the recorded call
        // against its own signature.
        EXPECT_TRUE(engine::javaCallFitsSignature(recorded.call));
    }
}

// JNI class lookup expects the form java/lang/String rather than java.lang.String, so a dot in any
// of these paths is an error.
TEST_F(PlatformBridgeTest, ClassPathsAreSlashSeparatedBuildSettings) {
    for (const char* path :
         {shell::kMainActivityClass, shell::kEngineActivityClass, shell::kAndroidJniClass, shell::kAnalyticsClass}) {
        const std::string text(path);
        EXPECT_NE(text.find('/'), std::string::npos) << text;
        EXPECT_EQ(text.find('.'), std::string::npos) << text;
    }
    EXPECT_FALSE(std::string(shell::kAnalyticsTrackingId).empty());
}

// Comparing the whole list fixes the order as well: the platform log line comes before the Java
// call, and nothing else is written.
TEST_F(PlatformBridgeTest, ScreenViewLogsCalledFirst) {
    GoogleAnalytics::sendScreen("Grubblestomps_HelloWorld");
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "platform-log GoogleAnalyticsJni D called",
                            "java analytics sendScreen (Ljava/lang/String;)V \"Grubblestomps_HelloWorld\"",
                        }));
}

TEST_F(PlatformBridgeTest, BackKeyCallFramesItsCallWithTwoLogLines) {
    demoClass::getInstance();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(events().size(), 3u);
    EXPECT_EQ(events()[0], "log Open Web View......");
    // Only the start is compared, since the signature is covered by the table test; the space
    // after the name keeps a longer method name from matching.
    EXPECT_EQ(events()[1].rfind("java main-activity getInstance ", 0), 0u) << events()[1];
    EXPECT_EQ(events()[2], "log Back Key Click");
}

// `lines` is the complete event log expected from the call, so an empty list means the wrapper
// must stay silent.
struct MissingJavaCase {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> lines;
};

// A failed lookup is reported in the log by the two analytics calls only. `getInstance` writes its
// usual two lines either way, with the "java" line between them gone, and the other wrappers leave
// no trace in the log.
TEST_F(PlatformBridgeTest, WithoutTheJavaPartOnlyAnalyticsAndTheBackKeyReport) {
    // Set once, this answer applies to the whole loop; clearing the bridge in each round has to
    // leave it in place.
    bridge().setAnswerNotFound(true);
    const std::vector<MissingJavaCase> cases = {
        {"ShowMoreButton", [] { demoClass::YulPromotion_ShowMoreButton(); }, {}},
        {"HideMoreButton", [] { demoClass::YulPromotion_HideMoreButton(); }, {}},
        {"HomeScreenPopup", [] { demoClass::YulPromotion_ShowHomeScreenPopup(false); }, {}},
        {"FullScreenAd", [] { demoClass::ShowFullScreenAd(); }, {}},
        {"ShareSheet", [] { demoClass::Open_Share_Sheet(); }, {}},
        {"GetInstance", [] { demoClass::getInstance(); }, {"log Open Web View......", "log Back Key Click"}},
        {"Tracker",
         [] { GoogleAnalytics::setTrackerWithTrackingId("UA-1-2"); },
         {"platform-log GoogleAnalyticsJni D Failed to find static method of setTrackerWithTrackingId"}},
        {"Screen",
         [] { GoogleAnalytics::sendScreen("Grubblestomps_GP_Map"); },
         {"platform-log GoogleAnalyticsJni D called",
          "platform-log GoogleAnalyticsJni D Failed to find static method of sendScreen"}},
    };
    for (const MissingJavaCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearEvents();
        bridge().clear();
        c.call();
        EXPECT_EQ(events(), c.lines);
        // The bridge records an attempt even when it answers not found. This separates a wrapper
        // that tried and stayed silent from one that never called.
        ASSERT_EQ(bridge().calls().size(), 1u);
        EXPECT_FALSE(bridge().calls().front().made);
    }
}

} // namespace
