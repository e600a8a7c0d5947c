#include "engine/effects/ParticleSystem.h"
#include "engine/effects/PropertyList.h"
#include "engine/scene/Director.h"

#include "EffectsTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <map>

using effectstest::CollectingLogSink;
using effectstest::RecordingRenderer;
using effectstest::TempResourceDir;
using engine::Node;
using engine::ParticleSystem;
using engine::PropertyList;
using engine::RefPtr;

namespace {

// A plist of the given numbers (as <real>) and strings.
std::string plistText(const std::map<std::string, double>& numbers,
                      const std::map<std::string, std::string>& strings = {}) {
    // Keys and strings go in without XML escaping, so they must not contain < or &. Numbers are
    // written with six decimals, which would turn something like 1e-7 into 0.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : numbers)
        text += "  <key>" + key + "</key><real>" + std::to_string(value) + "</real>\n";
    for (const auto& [key, value] : strings)
        text += "  <key>" + key + "</key><string>" + value + "</string>\n";
    return text + "</dict>\n</plist>\n";
}

// Emits `maxParticles / particleLifespan` per second, straight up at 100 pt/s.
std::map<std::string, double> simpleEmitter() {
    // Ten particles over a life of ten seconds make one a second. The duration of -1 means no end,
    // and the finish size of -1 means the same as the start size.
    return {{"emitterType", 0},     {"maxParticles", 10},   {"duration", -1},          {"particleLifespan", 10},
            {"angle", 90},          {"speed", 100},         {"startParticleSize", 20}, {"finishParticleSize", -1},
            {"startColorAlpha", 1}, {"finishColorAlpha", 1}};
}

class ParticleFileTest : public effectstest::SceneTest {
protected:
    // Writes the file before creating the system from it. The returned pointer holds a reference
    // of its own, so the system outlives the pool and can be taken out of the scene without
    // vanishing. It is null when creation fails, so callers test it first.
    RefPtr<ParticleSystem> load(const std::string& name, const std::string& contents) {
        resources.write(name, contents);
        return RefPtr<ParticleSystem>(ParticleSystem::create(name));
    }
    // Draws the system alone under an identity transform, so the quads carry just its own
    // position. Each call uses a new renderer, so nothing from an earlier call is mixed in.
    std::vector<engine::DrawQuad> drawn(ParticleSystem* system) {
        RecordingRenderer renderer;
        system->visit(renderer, engine::AffineTransform::identity());
        return renderer.quads;
    }

    TempResourceDir resources;
};

// The broken and nested entries stand before a good one on purpose: reading must carry on past
// them and still find the key that follows.
TEST(PropertyList, ReadsEachValueType) {
    CollectingLogSink logs;
    const std::string xml = R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>real</key><real>-2.5</real>
        <key>integer</key><integer>42</integer>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>name</key><string>spark.png</string>
        <key>broken</key><real>lots</real>
        <key>nested</key><dict><key>inner</key><real>1</real></dict>
        <key>after</key><integer>7</integer>
    </dict></plist>)";
    auto list = PropertyList::parse(xml, "types.plist");
    ASSERT_TRUE(list.has_value());
    EXPECT_DOUBLE_EQ(list->number("real"), -2.5);
    EXPECT_DOUBLE_EQ(list->number("integer"), 42);
    EXPECT_DOUBLE_EQ(list->number("yes"), 1);
    // The fallback 5 tells a stored false, which reads as 0, from a missing key.
    EXPECT_DOUBLE_EQ(list->number("no", 5), 0);
    EXPECT_EQ(list->string("name"), "spark.png");
    // Text that is not a number leaves the key out, with one log line, instead of storing 0.
    EXPECT_FALSE(list->has("broken"));
    // Keys of an inner dictionary must not leak into the outer one.
    EXPECT_FALSE(list->has("inner"));
    EXPECT_DOUBLE_EQ(list->number("after"), 7);
    EXPECT_DOUBLE_EQ(list->number("missing", 3), 3);
    EXPECT_EQ(logs.countContaining("\"broken\""), 1u);
}

