#include "hosts/desktop/DesktopHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/audio/SdlMixerAudioEngine.h"
#include "engine/audio/TeeAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/EngineNatives.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridgeRecording.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "shell/NativeEntry.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kFingerId = 0;
// While in the background the host only waits for window events.
constexpr int kBackgroundWaitMs = 100;

} // namespace

DesktopHost::DesktopHost(Options options)
    : m_options(std::move(options)), m_eventPrinter(stderr, [this] { return nowSeconds(); }),
      m_javaBridge(std::make_shared<engine::RecordingJavaBridge>()) {}

DesktopHost::~DesktopHost() {
    engine::Director::shared().setRenderer(nullptr);
    m_renderer.reset();
    // The mixer closes its device before SDL goes.
    engine::setAudioEngine(nullptr);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdlStarted) SDL_Quit();
}

std::string DesktopHost::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/grubblestomps";
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        home = entry->pw_dir;
    }
    if (home.empty()) return {};
    return home + "/.local/share/grubblestomps";
}

int DesktopHost::run() {
    if (!setUpServices() || !openWindow()) return 1;
    loop();
    return 0;
}

bool DesktopHost::setUpServices() {
    if (!m_options.quiet) engine::setEventSink(&m_eventPrinter);

    std::string dataDir = m_options.dataDir.value_or(defaultDataDir());
    if (dataDir.empty()) {
        std::fprintf(stderr, "grubblestomps: no place for the settings: set XDG_DATA_HOME or HOME, or --data-dir\n");
        return false;
    }
    if (!engine::host::installFileStore(dataDir)) {
        std::fprintf(stderr, "grubblestomps: can't use data directory %s\n", dataDir.c_str());
        return false;
    }

    std::vector<std::string> resourceDirs;
    if (m_options.resourcesDir) {
        std::error_code ec;
        if (!fs::is_directory(*m_options.resourcesDir, ec)) {
            std::fprintf(stderr, "grubblestomps: no resource directory %s\n", m_options.resourcesDir->c_str());
            return false;
        }
        resourceDirs.push_back(*m_options.resourcesDir);
    } else {
        resourceDirs = engine::host::defaultResourceDirs();
    }
    engine::FileUtils::shared().setSearchPaths(resourceDirs);

    if (m_options.seed) engine::setRandomSource(std::make_shared<engine::SeededRandomSource>(*m_options.seed));
    m_javaBridge->setAnswerNotFound(m_options.noJava);
    engine::setJavaBridge(m_javaBridge);
    return true;
}

bool DesktopHost::openWindow() {
    auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "grubblestomps: no display (set DISPLAY or WAYLAND_DISPLAY, or use grubblestomps-sim)\n");
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "grubblestomps: can't open a window (no display?): %s\n", SDL_GetError());
        return false;
    }
    m_sdlStarted = true;
    // Without a display SDL falls back to drivers that show nothing; only run
    // on those when asked to by name (SDL_VIDEODRIVER), as for a smoke run.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0)) {
        std::fprintf(stderr, "grubblestomps: no display (set DISPLAY or WAYLAND_DISPLAY, or use grubblestomps-sim)\n");
        return false;
    }
    m_window = SDL_CreateWindow("Grubblestomps", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_options.windowWidth,
                                m_options.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        std::fprintf(stderr, "grubblestomps: can't open a window: %s\n", SDL_GetError());
        return false;
    }
    m_renderer = engine::SdlRenderer::createForWindow(m_window, engine::Size(768, 1024));
    if (!m_renderer) {
        std::fprintf(stderr, "grubblestomps: can't draw in the window: %s\n", SDL_GetError());
        return false;
    }
    // Records every call (the event log) and plays what it can decode.
    engine::setAudioEngine(std::make_shared<engine::TeeAudioEngine>(std::make_shared<engine::RecordingAudioEngine>(),
                                                                    std::make_shared<engine::SdlMixerAudioEngine>()));

    engine::Director::shared().setRenderer(m_renderer.get());
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    // The same road as the Java renderer's first call.
    RendererInitEntry(nullptr, nullptr, width, height);
    return true;
}

void DesktopHost::loop() {
    engine::Director& director = engine::Director::shared();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double lagSeconds = 0.0;
    SDL_Event event;

    while (m_running) {
        if (m_background) {
            if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) handleEvent(event);
            while (m_running && SDL_PollEvent(&event))
                handleEvent(event);
            // Time spent away is not made up for.
            last = SDL_GetPerformanceCounter();
            lagSeconds = 0.0;
            continue;
        }
        while (m_running && SDL_PollEvent(&event))
            handleEvent(event);
        if (!m_running || m_background) continue;

        uint64_t now = SDL_GetPerformanceCounter();
        lagSeconds += static_cast<double>(now - last) / ticksPerSecond;
        last = now;

        int frames = std::min(static_cast<int>(lagSeconds / kFrameSeconds), kMaxCatchUpFrames);
        for (int i = 0; i < frames; ++i) {
            // Only the last frame of a catch-up is drawn.
            director.setDrawingEnabled(i == frames - 1);
            ++m_frames;
            engine::natives::renderFrame();
            lagSeconds -= kFrameSeconds;
        }
        director.setDrawingEnabled(true);
        if (lagSeconds >= kFrameSeconds) lagSeconds = 0.0; // hit the catch-up limit: drop the rest

        double waitSeconds = kFrameSeconds - lagSeconds;
        if (waitSeconds > 0.001) SDL_Delay(static_cast<Uint32>(waitSeconds * 1000.0));
    }
}

void DesktopHost::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        m_running = false;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !m_fingerDown && !m_background) {
            m_fingerDown = true;
            engine::natives::touchBegan(kFingerId, static_cast<float>(event.button.x),
                                        static_cast<float>(event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_fingerDown)
            engine::natives::touchMoved(kFingerId, static_cast<float>(event.motion.x),
                                        static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_fingerDown) {
            m_fingerDown = false;
            engine::natives::touchEnded(kFingerId, static_cast<float>(event.button.x),
                                        static_cast<float>(event.button.y));
        }
        break;
    case SDL_KEYDOWN:
        if (!event.key.repeat && !m_background &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE))
            engine::natives::backKey();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            engine::View::shared().setFrameSize(
                engine::Size(static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)));
            engine::Director::shared().drawScene();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            engine::Director::shared().drawScene();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimized = true;
            updateForeground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            m_minimized = false;
            updateForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_focused = false;
            updateForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_focused = true;
            updateForeground();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void DesktopHost::updateForeground() {
    bool background = m_minimized || !m_focused;
    if (background == m_background) return;
    m_background = background;
    if (background) {
        cancelFinger();
        engine::natives::pause();
    } else {
        engine::natives::resume();
    }
}

void DesktopHost::cancelFinger() {
    if (!m_fingerDown) return;
    m_fingerDown = false;
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    engine::natives::touchCancelled(kFingerId, static_cast<float>(x), static_cast<float>(y));
}
