#pragma once

#include "engine/host/HostServices.h"
#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/WindowInput.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {
class EventLogSink;
class RecordingJavaBridge;
class SdlRenderer;
} // namespace engine

// The game in an SDL2 window. The window (by default the largest 3:4 size
// that fits the display's usable area with its frame, resizable) is the Java
// renderer's surface: the design's 768 × 1024 picture fills as much of it as
// its shape allows, centred, with bars where the window's shape differs, and
// the picture's size in window points is the view's frame size. The left
// mouse button is one finger, on the picture; Escape and Backspace are the
// back key, Ctrl+Q quits; minimising or losing focus sends the app to the
// background, and their return brings it back. Frames run at 60 per
// second with a fixed step. Standard error carries the event log in the
// runner's format (time of the frames run, then the event), or with --quiet
// only the host's own errors.
class DesktopHost {
public:
    using Options = DesktopOptions;

    // The window when neither --size nor the display's usable area gives one.
    static constexpr WindowSize kFallbackWindow{576, 768};
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // After a stall the host runs at most this many frames at once and drops
    // the rest of the lag, so the game slows down rather than racing.
    static constexpr int kMaxCatchUpFrames = 5;

    explicit DesktopHost(Options options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Exit status when no window can be opened (no display, or none that
    // answers), so a script can run the headless runner instead.
    static constexpr int kNoWindowExitCode = 3;

    // Opens the window and runs until it is closed. Returns the exit status:
    // 0 when the window is closed, 1 (with a message on stderr) when a service
    // can't be set up, kNoWindowExitCode (with a message) without a window.
    int run();

    // $XDG_DATA_HOME/grubblestomps, else ~/.local/share/grubblestomps; empty
    // when neither variable nor a home directory is known.
    static std::string defaultDataDir();

private:
    bool setUpServices();
    bool openWindow();
    // The size from the options, else the largest 3:4 size that fits the
    // usable area of the display the window opens on.
    WindowSize windowSize() const;
    // Shrinks a window of the fitted size whose frame makes it too tall.
    // True once the frame was known (a window manager tells it only after the
    // window shows), so that it was taken into account.
    bool fitFrameIntoDisplay();
    // The window's size in points is now `width` × `height`: the picture and
    // the view's frame follow it.
    void windowResized(int width, int height);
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
    std::unique_ptr<engine::EventLogSink> m_logSink;
    std::shared_ptr<engine::RecordingJavaBridge> m_javaBridge;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<engine::SdlRenderer> m_renderer;
    WindowPicture m_picture;
    // The default size still waits for the window manager's frame.
    bool m_frameFitPending = false;
    bool m_sdlStarted = false;
    bool m_running = true;
    bool m_fingerDown = false;
    bool m_minimized = false;
    bool m_focused = true;
    bool m_background = false;
    uint64_t m_frames = 0;
};