TEST_F(ParticleFileTest, GravityEmitterKeysAreRead) {
    CollectingLogSink logs;
    auto system = load("fire.plist", plistText({{"emitterType", 0},
                                                {"maxParticles", 50},
                                                {"duration", -1},
                                                {"particleLifespan", 2},
                                                {"particleLifespanVariance", 0.5},
                                                {"startParticleSize", 20},
                                                {"startParticleSizeVariance", 2},
                                                {"finishParticleSize", 5},
                                                {"finishParticleSizeVariance", 1},
                                                {"blendFuncSource", 770},
                                                {"blendFuncDestination", 1}},
                                               {{"textureFileName", "spark.png"}}));
    ASSERT_TRUE(system);
    EXPECT_EQ(system->emitterMode(), ParticleSystem::EmitterMode::Gravity);
    EXPECT_EQ(system->maxParticles(), 50);
    EXPECT_LT(system->durationSeconds(), 0);
    // The file has no rate of its own: 50 particles over a life of 2 s give 25 a second.
    EXPECT_FLOAT_EQ(system->emissionRate(), 25);
    EXPECT_FLOAT_EQ(system->startSize(), 20);
    EXPECT_FLOAT_EQ(system->startSizeVar(), 2);
    EXPECT_FLOAT_EQ(system->endSize(), 5);
    EXPECT_FLOAT_EQ(system->endSizeVar(), 1);
    EXPECT_TRUE(system->isBlendAdditive());
    // A missing image still leaves a texture that carries the requested name, so drawing code has
    // something to use.
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_EQ(system->texture()->fileName(), "spark.png");
    EXPECT_EQ(system->typeName(), "ParticleSystem");
    EXPECT_EQ(system->describeContent(), "fire.plist");
    EXPECT_EQ(logs.countContaining("spark.png"), 1u); // the missing image, once
}

TEST_F(ParticleFileTest, ParticlesMoveByTheirEmitterMode) {
    // Gravity mode: straight up at the speed (angle 90, no gravity).
    auto gravity = load("up.plist", plistText(simpleEmitter()));
    ASSERT_TRUE(gravity);
    gravity->setPosition(100, 200);
    // One step covers both birth and movement. The particle moves for the whole 1.25 s, not just
    // the 0.25 s since it became due, so it rises 125 points and not 25.
    gravity->update(1.25f); // one particle due after 1 s (10 per 10 s), then moved 1.25 s
    ASSERT_EQ(gravity->particleCount(), 1u);
    auto quads = drawn(gravity.get());
    ASSERT_EQ(quads.size(), 1u);
    engine::Point centre = RecordingRenderer::centreOf(quads[0]);
    EXPECT_NEAR(centre.x, 100, 1e-3);
    EXPECT_NEAR(centre.y, 200 + 125, 1e-3);
    EXPECT_FLOAT_EQ(quads[0].size.width, 20); // the end size is "same as start"

    // Radius mode: starts at maxRadius, turns counter-clockwise at
    // rotatePerSecond and closes in on minRadius over its life.
    auto radius = load("swirl.plist", plistText({{"emitterType", 1},
                                                 {"maxParticles", 10},
                                                 {"particleLifespan", 10},
                                                 {"angle", 0},
                                                 {"maxRadius", 100},
                                                 {"minRadius", 20},
                                                 {"rotatePerSecond", 72},
                                                 {"startParticleSize", 8},
                                                 {"startColorAlpha", 1},
                                                 {"finishColorAlpha", 1}}));
    ASSERT_TRUE(radius);
    EXPECT_EQ(radius->emitterMode(), ParticleSystem::EmitterMode::Radius);
    radius->update(1.25f);
    quads = drawn(radius.get());
    ASSERT_EQ(quads.size(), 1u);
    centre = RecordingRenderer::centreOf(quads[0]);
    // The radius shrinks by 8 a second to 90 and the angle reaches 90 degrees, so the particle
    // should be straight above the emitter at about (0, 90).
    const float expectedRadius = 100 - 8 * 1.25f; // (20 - 100) / 10 s
    const float expectedAngle = 72 * 1.25f;       // degrees
    EXPECT_NEAR(std::hypot(centre.x, centre.y), expectedRadius, 1e-3);
    EXPECT_NEAR(std::atan2(centre.y, centre.x) * 180 / M_PI, expectedAngle, 1e-3);
}

