#pragma once

namespace engine {

// The one application object. Its constructor makes it the shared
// application; the host (the Java renderer's first call, or a desktop or
// headless host) creates it once and calls run().
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Null until an application is constructed.
    static Application* shared();

    // The launch step; returns whether the engine goes on running.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app went to the background / came back.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls the launch step, once per application object.
    int run();
    bool hasLaunched() const { return m_launched; }

private:
    bool m_launched = false;
};

// The GL context was re-created: drop the renderer's cached state (state
// cache, default shaders, drawing primitives).
void reinitializeGraphicsState();

} // namespace engine
