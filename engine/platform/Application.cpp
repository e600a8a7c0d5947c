/*
 * Remembers the application constructed last and runs its launch step at most once.
 */
#include "engine/platform/Application.h"

#include "engine/scene/Director.h"

namespace engine {

namespace {
Application* g_shared = nullptr;
} // namespace

Application::Application() {
    g_shared = this;
}

Application::~Application() {
    // An older application going away must not unregister a newer one.
    if (g_shared == this) g_shared = nullptr;
}

Application* Application::shared() {
    return g_shared;
}

int Application::run() {
    // A repeated call returns 0 whatever the first launch returned.
    if (m_launched) return 0;
    m_launched = true;
    return applicationDidFinishLaunching() ? 0 : 1;
}

void reinitializeGraphicsState() {
    Director::shared().reinitializeGraphics();
}

} // namespace engine
