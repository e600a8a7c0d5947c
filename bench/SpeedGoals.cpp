// The speed goals, each measured and printed as a line with its target:
//
//  - bookkeeping: the cost per item of each engine path at 32k objects
//    against its cost at 1k (goal: under twice);
//  - drawing: each game's round drawn by the software renderer, mean and
//    worst frame (goal: under 4.2 ms and 8.3 ms), each beside the same frames
//    drawn by plain SDL2, and a set of opaque images drawn by the engine
//    beside plain SDL2 blending the same copies;
//  - headless: each game's own scene stepped without drawing, and the seeded
//    32-level tour as the tour test plays it (recorded through the game
//    players, then replayed by the runner alone, its data folder in memory
//    where there is one, and on disk beside it), in multiples of real time
//    (goal: 10,000 or more); and the tour with its players, as the tour test
//    runs (goal: three times the 406 it ran at before).
//
// Times are the least of a few runs (wall clock, steady): the machine may be
// shared, and the least is the one least disturbed. Arguments: `--quick`
// measures fewer frames and skips the tour.
#include "bench/BenchEngine.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeRecording.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SettingsStore.h"
#include "frame/GameScenes.h"
#include "shell/Globals.h"
#include "support/GamePlayers.h"
#include "support/RunnerRound.h"

#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kRuns = 3;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void printGoal(const char* name, double value, const char* unit, const char* comparison, double goal) {
    const bool met = comparison[0] == '<' ? value < goal : value >= goal;
    std::printf("%-44s %12.3f %-12s goal %s %-8g %s\n", name, value, unit, comparison, goal, met ? "met" : "NOT MET");
}

// --- Engine set-up -----------------------------------------------------------

using bench::resetEngine;

void installGameServices() {
    using namespace engine;
    // Logs become events, and events go nowhere (the default event sink).
    static EventLogSink quietLog;
    setLogSink(&quietLog);
    setAudioEngine(std::make_shared<RecordingAudioEngine>());
    setJavaBridge(std::make_shared<RecordingJavaBridge>());
    setSettingsStore(std::make_shared<MemoryStore>());
    FileUtils::shared().setSearchPaths({GRUBBLESTOMPS_BENCH_RESOURCES});
    Sound_Check = 1;
    Char_Selection_Global = 1;
}

// --- Bookkeeping -------------------------------------------------------------

// A running scene with `count` nodes under one layer.
std::vector<engine::Node*> startScene(int count) {
    using namespace engine;
    resetEngine();
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    std::vector<Node*> nodes;
    nodes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        layer->addChild(node);
        nodes.push_back(node);
    }
    Director::shared().runWithScene(scene);
    Director::shared().mainLoop(kFrameSeconds);
    return nodes;
}

struct Path {
    const char* name;
    // Prepares `count` objects, then returns the seconds of the measured part.
    std::function<double(int count)> run;
};

// A scene (not yet running) of `count` layers, each set up by `configure`.
engine::Scene* sceneOfLayers(int count, const std::function<void(engine::Layer&)>& configure) {
    using namespace engine;
    resetEngine();
    Scene* scene = Scene::create();
    for (int i = 0; i < count; ++i) {
        Layer* layer = Layer::create();
        configure(*layer);
        scene->addChild(layer);
    }
    return scene;
}

double timed(const std::function<void()>& work) {
    const Clock::time_point start = Clock::now();
    work();
    return secondsSince(start);
}