// A system drawn only now and then (hidden, or headless) draws exactly what it
// would had it been drawn after every frame: same places, sizes, turns and
// colours, bit for bit, also past the many frames after which the motion is
// brought up to date without a draw.
TEST_F(ParticleFileTest, ASystemDrawnRarelyDrawsWhatOneDrawnEveryFrameDoes) {
    std::map<std::string, double> gravity = simpleEmitter();
    gravity.insert({{"gravityx", 7}, {"gravityy", -30}, {"radialAcceleration", 12}, {"tangentialAcceleration", 9}});
    gravity["particleLifespan"] = 15;
    gravity["maxParticles"] = 30;
    gravity["finishParticleSize"] = 4;
    gravity["rotationStart"] = 10;
    gravity["rotationEnd"] = 200;
    gravity["startColorRed"] = 0.2;
    gravity["finishColorAlpha"] = 0.3;
    const std::map<std::string, double> radius = {
        {"emitterType", 1},     {"maxParticles", 20},      {"particleLifespan", 9},  {"angle", 30},
        {"maxRadius", 140},     {"minRadius", 10},         {"rotatePerSecond", 50},  {"startParticleSize", 16},
        {"startColorAlpha", 1}, {"finishColorAlpha", 0.5}, {"finishParticleSize", 2}};
    // Every variance is zero, so the two systems of a case emit alike.
    for (const auto& [name, keys] : {std::pair{"gravity", gravity}, std::pair{"radius", radius}}) {
        SCOPED_TRACE(name);
        auto everyFrame = load(std::string(name) + ".plist", plistText(keys));
        auto rarely = load(std::string(name) + ".plist", plistText(keys));
        ASSERT_TRUE(everyFrame && rarely);
        for (int frame = 1; frame <= 1500; ++frame) {
            const float step = frame % 7 == 0 ? 1.0f / 30 : 1.0f / 60;
            everyFrame->update(step);
            rarely->update(step);
            const std::vector<engine::DrawQuad> expected = drawn(everyFrame.get());
            if (frame != 45 && frame != 900 && frame != 1500) continue;
            const std::vector<engine::DrawQuad> quads = drawn(rarely.get());
            ASSERT_EQ(quads.size(), expected.size());
            ASSERT_FALSE(quads.empty());
            for (std::size_t i = 0; i < quads.size(); ++i) {
                const engine::AffineTransform& t = quads[i].transform;
                const engine::AffineTransform& e = expected[i].transform;
                EXPECT_EQ(quads[i].size, expected[i].size) << "frame " << frame << ", particle " << i;
                EXPECT_TRUE(t.a == e.a && t.b == e.b && t.c == e.c && t.d == e.d && t.tx == e.tx && t.ty == e.ty)
                    << "frame " << frame << ", particle " << i;
                EXPECT_EQ(quads[i].color, expected[i].color) << "frame " << frame << ", particle " << i;
            }
        }
    }
}

// Numbers an int can't hold are never converted to one (undefined behaviour);
// they count as no known setting.
TEST_F(ParticleFileTest, NumbersTooLargeForAnIntAreNotConvertedToOne) {
    struct Case {
        double emitterType;
        double blendFuncDestination;
        ParticleSystem::EmitterMode mode;
        bool additive;
        const char* logged; // null: nothing
    };
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would become 1 and pass for additive
    // blending, so the second row expects false. In the last row 1.9 loses its fraction and
    // becomes 1, the radius mode, without a log line.
    const Case cases[] = {
        {1e10, 1, ParticleSystem::EmitterMode::Gravity, true, "unknown emitterType 1e+10, using gravity"},
        {-1e300, 4294967297.0, ParticleSystem::EmitterMode::Gravity, false, "unknown emitterType -1e+300"},
        {1.9, 1e20, ParticleSystem::EmitterMode::Radius, false, nullptr}, // truncated, as a cast would
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emitterType);
        // A new sink per row starts the counts from zero again.
        CollectingLogSink logs;
        std::map<std::string, double> numbers = simpleEmitter();
        numbers["emitterType"] = c.emitterType;
        numbers["blendFuncDestination"] = c.blendFuncDestination;
        // The same file name is written again for each row, so the expectations also depend on the
        // file being read afresh.
        auto system = load("huge.plist", plistText(numbers));
        ASSERT_TRUE(system);
        EXPECT_EQ(system->emitterMode(), c.mode);
        EXPECT_EQ(system->isBlendAdditive(), c.additive);
        EXPECT_EQ(logs.countContaining("emitterType"), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(logs.countContaining(c.logged), 1u);
        }
    }
}

