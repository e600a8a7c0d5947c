#include "engine/effects/ParticleSystem.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/effects/EmbeddedImage.h"
#include "engine/effects/PropertyList.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string_view>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace engine {

// A particle file as last read, parsed, with its embedded image decoded on
// first use. Effects are made often (a burst for every bite, say), and
// parsing and decoding the image are most of what making one costs, so both
// are done once per file content. The file is read again unless its stamp
// shows it unchanged since a settled read, so a changed file (or another
// file under that name) is parsed again.
struct ParticleDefinition {
    FileStamp stamp; // of the file the text was read from
    std::string text;
    std::optional<PropertyList> plist;               // null: the text is not a usable plist
    std::optional<ParticleEmitterSettings> settings; // once a system was made from it
    bool imageTried = false;
    RefPtr<Texture2D> embeddedImage; // null when there is none or it can't be decoded
};

namespace {

// Every life less `seconds`, four at a time where the machine can.
void countDown(float* lives, std::size_t count, float seconds) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 step = _mm_set1_ps(seconds);
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps(lives + i, _mm_sub_ps(_mm_loadu_ps(lives + i), step));
#endif
    for (; i < count; ++i)
        lives[i] -= seconds;
}

// The first life that has run out (at or below zero), or `count`.
std::size_t firstEnded(const float* lives, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    for (; i + 4 <= count; i += 4) {
        const int ended = _mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(lives + i), zero));
        if (ended) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(ended)));
    }
#endif
    for (; i < count; ++i)
        if (lives[i] <= 0) return i;
    return count;
}

const char* const kUpdateScheduleName = "ParticleSystem.update";
// More particles than this in one system is a broken file, not an effect.
constexpr int kParticleLimit = 20000;
// GL_ONE as a destination blend factor: the editors' "additive" setting.
constexpr int kBlendFactorOne = 1;
// Frame steps kept for particles not yet drawn; past this they are applied
// at once, so a system that is never drawn keeps a bounded list.
constexpr std::size_t kPendingStepLimit = 600;

// Particles draw from a stream of their own, with a fixed seed: a seeded game
// run stays reproducible, and the game's own draws (through the installed
// random source) keep their order whatever effects happen to be on screen.
// Made before any code runs, so a draw needs no check that it was.
constinit SeededRandomSource g_particleRandom(0x5eed5eedu);

SeededRandomSource& particleRandom() {
    return g_particleRandom;
}

// A uniform draw in [-1, 1).
float randomMinus1To1() {
    // Times 2^-32: exact, as the division by 2^32 is.
    double unit = static_cast<double>(particleRandom().next()) * 0x1p-32;
    return static_cast<float>(unit * 2.0 - 1.0);
}

// By the file name given to create(). Never destroyed: its textures must not
// go after the texture bookkeeping they report to at exit.
std::map<std::string, std::shared_ptr<ParticleDefinition>>& particleDefinitions() {
    static auto* definitions = new std::map<std::string, std::shared_ptr<ParticleDefinition>>();
    return *definitions;
}

// Null when the file can't be read.
std::shared_ptr<ParticleDefinition> definitionFor(const std::string& plistFile) {
    std::shared_ptr<ParticleDefinition>& slot = particleDefinitions()[plistFile];
    const FileUtils& files = FileUtils::shared();
    if (slot && slot->stamp.settled)
        if (const std::optional<FileStamp> now = files.stampOf(plistFile); now && now->sameAs(slot->stamp)) return slot;
    FileStamp stamp;
    std::optional<std::string> text = files.readFile(plistFile, &stamp);
    if (!text) return nullptr;
    if (!slot || slot->text != *text) {
        auto definition = std::make_shared<ParticleDefinition>();
        definition->plist = PropertyList::parse(*text, plistFile);
        definition->text = std::move(*text);
        slot = std::move(definition);
    }
    slot->stamp = stamp;
    return slot;
}

