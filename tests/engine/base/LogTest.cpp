// The event-log lines of the log sinks, the assertion and notifications.
#include "engine/base/Log.h"
#include "engine/base/EventSink.h"
#include "engine/base/Notification.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Routes log output into a list of event lines that the test can compare. Both sinks belong to the
// fixture, while the engine holds plain pointers to them.
class EventLines : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setEventSink(&events);
        engine::setLogSink(&toEvents);
    }
    // The pointers must be taken back before the fixture is destroyed, or later log calls would
    // reach dead objects. The log sink goes first, the reverse of the order in SetUp.
    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::setEventSink(nullptr);
    }
    engine::CollectingEventSink events;
    engine::EventLogSink toEvents;
};

TEST_F(EventLines, EachLogKindWritesItsLine) {
    const std::string outside = "50% off %s %n"; // text from outside is never a format
    const std::string longText(700, 'x');        // beyond any fixed buffer
    struct Case {
        const char* name;
        std::function<void()> call;
        Lines lines;
    };
    // Each row gives a call and the exact lines it must leave. The message box row shows quotes
    // inside the text being escaped, and an assertion that holds leaves no line.
    const Case cases[] = {
        {"engine log", [] { engine::log("loaded %d of %s", 3, "images"); }, {"log loaded 3 of images"}},
        {"outside text", [&] { engine::log("said %s", outside.c_str()); }, {"log said " + outside}},
        {"text as is", [&] { engine::logText(outside); }, {"log " + outside}},
        {"long line", [&] { engine::log("%s", longText.c_str()); }, {"log " + longText}},
        {"platform log",
         [] { engine::platformLog(engine::LogPriority::Warn, "Grubble", "low memory"); },
         {"platform-log Grubble W low memory"}},
        {"message box", [] { engine::messageBox("Oops", "Say \"hi\""); }, {R"(messagebox "Oops" "Say \"hi\"")"}},
        {"failed assertion", [] { engine::engineAssert(false, "no sprite"); }, {"log Assert failed: no sprite"}},
        {"assertion that holds", [] { engine::engineAssert(true, "fine"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink keeps collecting, so lines of the previous row would otherwise be compared
        // again.
        events.clear();
        c.call();
        EXPECT_EQ(events.lines(), c.lines);
    }
}

// Observers are changed while a post is being delivered. A removal takes effect at once, even for
// an observer whose turn is still to come, while an addition waits for the next post.
TEST_F(EventLines, NotificationsReachTheirObserversInOrder) {
    engine::NotificationCenter center;
    Lines heard;
    int first = 0, second = 0, third = 0;
    bool added = false;
    // On the first post this callback removes third, which is next in line, and adds another
    // observer. On the second post the flag makes it return early, so the extra observer is
    // registered just once and is heard once.
    center.addObserver(&first, "pause", [&](engine::Ref*) {
        heard.push_back("first");
        center.removeObserver(&third, "pause"); // not called by this post any more
        if (added) return;
        added = true; // first called by the next post
        center.addObserver(&second, "pause", [&](engine::Ref*) { heard.push_back("added"); });
    });
    center.addObserver(&second, "resume", [&](engine::Ref*) { heard.push_back("second"); });
    center.addObserver(&third, "pause", [&](engine::Ref*) { heard.push_back("third"); });

    center.post("pause");
    EXPECT_EQ(heard, (Lines{"first"}));
    center.post("pause");
    EXPECT_EQ(heard, (Lines{"first", "first", "added"}));
    heard.clear();
    // Removal goes by target, so the observers registered under second stay and still hear the
    // resume post.
    center.removeAllObservers(&first);
    center.post("resume");
    EXPECT_EQ(heard, (Lines{"second"}));
    // One line is written per post, however many observers it reaches.
    EXPECT_EQ(events.lines(), (Lines{"notification pause", "notification pause", "notification resume"}));
}

} // namespace