// Systems made from one file again take its settings as the first did, not
// what the game changed in one made before; a file's unknown emitter type
// is told for each system made from it.
TEST_F(ParticleFileTest, EachSystemOfAFileStartsFromTheFilesSettings) {
    std::map<std::string, double> numbers = simpleEmitter();
    numbers["emitterType"] = 7;
    const std::string text = plistText(numbers);
    CollectingLogSink logs;
    auto first = load("again.plist", text);
    ASSERT_TRUE(first);
    first->setStartSize(99);
    first->setEndSizeVar(3);
    first->setBlendAdditive(true);
    for (int i = 0; i < 2; ++i) {
        auto next = load("again.plist", text);
        ASSERT_TRUE(next);
        EXPECT_FLOAT_EQ(next->startSize(), 20);
        EXPECT_FLOAT_EQ(next->endSizeVar(), 0);
        EXPECT_FALSE(next->isBlendAdditive());
        EXPECT_FLOAT_EQ(next->emissionRate(), 1);
        EXPECT_EQ(next->emitterMode(), ParticleSystem::EmitterMode::Gravity);
    }
    EXPECT_EQ(logs.countContaining("unknown emitterType 7"), 3u);
    EXPECT_FLOAT_EQ(first->startSize(), 99);
}

TEST_F(ParticleFileTest, MissingOrBadFileGivesNullWithALogLine) {
    struct Case {
        const char* name;
        const char* contents; // null: no file
        const char* logged;
    };
    // Each row gets one stage further than the one before: no file, a file that isn't XML, XML
    // without the dictionary, and a dictionary without the one number an emitter can't do without.
    const Case cases[] = {
        {"absent.plist", nullptr, "not found"},
        {"garbage.plist", "this is <not xml", "not readable XML"},
        {"nodict.plist", "<plist version=\"1.0\"><array/></plist>", "no <plist><dict>"},
        {"empty.plist", "<plist version=\"1.0\"><dict></dict></plist>", "no maxParticles"},
    };
    for (const Case& c : cases) {
        CollectingLogSink logs;
        if (c.contents) resources.write(c.name, c.contents);
        EXPECT_EQ(ParticleSystem::create(c.name), nullptr) << c.name;
        // At least one line is asked for, not exactly one, because other parts may log the same
        // failure. The file name must appear as well, so that the log tells which file is at
        // fault.
        EXPECT_GE(logs.countContaining(c.logged), 1u) << c.name;
        EXPECT_GE(logs.countContaining(c.name), 1u) << c.name;
    }
}

// Time counts for a system just while its tree hangs in the running scene. Outside it, the system
// neither gains nor loses particles.
TEST_F(ParticleFileTest, EmitsOnlyWhileInTheRunningScene) {
    auto system = load("forever.plist", plistText(simpleEmitter()));
    ASSERT_TRUE(system);
    RefPtr<Node> holder(Node::create());
    holder->addChild(system.get());
    // Two seconds pass, enough for two particles if the system were running, but its parent is not
    // in the scene yet.
    frames(120);
    EXPECT_EQ(system->particleCount(), 0u);

    scene->addChild(holder.get());
    // Stopping halfway between the second and third birth keeps small rounding in the frame times
    // from changing the count. With a life of 10 s, none has died yet.
    frames(150); // 2.5 s at one particle a second
    EXPECT_EQ(system->particleCount(), 2u);

    // The parent is taken out, not the system itself, so the pause must reach down to children.
    // Another 3 s of emission would have raised the count to 5.
    holder->removeFromParent();
    frames(180);
    EXPECT_EQ(system->particleCount(), 2u);
}

