#pragma once

#include "engine/platform/Application.h"

// The one application object. The renderer's first initialisation creates it
// and nothing deletes it: it lives until the process ends.
class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

    // Sets up the director and the view (design 768 × 1024, exact fit, 60
    // frames a second), the analytics tracker and the two banner keys, and
    // runs the splash. Always true.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and silences music and effects (the music plays
    // on at volume 0).
    void applicationDidEnterBackground() override;
    // Restarts the frame loop; the volumes come back to 10.0 only while
    // Sound_Check is 1.
    void applicationWillEnterForeground() override;
};