const std::vector<Path>& bookkeepingPaths() {
    using namespace engine;
    static const std::vector<Path> paths = {
        {"runAction (addAction)",
         [](int n) {
             auto nodes = startScene(n);
             return timed([&] {
                 for (Node* node : nodes)
                     node->runAction(RotateBy::create(1.0f, 10.0f));
             });
         }},
        {"stopAllActions (removeAllActions)",
         [](int n) {
             auto nodes = startScene(n);
             for (Node* node : nodes)
                 node->runAction(RotateBy::create(1.0f, 10.0f));
             return timed([&] {
                 for (Node* node : nodes)
                     node->stopAllActions();
             });
         }},
        {"scene change away from nodes with actions, timers",
         [](int n) {
             auto nodes = startScene(n);
             for (Node* node : nodes) {
                 node->runAction(RotateBy::create(10.0f, 10.0f));
                 node->scheduleNamed(
                     "tick", [](float) {}, 0.5, true);
             }
             return timed([&] {
                 Director::shared().replaceScene(Scene::create());
                 Director::shared().mainLoop(kFrameSeconds);
             });
         }},
        {"one-shot timers all due in one frame",
         [](int n) {
             auto nodes = startScene(n);
             for (Node* node : nodes)
                 node->scheduleNamed(
                     "once", [](float) {}, 0.01, false);
             return timed([&] { Director::shared().mainLoop(kFrameSeconds); });
         }},
        {"enter a scene of touch layers",
         [](int n) {
             Scene* scene = sceneOfLayers(n, [](Layer& layer) { layer.setTouchEnabled(true); });
             return timed([&] {
                 Director::shared().runWithScene(scene);
                 Director::shared().mainLoop(kFrameSeconds);
             });
         }},
        {"removeFromParent, first child first",
         [](int n) {
             auto nodes = startScene(n);
             return timed([&] {
                 for (Node* node : nodes)
                     node->removeFromParent();
             });
         }},
        {"back key to keypad layers",
         [](int n) {
             Scene* scene = sceneOfLayers(n, [](Layer& layer) { layer.setKeypadEnabled(true); });
             Director::shared().runWithScene(scene);
             Director::shared().mainLoop(kFrameSeconds);
             return timed([&] { Director::shared().keypadDispatcher().dispatchBackKey(); });
         }},
    };
    return paths;
}

double leastOf(int runs, const std::function<double()>& measure) {
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i)
        least = std::min(least, measure());
    return least;
}

void reportBookkeeping() {
    constexpr int kSmall = 1024;
    constexpr int kLarge = 32768;
    std::printf("\nBookkeeping: nanoseconds per item at %d and %d objects\n", kSmall, kLarge);
    for (const Path& path : bookkeepingPaths()) {
        // The small case repeated so both measure about as much work.
        const double small = leastOf(kRuns * 4, [&] { return path.run(kSmall); }) / kSmall;
        const double large = leastOf(kRuns, [&] { return path.run(kLarge); }) / kLarge;
        std::printf("  %-52s %9.1f ns %9.1f ns\n", path.name, small * 1e9, large * 1e9);
        const std::string goal = std::string("  ratio 32k/1k: ") + path.name;
        printGoal(goal.c_str(), large / small, "x", "<", 2.0);
    }
    resetEngine();
}

// --- Drawing -------------------------------------------------------------------

struct FrameTimes {
    double meanSeconds = 0;
    double worstSeconds = 0;
};

// Steps a fresh scene of the game and draws each frame; the draw alone is
// timed. `drawing`: by the engine's blitter, or by plain SDL2 alone.
FrameTimes drawRound(GameKind kind, int frames,
                     engine::SdlRenderer::OffscreenDrawing drawing = engine::SdlRenderer::OffscreenDrawing::Blitter) {
    using namespace engine;
    resetEngine();
    auto renderer = SdlRenderer::createOffscreen(768, 1024, {768, 1024}, drawing);
    Director& director = Director::shared();
    director.runWithScene(newGameScene(kind));
    FrameTimes times;
    double total = 0;
    for (int i = 0; i < frames; ++i) {
        director.setRenderer(nullptr);
        director.mainLoop(kFrameSeconds);
        director.setRenderer(renderer.get());
        const double seconds = timed([&] { director.drawScene(); });
        total += seconds;
        // The first frame uploads every texture.
        if (i > 0) times.worstSeconds = std::max(times.worstSeconds, seconds);
    }
    director.reset();
    times.meanSeconds = total / frames;
    return times;
}

const char* const kGameNames[kGameKindCount] = {"Rugby",      "Tennis",          "FootBall", "BasketBall",
                                                "Germs",      "Washing",         "Sewing",   "Iron",
                                                "EatingFood", "EatingCompition", "DressUp"};

