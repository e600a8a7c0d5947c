// The banner room: which percentages act, and what a report does to the
// running scene and the store.

#include "ShellServicesFixture.h"

#include "engine/platform/InboundCalls.h"
#include "shell/AndroidJNI.h"
#include "shell/BannerRoom.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

// One text as it may arrive from the Java side, with the percentage that parsePercent must read
// from it.
struct PercentCase {
    const char* text;
    // Empty means the text must be refused. That is different from a value of 0, which would not
    // compare equal to it.
    std::optional<int> percent;
};

// atoi's reading (white space, a sign, leading digits), kept to 1-100 and
// without overflow.
const PercentCase kPercentCases[] = {
    {"100", 100},
    {"90", 90},
    {" 90", 90},
    {"\t\n90", 90},
    {"90.5", 90},
    {"90abc", 90},
    {"+7", 7},
    {"1", 1},
    {"007", 7},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"0", std::nullopt},
    {"-5", std::nullopt},
    {"-0", std::nullopt},
    {"abc", std::nullopt},
    {"101", std::nullopt},
    {".5", std::nullopt},
    {"2147483647", std::nullopt},
    // 2^32 + 90: a wrapping conversion would read 90.
    {"4294967386", std::nullopt},
    {"99999999999999999999999999999990", std::nullopt},
};

// Test names show the text, with control characters escaped.
void PrintTo(const PercentCase& c, std::ostream* out) {
    *out << '"';
    // Stops at the terminating null, so the empty text prints as a bare pair of quotes. Tab and
    // newline are the control characters the table uses, hence just these two escapes.
    for (const char* p = c.text; *p; ++p) {
        if (*p == '\t')
            *out << "\\t";
        else if (*p == '\n')
            *out << "\\n";
        else
            *out << *p;
    }
    *out << '"';
}

// Needs no scene or store, since parsePercent is static and works on the text alone.
class BannerPercentTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(BannerPercentTest, ReadsLeadingDigitsInRange) {
    // Two empty optionals compare equal and an empty one never equals a number, so this single
    // check covers accepted and refused texts. "90.5" must stop at the point and give 90, while
    // ".5" has no leading digit and gives nothing.
    EXPECT_EQ(BannerRoom::parsePercent(GetParam().text), GetParam().percent) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Table, BannerPercentTest, ::testing::ValuesIn(kPercentCases));

class BannerRoomTest : public shelltest::ShellServicesFixture {
protected:
    // The base class must run first, because the store used below comes from it. A report changes
    // both scale variables, so each test sets them back to known values.
    void SetUp() override {
        ShellServicesFixture::SetUp();
        ScalePixels = 100.0f;
        IsScaleWithAnimation = false;
        // As the launch leaves the store.
        store->setFloat("Scale_Ratio", 1.0f);
        // False selects the shrink from the top, with the scene's bottom edge held still; the
        // bottom banner test turns it on.
        store->setBool("Ad_Gravity_Bottom", false);
        startScene();
        // Drops what the set-up itself recorded, so lines() returns only what the report under
        // test caused.
        events.clear();
    }
};

TEST_F(BannerRoomTest, NinetyShrinksTheSceneFromTheTopAndStoresTheScale) {
    AndroidJNI::ScaleMyView(std::string("90"));

    engine::Scene* scene = runningScene();
    // An anchor with y 0 pins the bottom edge, so the smaller scene leaves its free strip at the
    // top.
    EXPECT_EQ(scene->anchorPoint(), engine::Point(0.5f, 0.0f));
    EXPECT_TRUE(IsScaleWithAnimation);
    // One below the reported percentage: 90 gives 89 here, and the report of 100 logs 99.
    EXPECT_FLOAT_EQ(ScalePixels, 89.0f);
    EXPECT_EQ(store->getFloat("Scale_Ratio"), 0.9f);
    EXPECT_EQ(lines("log "), (std::vector<std::string>{"log Scale :e 89.000000", "log Scale : 0.900000",
                                                       "log Scale : 0.900000", "log 90 View Scale"}));
    EXPECT_EQ(lines("store flush").size(), 1u);

    // Half of the 0.5 s shrink: midway between 1.0 and 0.9 is 0.95, and the tolerance absorbs the
    // frame steps.
    advance(0.25);
    EXPECT_NEAR(scene->scaleY(), 0.95f, 0.002f);
    advance(0.25);
    EXPECT_FLOAT_EQ(scene->scaleY(), 0.9f);
    EXPECT_FLOAT_EQ(scene->scaleX(), 1.0f);

    // The same report again finds the scene at 0.9 already: nothing runs.
    events.clear();
    // The target 90 / 100 equals the scale the scene already has, so neither an action nor a store
    // write may follow.
    AndroidJNI::ScaleMyView(std::string("90"));
    EXPECT_EQ(scene->numberOfRunningActions(), 0u);
    EXPECT_TRUE(lines("store").empty());
}

