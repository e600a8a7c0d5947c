/*
 * Runs the game in an SDL window. run() puts the sinks, the settings store and the Java bridge in
 * place, then opens the window with its renderer and audio, then loops over events and fixed-step
 * frames until m_running is false. handleEvent() turns SDL events into native calls, with
 * m_picture mapping window points to the view's frame. m_minimized and m_focused together decide
 * m_background, which stops the frames. The steps depend on each other in that order, and the
 * destructor undoes those that were reached.
 */
#include "hosts/desktop/DesktopHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/audio/SdlMixerAudioEngine.h"
#include "engine/audio/TeeAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/EngineNatives.h"
#include "engine/platform/JavaBridgeRecording.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "hosts/HostSetUp.h"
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

constexpr const char* kProgram = "grubblestomps";
// Every touch is reported under this one id, so m_fingerDown alone tells whether a touch is open.
constexpr int kFingerId = 0;
// While in the background the host only waits for window events.
constexpr int kBackgroundWaitMs = 100;

// A variable set to the empty string counts as not set.
const char* setVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The display variables that are set, as "DISPLAY=:1", for the message that
// says none of them could be opened; empty when none is.
std::string displaysAsked() {
    // With DISPLAY=:1 and WAYLAND_DISPLAY=wayland-0 this gives "DISPLAY=:1 or
    // WAYLAND_DISPLAY=wayland-0".
    std::string names;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = setVariable(name);
        if (!value) continue;
        if (!names.empty()) names += " or ";
        names += std::string(name) + "=" + value;
    }
    return names;
}

} // namespace

// The printer's clock captures this and reads m_frames, which is initialised after the printer, so
// it gives a meaningful time only once construction is over. It counts frames run, not wall time:
// 120 frames print as 2 seconds.
DesktopHost::DesktopHost(Options options)
    : m_options(std::move(options)), m_eventPrinter(stderr, [this] { return nowSeconds(); }),
      m_logSink(std::make_unique<engine::EventLogSink>()),
      m_javaBridge(std::make_shared<engine::RecordingJavaBridge>()) {}

// Tears down in reverse order of use: the director lets go of its raw renderer pointer before the
// renderer dies, the renderer goes before the window it draws in, and the window before SDL. It
// also runs after a failed start, hence the checks.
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
    // A relative or empty XDG_DATA_HOME is passed over, so the settings folder doesn't depend on
    // the working directory through it.
    if (xdg && *xdg == '/') return std::string(xdg) + "/grubblestomps";
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        // An empty HOME counts as missing and leads to the user's password entry instead.
        home = env;
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        home = entry->pw_dir;
    }
    // The empty result is a signal: setUpServices() reports it and stops.
    if (home.empty()) return {};
    return home + "/.local/share/grubblestomps";
}

int DesktopHost::run() {
    if (!setUpServices()) return 1;
    if (!openWindow()) return kNoWindowExitCode;
    loop();
    return 0;
}

bool DesktopHost::setUpServices() {
    // Engine and platform log lines become event lines, as in the runner;
    // --quiet drops them with the rest of the event log.
    if (!m_options.quiet) engine::setEventSink(&m_eventPrinter);
    // Both sinks are in place before useDataDir() below, whose "data dir" line would otherwise
    // miss the event log.
    engine::setLogSink(m_logSink.get());

    const auto resourceDirs = hostsetup::resourceDirs(m_options.resourcesDir, kProgram);
    // The helper has already printed the reason, so nothing more is said here.
    if (!resourceDirs) return false;
    std::string dataDir = m_options.dataDir.value_or(defaultDataDir());
    if (dataDir.empty()) {
        std::fprintf(stderr, "grubblestomps: no place for the settings: set XDG_DATA_HOME or HOME, or --data-dir\n");
        return false;
    }
    if (!hostsetup::useDataDir(dataDir, kProgram)) return false;
    engine::FileUtils::shared().setSearchPaths(*resourceDirs);

    // Without --seed the engine's random source is left as it is.
    if (m_options.seed) engine::setRandomSource(std::make_shared<engine::SeededRandomSource>(*m_options.seed));
    m_javaBridge->setAnswerNotFound(m_options.noJava);
    engine::setJavaBridge(m_javaBridge);
    return true;
}