float varied(float base, float variance) {
    // The variance is a half-width, not a full range: base 10 with variance 2 gives values from 8
    // to 12.
    return base + variance * randomMinus1To1();
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float radians(float degrees) {
    return degrees * static_cast<float>(std::numbers::pi) / 180.0f;
}

uint8_t toByte(float unit) {
    // Clamping first keeps the rounded result within 0 to 255; 0.5 becomes 127.5 and rounds to
    // 128.
    return static_cast<uint8_t>(std::lround(clamp01(unit) * 255.0f));
}

// The four keys PREFIX + Red, Green, Blue and Alpha (each put together in
// place: the prefixes are the editors' short names).
Color4F readColor(const PropertyList& plist, std::string_view prefix, float fallback) {
    char key[64];
    const std::size_t length = prefix.copy(key, sizeof key - 8);
    auto channel = [&](std::string_view name) {
        name.copy(key + length, name.size());
        return static_cast<float>(plist.number(std::string_view(key, length + name.size()), fallback));
    };
    return Color4F{channel("Red"), channel("Green"), channel("Blue"), channel("Alpha")};
}

Color4F variedColor(Color4F base, Color4F variance) {
    return Color4F{clamp01(varied(base.r, variance.r)), clamp01(varied(base.g, variance.g)),
                   clamp01(varied(base.b, variance.b)), clamp01(varied(base.a, variance.a))};
}

// The editors write either spelling of the acceleration variances.
float readEither(const PropertyList& plist, const char* key, const char* otherKey) {
    return static_cast<float>(plist.has(key) ? plist.number(key) : plist.number(otherKey));
}

// A plist number as an int, truncated like a C cast, or nothing when it is
// not a number an int can hold (NaN, infinite, out of range), which a plain
// cast would turn into undefined behaviour.
std::optional<int> truncatedInt(double number) {
    // Written as a negated range test because every comparison with NaN is false. The bounds lie
    // one outside the int range and are exclusive, so 2147483647.9 still passes and truncates to
    // INT_MAX.
    if (!(number > static_cast<double>(INT_MIN) - 1.0 && number < static_cast<double>(INT_MAX) + 1.0))
        return std::nullopt;
    return static_cast<int>(number);
}

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // Keeps the trailing slash so a file name can be appended directly: "fx/fire.plist" gives
    // "fx/", and a path without a slash gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithFile(plistFile)) {
        // The reference from new passes to the pool, so a caller that keeps the system beyond the
        // frame must retain it.
        system->autorelease();
        return system;
    }
    if (system) system->release();
    return nullptr;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const std::shared_ptr<ParticleDefinition> definition = definitionFor(plistFile);
    if (!definition) {
        log("Particle file \"%s\" not found", plistFile.c_str());
        return false;
    }
    const std::optional<PropertyList>& plist = definition->plist;
    if (!plist) {
        log("Particle file \"%s\" can't be used", plistFile.c_str());
        return false;
    }
    const double maxParticles = plist->number("maxParticles");
    if (!(maxParticles >= 1.0)) {
        log("Particle file \"%s\" has no maxParticles: not a particle emitter", plistFile.c_str());
        return false;
    }
    m_plistFile = plistFile;
    m_maxParticles = static_cast<int>(std::min<double>(maxParticles, kParticleLimit));
    if (maxParticles > kParticleLimit)
        log("Particle file \"%s\": maxParticles limited to %d", plistFile.c_str(), kParticleLimit);
    if (definition->settings) {
        static_cast<ParticleEmitterSettings&>(*this) = *definition->settings;
        checkEmitterType(*plist);
    } else {
        configure(*plist);
        definition->settings = static_cast<const ParticleEmitterSettings&>(*this);
    }
    loadTexture(*definition);
    m_particles.reserve(static_cast<std::size_t>(m_maxParticles));
    m_lifeLeftSeconds.reserve(static_cast<std::size_t>(m_maxParticles));
    return true;
}

void ParticleSystem::checkEmitterType(const PropertyList& plist) const {
    const double typeNumber = plist.number("emitterType", 0);
    const std::optional<int> type = truncatedInt(typeNumber);
    if (type != 0 && type != 1)
        log("Particle file \"%s\": unknown emitterType %g, using gravity", m_plistFile.c_str(), typeNumber);
}