void reportDrawnRounds(int frames) {
    std::printf("\nDrawn rounds (%d frames each, software renderer 768 x 1024): milliseconds a frame\n", frames);
    for (std::size_t k = 0; k < kGameKindCount; ++k) {
        FrameTimes best{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        for (int run = 0; run < kRuns; ++run) {
            const FrameTimes t = drawRound(static_cast<GameKind>(k), frames);
            best.meanSeconds = std::min(best.meanSeconds, t.meanSeconds);
            best.worstSeconds = std::min(best.worstSeconds, t.worstSeconds);
        }
        const std::string mean = std::string("  ") + kGameNames[k] + " mean";
        const std::string worst = std::string("  ") + kGameNames[k] + " worst";
        printGoal(mean.c_str(), best.meanSeconds * 1e3, "ms", "<", 4.2);
        printGoal(worst.c_str(), best.worstSeconds * 1e3, "ms", "<", 8.3);
        // The same frames (the same pixels) with every fill and copy left to
        // SDL2's software renderer; one run, as it only sets the scale.
        const FrameTimes plain =
            drawRound(static_cast<GameKind>(k), frames, engine::SdlRenderer::OffscreenDrawing::SdlOnly);
        std::printf("    plain SDL2: mean %.3f ms, worst %.3f ms; engine / plain SDL2: mean %.2f x, worst %.2f x\n",
                    plain.meanSeconds * 1e3, plain.worstSeconds * 1e3, best.meanSeconds / plain.meanSeconds,
                    best.worstSeconds / plain.worstSeconds);
    }
}

// Opaque images (every alpha 255), untinted: the engine's frame against plain
// SDL2 blending the same copies on an RGBA target.
void reportOpaqueImages() {
    using namespace engine;
    constexpr int kImages = 12;
    constexpr int kSide = 256;
    constexpr int kFrames = 60;
    resetEngine();
    std::vector<RefPtr<Texture2D>> textures;
    for (int i = 0; i < kImages; ++i) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(20 * i), 120, 200, 255));
        textures.push_back(Texture2D::fromSurface(s, "opaque-" + std::to_string(i)));
    }
    Scene* scene = Scene::create();
    for (int i = 0; i < kImages; ++i) {
        Sprite* sprite = Sprite::createWithTexture(textures[static_cast<std::size_t>(i)].get());
        sprite->setPosition(static_cast<float>(128 + (i % 3) * 256), static_cast<float>(128 + (i / 3) * 256));
        scene->addChild(sprite);
    }
    Director& director = Director::shared();
    director.runWithScene(scene);
    director.mainLoop(kFrameSeconds);
    auto renderer = SdlRenderer::createOffscreen(768, 1024, {768, 1024});
    director.setRenderer(renderer.get());
    director.drawScene();
    const double engineSeconds = leastOf(kRuns, [&] {
        return timed([&] {
            for (int f = 0; f < kFrames; ++f)
                director.drawScene();
        });
    });
    director.reset();

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(target);
    std::vector<SDL_Texture*> plainTextures;
    for (auto& t : textures) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(plain, t->surface());
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        plainTextures.push_back(texture);
    }
    const double plainSeconds = leastOf(kRuns, [&] {
        return timed([&] {
            for (int f = 0; f < kFrames; ++f) {
                SDL_SetRenderDrawColor(plain, 0, 0, 0, 255);
                SDL_RenderClear(plain);
                for (int i = 0; i < kImages; ++i) {
                    const SDL_Rect dst{(i % 3) * 256, 1024 - 256 - (i / 3) * 256, kSide, kSide};
                    SDL_RenderCopy(plain, plainTextures[static_cast<std::size_t>(i)], nullptr, &dst);
                }
                SDL_RenderFlush(plain);
            }
        });
    });
    for (SDL_Texture* t : plainTextures)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(target);
    std::printf("\nOpaque images (%d of %d x %d, untinted): engine %.3f ms a frame, plain SDL2 blending %.3f ms\n",
                kImages, kSide, kSide, engineSeconds / kFrames * 1e3, plainSeconds / kFrames * 1e3);
    printGoal("  engine / plain SDL2", engineSeconds / plainSeconds, "x", "<", 1.0);
}

// --- Headless --------------------------------------------------------------------