// Runs two equal systems side by side, one told to remove itself and one not, so the difference
// between them comes from that setting alone.
TEST_F(ParticleFileTest, FiniteSystemCanRemoveItselfWhenDone) {
    auto numbers = simpleEmitter();
    numbers["duration"] = 0.5;
    // Five particles over 0.25 s give 20 a second, so the first is due after about three frames.
    numbers["particleLifespan"] = 0.25;
    numbers["maxParticles"] = 5;
    const std::string text = plistText(numbers);
    auto removing = load("burst.plist", text);
    auto staying = load("burst2.plist", text);
    ASSERT_TRUE(removing && staying);
    removing->setAutoRemoveOnFinish(true);
    scene->addChild(removing.get());
    scene->addChild(staying.get());

    // A third of a second in, emission still has time to run, so the system must not have removed
    // itself.
    frames(20);
    EXPECT_TRUE(removing->isActive());
    EXPECT_GT(removing->particleCount(), 0u);
    EXPECT_EQ(removing->parent(), scene);

    frames(40); // 1 s: done emitting at 0.5 s, the last particle gone by 0.75 s
    EXPECT_FALSE(removing->isActive());
    EXPECT_EQ(removing->particleCount(), 0u);
    // The test's own reference keeps the removed system alive, so its state can still be read
    // here.
    EXPECT_EQ(removing->parent(), nullptr);
    EXPECT_EQ(staying->parent(), scene);
    EXPECT_FALSE(staying->isActive());
    EXPECT_EQ(scene->childCount(), 1u);
    // The one that stays costs no frame time once done, until it starts over.
    EXPECT_TRUE(staying->isFinished());
    EXPECT_EQ(engine::Director::shared().scheduler().timerCount(staying.get()), 0u);
    // Starting over has to register the update timer again; without it the system would be active
    // but stand still.
    staying->resetSystem();
    EXPECT_EQ(engine::Director::shared().scheduler().timerCount(staying.get()), 1u);
    frames(20);
    EXPECT_GT(staying->particleCount(), 0u);
}

TEST_F(ParticleFileTest, EmbeddedImagesAreDecoded) {
    // 4 × 4 PNGs: solid red as is, solid blue gzip-compressed (as the editors write them).
    const char* redPng =
        "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAYAAACp8Z5+AAAAEklEQVR4nGP4z8DwHxkzkC4AADxAH+HggXe0AAAAAElFTkSuQmCC";
    const char* bluePngGzip = "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAkC0iwgzMEGJFd+nFcHpAQ9XRxDKuYkJyT8+C8vOlmHgUEmQf7h"
                              "tglvngMlGTxd/VzWOSU0AQAucMesSgAAAA==";
    // 118 bytes of PNG for a 9000 x 1 image, wider than any texture: the same
    // header could claim 65536 x 65536 and have gigabytes made for it.
    const char* widePng = "iVBORw0KGgoAAAANSUhEUgAAIygAAAABCAYAAACzIwVFAAAAPUlEQVR42u3DQQ0AAAwDofNvurOxByS0"
                          "mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqr64wFXfA3Ln1nWqgAAAABJRU5ErkJggg==";
    // A 1 x 1 GIF: its frames may be larger than its header says, so GIFs are
    // not decoded here either.
    const char* gif = "R0lGODlhAQABAIAAAAAA/////ywAAAAAAQABAAACAkQBADs=";
    // A row is either decoded, with a colour to expect, or refused, with the log text to look for.
    struct Case {
        const char* data;
        engine::Color4B expected;
        // Null when decoded; else part of the refusal's log line, and the
        // named file (missing here) stands in.
        const char* refusal;
    };
    // The good rows show that compressed and plain data are both accepted. The others are refused
    // at different points: the text encoding, the size claimed in the header, and the image
    // format.
    const Case cases[] = {
        {redPng, {255, 0, 0, 255}, nullptr},
        {bluePngGzip, {0, 0, 255, 255}, nullptr},
        {"not*base64", {}, "not base64"},
        {widePng, {}, "the embedded image claims 9000x1, above the largest texture side 8192"},
        {gif, {}, "the embedded image is not a PNG, JPEG or BMP image"},
    };
    int index = 0;
    for (const Case& c : cases) {
        CollectingLogSink logs;
        // A name of its own for each row keeps an image from an earlier row from being taken for
        // this one, and shows in the failure message which row went wrong.
        const std::string name = "embedded" + std::to_string(index++) + ".plist";
        auto system =
            load(name, plistText(simpleEmitter(), {{"textureFileName", "dot.png"}, {"textureImageData", c.data}}));
        ASSERT_TRUE(system) << name;
        ASSERT_NE(system->texture(), nullptr) << name;
        // A refused image does not make the load fail. The system is still created, and since
        // dot.png isn't there either, it ends up with the placeholder.
        EXPECT_EQ(system->texture()->isPlaceholder(), c.refusal != nullptr) << name;
        if (c.refusal) {
            EXPECT_EQ(logs.countContaining(c.refusal), 1u) << name;
            continue;
        }
        SDL_Surface* pixels = system->texture()->surface();
        ASSERT_EQ(pixels->w, 4);
        // The images are of one solid colour, so the first pixel is enough.
        const auto* p = static_cast<const uint8_t*>(pixels->pixels); // RGBA32: bytes in r, g, b, a order
        EXPECT_EQ((engine::Color4B{p[0], p[1], p[2], p[3]}), c.expected) << name;
    }
}

