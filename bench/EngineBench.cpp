// Frame cost of the engine for a busy scene: 500 sprites, each running
// repeat-forever(sequence(move, scale, rotate)).
//  - HeadlessStep: the main loop with no renderer (actions, timers, pool).
//  - SoftwareDraw: the same loop drawn by the SDL2 software renderer at 768 × 1024.
//  - PlainSdl: the same 500 quads drawn by plain SDL2 calls, for comparison.
#include "bench/BenchEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSpriteCount = 500;
constexpr int kSpriteSize = 64;
constexpr double kFrameSeconds = 1.0 / 60.0;

engine::RefPtr<engine::Texture2D> makeSpriteTexture() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSpriteSize, kSpriteSize, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 160, 220, 180));
    return engine::Texture2D::fromSurface(surface, "bench-sprite");
}

// Builds the scene and runs it for a second so every action is under way.
std::vector<engine::Sprite*> startBusyScene(engine::Texture2D* texture) {
    using namespace engine;
    bench::resetEngine();
    Director& director = Director::shared();

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < kSpriteCount; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(randomBelow(768)), static_cast<float>(randomBelow(1024)));
        float dx = static_cast<float>(randomBelow(80)) - 40.0f;
        sprite->runAction(RepeatForever::create(Sequence::create({
            MoveBy::create(0.5f, {dx, 10.0f}),
            ScaleTo::create(0.5f, i % 2 ? 1.2f : 0.8f),
            RotateBy::create(0.5f, 45.0f),
        })));
        layer->addChild(sprite);
        sprites.push_back(sprite);
    }
    director.runWithScene(scene);
    for (int i = 0; i < 60; ++i)
        director.mainLoop(kFrameSeconds);
    return sprites;
}

void reportFps(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void HeadlessStep(benchmark::State& state) {
    auto texture = makeSpriteTexture();
    startBusyScene(texture.get());
    for (auto _ : state)
        engine::Director::shared().mainLoop(kFrameSeconds);
    reportFps(state);
    engine::Director::shared().reset();
}
BENCHMARK(HeadlessStep)->Unit(benchmark::kMicrosecond);

void SoftwareDraw(benchmark::State& state) {
    auto texture = makeSpriteTexture();
    startBusyScene(texture.get());
    auto renderer = engine::SdlRenderer::createOffscreen(768, 1024, {768, 1024});
    engine::Director::shared().setRenderer(renderer.get());
    for (auto _ : state)
        engine::Director::shared().mainLoop(kFrameSeconds);
    reportFps(state);
    engine::Director::shared().reset();
}
BENCHMARK(SoftwareDraw)->Unit(benchmark::kMillisecond);

// The same quads, drawn with SDL2 alone: the sprites' transforms over one
// whole cycle of their actions are recorded from the running scene first, then
// replayed frame by frame; unrotated quads as copies, rotated ones as geometry,
// as the engine does.
void PlainSdl(benchmark::State& state) {
    constexpr int kCycleFrames = 90; // 1.5 s: move, scale and rotate steps of 0.5 s
    auto texture = makeSpriteTexture();
    std::vector<engine::Sprite*> sprites = startBusyScene(texture.get());
    struct Quad {
        SDL_Vertex corners[4];
        bool rotated;
        SDL_FRect rect;
    };
    std::vector<std::vector<Quad>> frames(kCycleFrames);
    for (auto& quads : frames) {
        engine::Director::shared().mainLoop(kFrameSeconds);
        for (engine::Sprite* sprite : sprites) {
            engine::AffineTransform t = sprite->nodeToWorldTransform();
            Quad q{};
            const engine::Point local[4] = {{0, 0}, {kSpriteSize, 0}, {kSpriteSize, kSpriteSize}, {0, kSpriteSize}};
            const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int i = 0; i < 4; ++i) {
                engine::Point p = t.apply(local[i]);
                q.corners[i] = {{p.x, 1024.0f - p.y}, {255, 255, 255, 255}, uv[i]};
            }
            q.rotated = std::fabs(t.b) > 1e-6f || std::fabs(t.c) > 1e-6f;
            q.rect = {q.corners[3].position.x, q.corners[3].position.y, kSpriteSize * t.a, kSpriteSize * t.d};
            quads.push_back(q);
        }
    }
    engine::Director::shared().reset();

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* sdlTexture = SDL_CreateTextureFromSurface(renderer, texture->surface());
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    std::size_t frame = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Quad& q : frames[frame]) {
            if (q.rotated)
                SDL_RenderGeometry(renderer, sdlTexture, q.corners, 4, indices, 6);
            else
                SDL_RenderCopyF(renderer, sdlTexture, nullptr, &q.rect);
        }
        SDL_RenderPresent(renderer);
        frame = (frame + 1) % frames.size();
    }
    reportFps(state);
    SDL_DestroyTexture(sdlTexture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(PlainSdl)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