void reportHeadlessScenes(double simulatedSeconds) {
    std::printf("\nHeadless game scenes (%.0f s simulated each, no drawing): multiples of real time\n",
                simulatedSeconds);
    const int frames = static_cast<int>(simulatedSeconds / kFrameSeconds);
    for (std::size_t k = 0; k < kGameKindCount; ++k) {
        const double seconds = leastOf(kRuns, [&] {
            resetEngine();
            engine::Director& director = engine::Director::shared();
            director.runWithScene(newGameScene(static_cast<GameKind>(k)));
            const double s = timed([&] {
                for (int i = 0; i < frames; ++i)
                    director.mainLoop(kFrameSeconds);
            });
            director.reset();
            return s;
        });
        const std::string name = std::string("  ") + kGameNames[k];
        printGoal(name.c_str(), frames * kFrameSeconds / seconds, "x real", ">=", 10000);
    }
}

// The tour as the tour test plays it, with its commands kept (dumps aside).
// Returns the simulated seconds; the commands go to `script`.
double recordTour(const std::filesystem::path& dir, const std::filesystem::path& script) {
    using namespace runner;
    constexpr int kLevels = 32;
    std::ofstream out(script);
    out << "# seed 3232\n";
    RunnerSession session(3232, dir / "data");
    RunnerWatch watch;
    watch.sending = [&out](std::vector<std::string>& commands) {
        for (const std::string& c : commands)
            out << c << "\n";
    };
    session.watch(watch);
    if (!startAtMap(session, kLevels - 1)) return 0;
    for (int level = 1; level <= kLevels; ++level) {
        const Player play = playerFor(openLevel(session, level));
        if (!play) return 0;
        play(session);
        awaitResult(session, 135);
        if (!backToMap(session)) return 0;
    }
    session.quit();
    const std::size_t at = session.log.rfind("\n[");
    return at == std::string::npos ? 0 : std::strtod(session.log.c_str() + at + 2, nullptr);
}

// Runs the runner on the script; returns its processor seconds (user and system).
double runnerSeconds(const std::filesystem::path& script, const std::filesystem::path& dataDir) {
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    std::fflush(stdout); // or the child would write out our buffered lines again
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
        execl(runner::runnerProgram(), runner::runnerProgram(), "--seed", "3232", "--data-dir", dataDir.c_str(),
              "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 0;
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void reportTour() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("speed-goals-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "tour.sim";
    const Clock::time_point start = Clock::now();
    const double simulated = recordTour(dir, script);
    const double withPlayers = secondsSince(start);
    if (simulated <= 0) {
        std::printf("\nTour: could not be recorded\n");
        std::filesystem::remove_all(dir);
        return;
    }
    // The replay's data folder (the store's file, written at every save) in
    // memory where the system has a memory file system: on disk, the time of
    // the store's writes is the disk's and its file system's, which vary from
    // machine to machine and with what was written before. Both are printed.
    std::filesystem::path memoryDir;
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) {
        memoryDir = std::filesystem::path("/dev/shm") / ("speed-goals-" + std::to_string(getpid()));
        std::filesystem::create_directories(memoryDir, error);
        if (error) memoryDir.clear();
    }
    const double onDisk = leastOf(kRuns, [&] { return runnerSeconds(script, dir / "replay"); });
    const double inMemory =
        memoryDir.empty() ? onDisk : leastOf(kRuns, [&] { return runnerSeconds(script, memoryDir / "replay"); });
    std::printf("\nSeeded 32-level tour: %.1f s simulated; played through the game players (dumps, pipes) "
                "in %.2f s wall; the runner alone on its commands %.3f s of processor time\n",
                simulated, withPlayers, inMemory);
    printGoal("  tour alone", simulated / inMemory, "x real", ">=", 10000);
    if (!memoryDir.empty())
        std::printf("  (its data folder in memory; on disk here: %.3f s, %.0f x real time)\n", onDisk,
                    simulated / onDisk);
    // The way the tour test plays it; it ran at 406 x real time before the
    // runner's answers and the test's turns were made cheap.
    printGoal("  tour with its players, as the tour test", simulated / withPlayers, "x real", ">=", 3 * 406);
    std::filesystem::remove_all(dir);
    if (!memoryDir.empty()) std::filesystem::remove_all(memoryDir, error);
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    installGameServices();
    reportBookkeeping();
    reportDrawnRounds(quick ? 60 : 600);
    reportOpaqueImages();
    reportHeadlessScenes(quick ? 10 : 60);
    if (!quick) reportTour();
    engine::Director::shared().reset();
    return 0;
}