bool DesktopHost::openWindow() {
    const std::string displays = displaysAsked();
    // SDL_VIDEODRIVER alone is enough to get past this check, which lets a run name a driver that
    // needs no display.
    if (displays.empty()) {
        std::fprintf(stderr, "grubblestomps: no display (set DISPLAY or WAYLAND_DISPLAY, or use grubblestomps-sim)\n");
        return false;
    }
    auto cannotOpen = [&displays](const char* why) {
        std::fprintf(stderr, "grubblestomps: can't open the display %s: %s (or use grubblestomps-sim)\n",
                     displays.c_str(), why);
        return false;
    };
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return cannotOpen(SDL_GetError());
    // Set as soon as SDL is up, so that each failure return below still ends in SDL_Quit() when
    // the host is destroyed.
    m_sdlStarted = true;
    // When no display answers SDL falls back to drivers that show nothing;
    // only run on those when asked to by name (SDL_VIDEODRIVER), as for a
    // smoke run.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !setVariable("SDL_VIDEODRIVER") &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0))
        return cannotOpen("nothing answers there");

    // Needs SDL's video part running, since the default size is asked from the display.
    const WindowSize size = windowSize();
    m_window = SDL_CreateWindow("Grubblestomps", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        std::fprintf(stderr, "grubblestomps: can't open a window: %s\n", SDL_GetError());
        return false;
    }
    // A size given with --size is kept as asked, whatever the frame adds. Otherwise the fit is
    // tried at once, and if the frame isn't known yet handleEvent() tries again on window events.
    m_frameFitPending = m_options.windowWidth == 0 && !fitFrameIntoDisplay();
    m_renderer = engine::SdlRenderer::createForWindow(m_window, engine::Size(768, 1024));
    if (!m_renderer) {
        std::fprintf(stderr, "grubblestomps: can't draw in the window: %s\n", SDL_GetError());
        return false;
    }
    // Records every call (the event log) and plays what it can decode.
    engine::setAudioEngine(std::make_shared<engine::TeeAudioEngine>(std::make_shared<engine::RecordingAudioEngine>(),
                                                                    std::make_shared<engine::SdlMixerAudioEngine>()));

    // The director gets a plain pointer; m_renderer stays the owner, which is why the destructor
    // has to take it back.
    engine::Director::shared().setRenderer(m_renderer.get());
    int width = 0;
    int height = 0;
    // Reads the size back rather than trusting the one asked for, as the fit above or the window
    // manager may have changed it. These are window points, the unit of mouse events, and not the
    // pixels of a high-density display.
    SDL_GetWindowSize(m_window, &width, &height);
    m_picture = WindowPicture(width, height, m_renderer->viewSize());
    // The same road as the Java renderer's first call, with the picture as the surface.
    RendererInitEntry(nullptr, nullptr, static_cast<int>(m_picture.frameSize().width),
                      static_cast<int>(m_picture.frameSize().height));
    return true;
}

void DesktopHost::windowResized(int width, int height) {
    // The picture is worked out first: the view's frame size is taken from it, and mouse positions
    // are mapped through it from here on.
    m_picture = WindowPicture(width, height, m_renderer->viewSize());
    engine::View::shared().setFrameSize(m_picture.frameSize());
    engine::Director::shared().drawScene();
}

WindowSize DesktopHost::windowSize() const {
    // Both sides must be given; parseSize() sets them together or not at all.
    if (m_options.windowWidth > 0 && m_options.windowHeight > 0) return {m_options.windowWidth, m_options.windowHeight};
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return kFallbackWindow;
    return portraitSizeWithin(usable.w, usable.h);
}

bool DesktopHost::fitFrameIntoDisplay() {
    // The usable area holds the whole window, title bar and borders too; they
    // are known only once the window manager has framed the window.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    SDL_Rect usable{};
    // SDL gives a negative index on failure; the first display stands in then.
    const int display = std::max(SDL_GetWindowDisplayIndex(m_window), 0);
    // Before the window manager has framed the window its frame reads as none
    // at all; without a window manager it stays so, and nothing needs fitting.
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0 ||
        (top == 0 && left == 0 && bottom == 0 && right == 0) || SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return false;
    // A usable area of 1920 × 1040 with borders of 30 on top and 5 on the other sides leaves 1910
    // × 1005, so the fitted size is 753 × 1004 and a 780 × 1040 window shrinks to it.
    const WindowSize fitted = portraitSizeWithin(usable.w - left - right, usable.h - top - bottom);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    if (fitted.width < width || fitted.height < height) {
        // The size event this causes is handled later by loop(), when the renderer that
        // windowResized() needs exists.
        SDL_SetWindowSize(m_window, fitted.width, fitted.height);
        // Centred with its frame: SDL places the window's inside.
        SDL_SetWindowPosition(m_window, usable.x + left + (usable.w - left - right - fitted.width) / 2,
                              usable.y + top + (usable.h - top - bottom - fitted.height) / 2);
    }
    // True also when the window already fitted, so the caller stops trying.
    return true;
}

