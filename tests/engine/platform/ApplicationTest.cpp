// The one application object and its launch step.
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

namespace {

// Plays a game whose launch result is fixed by the constructor argument; the counter shows how
// often run() reached the launch step.
class CountingApplication final : public engine::Application {
public:
    explicit CountingApplication(bool launches) : m_launches(launches) {}
    bool applicationDidFinishLaunching() override {
        ++launched;
        return m_launches;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launched = 0;

private:
    bool m_launches;
};

TEST(Application, TheOneMadeIsSharedAndLaunchesOnce) {
    EXPECT_EQ(engine::Application::shared(), nullptr);
    for (bool launches : {true, false}) {
        SCOPED_TRACE(launches ? "launch goes on" : "launch refuses");
        {
            // The inner braces end this object before the next pass, so shared() has to be null
            // again between the two applications.
            CountingApplication app(launches);
            EXPECT_EQ(engine::Application::shared(), &app);
            EXPECT_FALSE(app.hasLaunched());
            // A refused launch gives 1 here but still counts as launched, so the second run()
            // returns 0 without asking again.
            EXPECT_EQ(app.run(), launches ? 0 : 1);
            EXPECT_EQ(app.run(), 0); // once per application: nothing more happens
            EXPECT_EQ(app.launched, 1);
            EXPECT_TRUE(app.hasLaunched());
        }
        EXPECT_EQ(engine::Application::shared(), nullptr);
    }
}

} // namespace