TEST_F(BannerRoomTest, HundredOnAFullHeightSceneOnlyLogs) {
    // 100 gives a target of 1.0, which a new scene already has. Its log holds one "Scale :" line
    // with the ratio, where the report of 90 writes two.
    AndroidJNI::ScaleMyView(std::string("100"));
    EXPECT_EQ(runningScene()->numberOfRunningActions(), 0u);
    EXPECT_TRUE(lines("store").empty());
    EXPECT_EQ(lines("log "),
              (std::vector<std::string>{"log Scale :e 99.000000", "log Scale : 1.000000", "log 100 View Scale"}));
}

TEST_F(BannerRoomTest, BottomBannerKeepsTheTopEdge) {
    store->setBool("Ad_Gravity_Bottom", true);
    AndroidJNI::ScaleMyView(std::string("80"));
    // With y 1 the top edge stays in place and the free strip opens at the bottom.
    EXPECT_EQ(runningScene()->anchorPoint(), engine::Point(0.5f, 1.0f));
    EXPECT_EQ(store->getFloat("Scale_Ratio"), 0.8f);
    // This line is written for the top banner only, as the reports of 90 and 100 show.
    EXPECT_TRUE(lines("log Scale :e").empty());
}

TEST_F(BannerRoomTest, InvalidReportsChangeNothing) {
    // A valid report moves the anchor, so the value from before the loop is kept to prove that
    // none of the seven inputs did.
    const engine::Point anchorBefore = runningScene()->anchorPoint();
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("0"),
          std::optional<std::string>("-5"), std::optional<std::string>("abc"), std::optional<std::string>("101"),
          std::optional<std::string>("4294967386")}) {
        // Cleared for each input, so the exact match below means one log line per refused report
        // and not a total.
        events.clear();
        AndroidJNI::ScaleMyView(text);
        EXPECT_EQ(lines("log "), std::vector<std::string>{"log Invalid banner scale"}) << text.value_or("(null)");
        EXPECT_TRUE(lines("store").empty());
    }
    EXPECT_FALSE(IsScaleWithAnimation);
    EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
    EXPECT_EQ(runningScene()->anchorPoint(), anchorBefore);
    EXPECT_EQ(runningScene()->numberOfRunningActions(), 0u);
    EXPECT_EQ(store->getFloat("Scale_Ratio"), 1.0f);
}

TEST_F(BannerRoomTest, AfterASceneChangeTheNewSceneIsFullHeight) {
    AndroidJNI::ScaleMyView(std::string("50"));
    // Lets the shrink to 0.5 finish, so the old scene really is at half height when the new one
    // starts.
    advance(0.5);
    startScene();
    EXPECT_FLOAT_EQ(runningScene()->scaleY(), 1.0f);
}

class AndroidJNITest : public shelltest::ShellServicesFixture {};

TEST_F(AndroidJNITest, VideoAdNoticesShowTheirBoxAndToggleTheStoredFlag) {
    AndroidJNI::isAdColonyAdAvailable();
    EXPECT_TRUE(store->getBool("isAdColonyAdAvailable"));
    AndroidJNI::AdColonyVideoShown();
    EXPECT_FALSE(store->getBool("isAdColonyAdAvailable"));
    // A third call after the flag went back to false: the box must show again and the flag be set
    // again, so the notice is not limited to one showing.
    AndroidJNI::isAdColonyAdAvailable();
    EXPECT_EQ(lines("messagebox"),
              (std::vector<std::string>{R"(messagebox "AdColony ad Available" "AdColony ad Available")",
                                        R"(messagebox "AdColony Video Compelte" "AdColony Video Compelte")",
                                        R"(messagebox "AdColony ad Available" "AdColony ad Available")"}));
    // One flush per call, so each change of the flag is written out at once.
    EXPECT_EQ(lines("store flush").size(), 3u);
}

TEST_F(AndroidJNITest, EveryNativeIsReachableByName) {
    // What the runner's `java NAME ARG` and the JNI natives look up.
    engine::InboundCalls& calls = engine::InboundCalls::shared();
    // The registry is shared by the whole process. Emptying it first makes the list below show
    // exactly what registerInboundCalls adds.
    calls.clear();
    AndroidJNI::registerInboundCalls();
    EXPECT_EQ(calls.names(), (std::vector<std::string>{"AdColonyVideoShown", "NativeMessageEntry", "ScaleMyView",
                                                       "isAdColonyAdAvailable", "saveShareCallback"}));
    // True means the name was found. The missing argument must not keep the callback from running,
    // which the log line confirms.
    EXPECT_TRUE(calls.call("saveShareCallback", std::nullopt));
    EXPECT_TRUE(hasLine("log Sharing Done"));
}

} // namespace