// A fixed-step loop: real time is gathered in lagSeconds and paid out in frames of 1/60 s. After
// 40 ms two frames run, about 6.7 ms stay owed, and the loop sleeps 10 ms.
void DesktopHost::loop() {
    engine::Director& director = engine::Director::shared();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double lagSeconds = 0.0;
    SDL_Event event;

    while (m_running) {
        if (m_background) {
            // Waits for one event, then takes the others already queued; no frames run, so
            // m_frames and the event log's clock stand still.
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
        // An event just handled may have quit or paused the game, and no frame may run after that.
        if (!m_running || m_background) continue;

        uint64_t now = SDL_GetPerformanceCounter();
        lagSeconds += static_cast<double>(now - last) / ticksPerSecond;
        last = now;

        // After a stall of 200 ms about 12 frames are due; 5 run and the rest is dropped below.
        int frames = std::min(static_cast<int>(lagSeconds / kFrameSeconds), kMaxCatchUpFrames);
        for (int i = 0; i < frames; ++i) {
            // Only the last frame of a catch-up is drawn.
            director.setDrawingEnabled(i == frames - 1);
            // Counted before the frame runs, so events printed during the first frame carry 1/60
            // s, not 0.
            ++m_frames;
            engine::natives::renderFrame();
            lagSeconds -= kFrameSeconds;
        }
        director.setDrawingEnabled(true);
        if (lagSeconds >= kFrameSeconds) lagSeconds = 0.0; // hit the catch-up limit: drop the rest

        double waitSeconds = kFrameSeconds - lagSeconds;
        // SDL_Delay() takes whole milliseconds, so 15.9 ms becomes 15; the next pass polls again
        // and waits out what is left.
        if (waitSeconds > 0.001) SDL_Delay(static_cast<Uint32>(waitSeconds * 1000.0));
    }
}

void DesktopHost::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        m_running = false;
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A second press while the finger is down is ignored.
        if (event.button.button == SDL_BUTTON_LEFT && !m_fingerDown && !m_background) {
            // A press in a bar is no touch.
            const auto point = m_picture.inside(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (!point) break;
            m_fingerDown = true;
            engine::natives::touchBegan(kFingerId, point->x, point->y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_fingerDown) {
            const engine::Point point =
                m_picture.clamped(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            engine::natives::touchMoved(kFingerId, point.x, point.y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // A release counts only if its press began a touch that wasn't cancelled since, so each
        // touch gets one end.
        if (event.button.button == SDL_BUTTON_LEFT && m_fingerDown) {
            m_fingerDown = false;
            const engine::Point point =
                m_picture.clamped(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            engine::natives::touchEnded(kFingerId, point.x, point.y);
        }
        break;
    case SDL_KEYDOWN:
        // Holding Escape down gives one back key, not a stream of them.
        if (event.key.repeat) break;
        switch (windowKey(event.key.keysym.sym, event.key.keysym.mod)) {
        case WindowKey::Quit:
            m_running = false;
            break;
        case WindowKey::Back:
            if (!m_background) engine::natives::backKey();
            break;
        case WindowKey::None:
            break;
        }
        break;
    case SDL_WINDOWEVENT:
        // The window manager's frame comes with the window's first events.
        if (m_frameFitPending) m_frameFitPending = !fitFrameIntoDisplay();
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            windowResized(event.window.data1, event.window.data2);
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
            // Any of these three events means the window is no longer minimised; focus is tracked
            // on its own.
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

// Only a change of the combined state reaches the game. Minimising that also takes the focus
// pauses once, and a restored window stays in the background until it has the focus again.
void DesktopHost::updateForeground() {
    bool background = m_minimized || !m_focused;
    if (background == m_background) return;
    m_background = background;
    if (background) {
        // The touch is cancelled before the pause, so none is left open while the game is away.
        cancelFinger();
        engine::natives::pause();
    } else {
        engine::natives::resume();
    }
}

void DesktopHost::cancelFinger() {
    if (!m_fingerDown) return;
    // Cleared here, so the button's later release is ignored.
    m_fingerDown = false;
    int x = 0;
    int y = 0;
    // No mouse event brought us here, so the last known position is asked from SDL and clamped
    // onto the picture.
    SDL_GetMouseState(&x, &y);
    const engine::Point point = m_picture.clamped(static_cast<float>(x), static_cast<float>(y));
    engine::natives::touchCancelled(kFingerId, point.x, point.y);
}