void ParticleSystem::configure(const PropertyList& plist) {
    checkEmitterType(plist);
    m_mode = truncatedInt(plist.number("emitterType", 0)) == 1 ? EmitterMode::Radius : EmitterMode::Gravity;

    auto number = [&plist](const char* key, double fallback = 0.0) {
        return static_cast<float>(plist.number(key, fallback));
    };
    m_durationSeconds = number("duration", -1);
    m_lifeSeconds = std::max(0.0f, number("particleLifespan"));
    m_lifeVar = number("particleLifespanVariance");
    m_angleDegrees = number("angle");
    m_angleVar = number("angleVariance");
    m_sourcePositionVar = Point(number("sourcePositionVariancex"), number("sourcePositionVariancey"));

    m_startSize = number("startParticleSize");
    m_startSizeVar = number("startParticleSizeVariance");
    m_endSize = number("finishParticleSize", kSameAsStartSize);
    m_endSizeVar = number("finishParticleSizeVariance");
    m_startSpin = number("rotationStart");
    m_startSpinVar = number("rotationStartVariance");
    m_endSpin = number("rotationEnd", m_startSpin);
    m_endSpinVar = number("rotationEndVariance");

    m_startColor = readColor(plist, "startColor", 1.0f);
    m_startColorVar = readColor(plist, "startColorVariance", 0.0f);
    m_endColor = readColor(plist, "finishColor", 1.0f);
    m_endColorVar = readColor(plist, "finishColorVariance", 0.0f);

    m_gravity = Point(number("gravityx"), number("gravityy"));
    m_speed = number("speed");
    m_speedVar = number("speedVariance");
    m_radialAccel = number("radialAcceleration");
    m_radialAccelVar = readEither(plist, "radialAccelVariance", "radialAccelerationVariance");
    m_tangentialAccel = number("tangentialAcceleration");
    m_tangentialAccelVar = readEither(plist, "tangentialAccelVariance", "tangentialAccelerationVariance");

    m_maxRadius = number("maxRadius");
    m_maxRadiusVar = number("maxRadiusVariance");
    m_minRadius = number("minRadius");
    m_minRadiusVar = number("minRadiusVariance");
    m_rotatePerSecond = number("rotatePerSecond");
    m_rotatePerSecondVar = number("rotatePerSecondVariance");

    m_additive = truncatedInt(plist.number("blendFuncDestination")) == kBlendFactorOne;
    m_emissionRate =
        m_lifeSeconds > 0 ? static_cast<float>(m_maxParticles) / m_lifeSeconds : static_cast<float>(m_maxParticles);
}

void ParticleSystem::loadTexture(ParticleDefinition& definition) {
    const PropertyList& plist = *definition.plist;
    const std::string fileName = plist.string("textureFileName");
    FileUtils& files = FileUtils::shared();
    // An image next to the plist, or anywhere in the resources, wins over the
    // copy embedded in it.
    if (!fileName.empty()) {
        const std::string besidePlist = folderOf(m_plistFile) + fileName;
        if (besidePlist != fileName && files.isFileExist(besidePlist)) {
            setTextureFile(besidePlist);
            return;
        }
        if (files.isFileExist(fileName)) {
            setTextureFile(fileName);
            return;
        }
    }
    // Decoded once per file content and shared by the systems made from it.
    if (!definition.imageTried) {
        definition.imageTried = true;
        const std::string imageData = plist.string("textureImageData");
        if (!imageData.empty())
            if (SDL_Surface* image = decodeEmbeddedImage(imageData, m_plistFile))
                definition.embeddedImage = Texture2D::fromSurface(image, fileName.empty() ? m_plistFile : fileName);
    }
    if (definition.embeddedImage) {
        m_texture = definition.embeddedImage;
        return;
    }
    // Missing everywhere: the texture cache's placeholder, logged once per name.
    if (!fileName.empty()) setTextureFile(fileName);
}

void ParticleSystem::setTexture(Texture2D* texture) {
    // reset retains the new texture before releasing the old one, so passing the texture already
    // held doesn't destroy it. Null clears it.
    m_texture.reset(texture);
}