// Setters must win over what the file said, both for the sizes and for a texture the file didn't
// name.
TEST_F(ParticleFileTest, SizesAndTextureCanBeChanged) {
    auto system = load("plain.plist", plistText(simpleEmitter()));
    ASSERT_TRUE(system);
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 6, 6, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(image, nullptr, SDL_MapRGBA(image->format, 0, 255, 0, 255));
    // The image has to be on disk before setTextureFile asks for it, or the placeholder would be
    // used.
    ASSERT_EQ(IMG_SavePNG(image, resources.path("leaf.png").c_str()), 0);
    SDL_FreeSurface(image);

    system->setTextureFile("leaf.png");
    system->setStartSize(30);
    system->setStartSizeVar(0);
    // The file's -1 tied the end size to the start size. An explicit 10 breaks that tie, so the
    // particle now shrinks.
    system->setEndSize(10);
    system->setEndSizeVar(0);
    EXPECT_FLOAT_EQ(system->endSize(), 10);
    system->update(1.5f); // one particle, born and moved on by 1.5 s
    auto quads = drawn(system.get());
    ASSERT_EQ(quads.size(), 1u);
    // From 30 to 10 over 10 s is 2 a second, so after 1.5 s the width is 27.
    EXPECT_NEAR(quads[0].size.width, 30 - 2 * 1.5f, 1e-3); // shrinks 2 pt/s: to 10 over its 10 s
    ASSERT_NE(quads[0].texture, nullptr);
    EXPECT_EQ(quads[0].texture->fileName(), "leaf.png");
    EXPECT_FALSE(quads[0].texture->isPlaceholder());
}

} // namespace

TEST_F(ParticleFileTest, AFileIsDecodedOnceAndReadAgainWhenItChanges) {
    const char* redPng =
        "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAYAAACp8Z5+AAAAEklEQVR4nGP4z8DwHxkzkC4AADxAH+HggXe0AAAAAElFTkSuQmCC";
    auto numbers = simpleEmitter();
    const std::string text = plistText(numbers, {{"textureImageData", redPng}});
    auto first = load("shared.plist", text);
    auto second = load("shared.plist", text);
    ASSERT_TRUE(first && second);
    ASSERT_NE(first->texture(), nullptr);
    // One decoded image serves both systems.
    EXPECT_EQ(first->texture(), second->texture());
    EXPECT_EQ(second->maxParticles(), 10);

    // Rewritten under the same name: the new content counts, the old image
    // stays with the systems made from it.
    numbers["maxParticles"] = 25;
    auto changed = load("shared.plist", plistText(numbers, {{"textureImageData", redPng}}));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->maxParticles(), 25);
    EXPECT_NE(changed->texture(), first->texture());
    EXPECT_EQ(first->maxParticles(), 10);

    // A file that becomes unusable is refused, though a good one was cached.
    EXPECT_FALSE(load("shared.plist", "this is <not xml"));
    EXPECT_FALSE(ParticleSystem::create("gone.plist"));
}
