#pragma once

#include "engine/platform/HostServices.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {
class RecordingJavaBridge;
class SdlRenderer;
} // namespace engine

// The game in an SDL2 window. The window (576 × 768 by default, resizable) is
// the Java renderer's surface: its size in window pixels is the view's frame
// size, onto which the 768 × 1024 design is fitted exactly. The left mouse
// button is one finger, Escape and Backspace the back key; minimising or
// losing focus sends the app to the background, and their return brings it
// back. Frames run at 60 per second with a fixed step.
class DesktopHost {
public:
    struct Options {
        std::optional<std::string> dataDir; // default $XDG_DATA_HOME/grubblestomps
        std::optional<std::string> resourcesDir;
        std::optional<uint64_t> seed;
        bool noJava = false;
        // Event-log lines (audio, Java calls, store ...) go to stderr unless quiet.
        bool quiet = false;
        int windowWidth = 576;
        int windowHeight = 768;
    };

    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // After a stall the host runs at most this many frames at once and drops
    // the rest of the lag, so the game slows down rather than racing.
    static constexpr int kMaxCatchUpFrames = 5;

    explicit DesktopHost(Options options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window and runs until it is closed. Returns the exit status:
    // 1 (with a message on stderr) when there is no display or a service
    // can't be set up.
    int run();

    // $XDG_DATA_HOME/grubblestomps, else ~/.local/share/grubblestomps; empty
    // when neither variable nor a home directory is known.
    static std::string defaultDataDir();

private:
    bool setUpServices();
    bool openWindow();
    void loop();
    void handleEvent(const SDL_Event& event);
    void updateForeground();
    void cancelFinger();
    double nowSeconds() const { return static_cast<double>(m_frames) * kFrameSeconds; }

    Options m_options;
    // Declared first so it goes last: it takes the sinks and engines below
    // out of the engine before they are destroyed.
    engine::host::ServicesReset m_servicesReset;
    engine::host::TimedEventPrinter m_eventPrinter;
    std::shared_ptr<engine::RecordingJavaBridge> m_javaBridge;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<engine::SdlRenderer> m_renderer;
    bool m_sdlStarted = false;
    bool m_running = true;
    bool m_fingerDown = false;
    bool m_minimized = false;
    bool m_focused = true;
    bool m_background = false;
    uint64_t m_frames = 0;
};