void ParticleSystem::setTextureFile(const std::string& fileName) {
    if (fileName.empty()) {
        log("ParticleSystem \"%s\": empty texture file name ignored", m_plistFile.c_str());
        return;
    }
    setTexture(TextureCache::shared().addImage(fileName));
}

void ParticleSystem::stopSystem() {
    // The schedule is left in place because the living particles still need update to age them;
    // update removes it after the last one dies.
    m_active = false;
    m_elapsedSeconds = m_durationSeconds;
    m_emitCounterSeconds = 0;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsedSeconds = 0;
    m_emitCounterSeconds = 0;
    m_particles.clear();
    m_lifeLeftSeconds.clear();
    m_pendingStepSeconds.clear();
    if (isRunning()) scheduleUpdate();
}

void ParticleSystem::scheduleUpdate() {
    // The callback holds a bare pointer to this node, which is why onExit must take the schedule
    // away.
    scheduleNamed(
        kUpdateScheduleName, [this](float dtSeconds) { update(dtSeconds); }, 0.0f);
}

bool ParticleSystem::isFinished() const {
    return !m_active && m_particles.empty();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (!isFinished()) scheduleUpdate();
}

void ParticleSystem::onExit() {
    // Particles and timers are kept, so a system that enters a scene again goes on from where it
    // stopped.
    unscheduleNamed(kUpdateScheduleName);
    Node::onExit();
}

void ParticleSystem::emitParticle() {
    Particle p;
    const float life = std::max(0.0f, varied(m_lifeSeconds, m_lifeVar));
    auto perSecond = [life](float change) { return life > 0 ? change / life : 0.0f; };

    p.position = Point(m_sourcePositionVar.x * randomMinus1To1(), m_sourcePositionVar.y * randomMinus1To1());

    const Color4F start = variedColor(m_startColor, m_startColorVar);
    const Color4F end = variedColor(m_endColor, m_endColorVar);
    p.color = start;
    p.deltaColor = Color4F{perSecond(end.r - start.r), perSecond(end.g - start.g), perSecond(end.b - start.b),
                           perSecond(end.a - start.a)};

    p.size = std::max(0.0f, varied(m_startSize, m_startSizeVar));
    if (m_endSize != kSameAsStartSize)
        p.deltaSize = perSecond(std::max(0.0f, varied(m_endSize, m_endSizeVar)) - p.size);

    p.rotationDegrees = varied(m_startSpin, m_startSpinVar);
    p.deltaRotationDegrees = perSecond(varied(m_endSpin, m_endSpinVar) - p.rotationDegrees);

    const float angle = radians(varied(m_angleDegrees, m_angleVar));
    if (m_mode == EmitterMode::Gravity) {
        const float speed = varied(m_speed, m_speedVar);
        p.velocity = Point(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAccel = varied(m_radialAccel, m_radialAccelVar);
        p.tangentialAccel = varied(m_tangentialAccel, m_tangentialAccelVar);
    } else {
        p.radius = varied(m_maxRadius, m_maxRadiusVar);
        p.deltaRadius = perSecond(varied(m_minRadius, m_minRadiusVar) - p.radius);
        p.angleRadians = angle;
        p.degreesPerSecond = radians(varied(m_rotatePerSecond, m_rotatePerSecondVar));
        p.position = Point(std::cos(angle) * p.radius, std::sin(angle) * p.radius);
    }
    // It is emitted in the step being recorded, and moves by it.
    p.stepsApplied = m_pendingStepSeconds.size() - 1;
    m_particles.push_back(p);
    m_lifeLeftSeconds.push_back(life);
}

void ParticleSystem::advanceParticle(Particle& p, float dt) {
    if (m_mode == EmitterMode::Gravity) {
        // Radial acceleration pushes away from the emitter's origin; the
        // tangential one turns counter-clockwise around it.
        const Point radial = p.position.normalized();
        // A quarter turn of the radial direction: (1, 0) becomes (0, 1).
        const Point tangential(-radial.y, radial.x);
        const Point acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + m_gravity;
        // Velocity changes before position, so the new speed already counts in this step: velocity
        // y 100 with gravity y -200 and dt 0.1 becomes 80 and moves the particle by 8.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angleRadians += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = Point(std::cos(p.angleRadians) * p.radius, std::sin(p.angleRadians) * p.radius);
    }
    // Colour parts are not clamped while they change; draw does that.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotationDegrees += p.deltaRotationDegrees * dt;
}

void ParticleSystem::applyPendingSteps() {
    const std::size_t steps = m_pendingStepSeconds.size();
    for (Particle& p : m_particles) {
        for (std::size_t k = p.stepsApplied; k < steps; ++k)
            advanceParticle(p, m_pendingStepSeconds[k]);
        p.stepsApplied = 0;
    }
    m_pendingStepSeconds.clear();
}

void ParticleSystem::update(float dtSeconds) {
    if (!(dtSeconds > 0)) return;
    if (m_pendingStepSeconds.size() >= kPendingStepLimit) applyPendingSteps();
    m_pendingStepSeconds.push_back(dtSeconds);
    if (m_active && m_emissionRate > 0) {
        const float secondsPerParticle = 1.0f / m_emissionRate;
        const auto limit = static_cast<std::size_t>(m_maxParticles);
        if (m_particles.size() < limit) m_emitCounterSeconds += dtSeconds;
        while (m_particles.size() < limit && m_emitCounterSeconds > secondsPerParticle) {
            emitParticle();
            m_emitCounterSeconds -= secondsPerParticle;
        }
        m_elapsedSeconds += dtSeconds;
        if (m_durationSeconds >= 0 && m_elapsedSeconds > m_durationSeconds) stopSystem();
    }

    // Older particles first, so the drawing order stays stable.
    // Up to the first that dies nothing moves; from there on the living
    // close up behind it.
    const std::size_t count = m_lifeLeftSeconds.size();
    float* const lives = m_lifeLeftSeconds.data();
    countDown(lives, count, dtSeconds);
    std::size_t i = firstEnded(lives, count);
    if (i < count) {
        std::size_t kept = i;
        for (++i; i < count; ++i) {
            if (lives[i] <= 0) continue;
            lives[kept] = lives[i];
            m_particles[kept] = m_particles[i];
            ++kept;
        }
        m_particles.resize(kept);
        m_lifeLeftSeconds.resize(kept);
    }
    if (m_particles.empty()) m_pendingStepSeconds.clear();

    if (!isFinished()) return;
    // The scheduler keeps this node alive until the callback returns.
    if (m_autoRemoveOnFinish && parent()) {
        removeFromParent(true);
        return;
    }
    // A finished system that stays (the games' feedback bursts stay until
    // their scene goes) takes no more frame time; resetSystem starts it again.
    unscheduleNamed(kUpdateScheduleName);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (m_particles.empty()) return;
    applyPendingSteps();
    const Color3B tint = color();
    const float nodeAlpha = static_cast<float>(opacity()) / 255.0f;
    DrawQuad quad;
    quad.texture = m_texture.get();
    if (m_texture) quad.source = Rect(Point(), m_texture->size());
    quad.blend = m_additive ? BlendMode::Additive : BlendMode::Alpha;
    for (const Particle& p : m_particles) {
        const float alpha = clamp01(p.color.a) * nodeAlpha;
        if (p.size <= 0 || alpha <= 0) continue;
        // Centred on the particle, turned clockwise by its rotation.
        const float half = p.size * 0.5f;
        const double angle = static_cast<double>(p.rotationDegrees) * std::numbers::pi / 180.0;
        const float cosR = static_cast<float>(std::cos(angle));
        const float sinR = static_cast<float>(std::sin(angle));
        AffineTransform local{cosR, -sinR, sinR, cosR, 0, 0};
        local.tx = p.position.x - (cosR * half + sinR * half);
        local.ty = p.position.y - (-sinR * half + cosR * half);
        quad.size = Size(p.size, p.size);
        quad.transform = toWorld.concat(local);
        quad.color = Color4B{toByte(p.color.r * tint.r / 255.0f), toByte(p.color.g * tint.g / 255.0f),
                             toByte(p.color.b * tint.b / 255.0f), toByte(alpha)};
        renderer.drawQuad(quad);
    }
}

} // namespace engine
