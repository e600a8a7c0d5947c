#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class PropertyList;
struct ParticleDefinition;

// A particle emitter read from a plist file (the emitter keys of the common
// particle editors). Particles live in the system's own node space, emitted
// at its origin, so position, scale and rotation of the node move them all.
//
// The simulation runs from a per-frame schedule made in onEnter and removed
// in onExit: it only advances while the system is in the running scene, and
// cleanup stops it for good. Angles are in degrees (0 points right, 90 up);
// sizes in points; speeds in points per second; times in seconds.
enum class ParticleEmitterMode { Gravity = 0, Radius = 1 };

// What a particle file sets up in a system: read once per file content and
// copied into each system made from it (making one is frequent: a burst for
// every bite). Angles in degrees, sizes in points, times in seconds.
struct ParticleEmitterSettings {
    ParticleEmitterMode m_mode = ParticleEmitterMode::Gravity;
    float m_durationSeconds = -1;
    float m_emissionRate = 0;
    float m_lifeSeconds = 0, m_lifeVar = 0;
    float m_angleDegrees = 0, m_angleVar = 0;
    Point m_sourcePositionVar;
    float m_startSize = 0, m_startSizeVar = 0;
    float m_endSize = 0, m_endSizeVar = 0;
    float m_startSpin = 0, m_startSpinVar = 0;
    float m_endSpin = 0, m_endSpinVar = 0;
    Color4F m_startColor, m_startColorVar{0, 0, 0, 0};
    Color4F m_endColor, m_endColorVar{0, 0, 0, 0};
    // Gravity mode.
    Point m_gravity;
    float m_speed = 0, m_speedVar = 0;
    float m_radialAccel = 0, m_radialAccelVar = 0;
    float m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    // Radius mode.
    float m_maxRadius = 0, m_maxRadiusVar = 0;
    float m_minRadius = 0, m_minRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;
    bool m_additive = false;
};

class ParticleSystem : public Node, private ParticleEmitterSettings {
public:
    using EmitterMode = ParticleEmitterMode;

    // Null, with a log line, when the file is missing or not a usable plist.
    static ParticleSystem* create(const std::string& plistFile);
    bool initWithFile(const std::string& plistFile);

    // --- Sizes (points; an end size of kSameAsStartSize keeps each particle's start size)
    static constexpr float kSameAsStartSize = -1.0f;
    float startSize() const { return m_startSize; }
    void setStartSize(float size) { m_startSize = size; }
    float startSizeVar() const { return m_startSizeVar; }
    void setStartSizeVar(float variance) { m_startSizeVar = variance; }
    float endSize() const { return m_endSize; }
    void setEndSize(float size) { m_endSize = size; }
    float endSizeVar() const { return m_endSizeVar; }
    void setEndSizeVar(float variance) { m_endSizeVar = variance; }

    // --- Texture
    // Null draws each particle as a solid square in its colour.
    void setTexture(Texture2D* texture);
    // Replaces the texture by an image file (through the texture cache).
    void setTextureFile(const std::string& fileName);
    Texture2D* texture() const { return m_texture.get(); }
    void setBlendAdditive(bool additive) { m_additive = additive; }
    bool isBlendAdditive() const { return m_additive; }

    // --- Emitter
    EmitterMode emitterMode() const { return m_mode; }
    int maxParticles() const { return m_maxParticles; }
    // Negative: emits forever.
    float durationSeconds() const { return m_durationSeconds; }
    // Particles per second: maxParticles / lifespan.
    float emissionRate() const { return m_emissionRate; }
    const std::string& plistFile() const { return m_plistFile; }

    // Living particles.
    std::size_t particleCount() const { return m_particles.size(); }
    // Still emitting (a finite system stops after its duration).
    bool isActive() const { return m_active; }
    // Stops emitting; living particles play out.
    void stopSystem();
    // Starts over: all particles gone, emitting from time 0.
    void resetSystem();
    // Done emitting and no particle left; a finished system is no longer
    // updated (nor drawn: it has nothing to draw) until resetSystem.
    bool isFinished() const;
    // A finite system that is done and has no particles left removes itself
    // from its parent (with cleanup) at the end of its update.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    // One simulation step (the schedule calls it every frame).
    void update(float dtSeconds);

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    std::string typeName() const override { return "ParticleSystem"; }
    std::string describeContent() const override { return m_plistFile; }
    std::string describeState() const override { return m_active ? "emitting" : ""; }

private:
    struct Particle {
        Point position; // node space
        Color4F color;
        Color4F deltaColor; // per second
        float size = 0;
        float deltaSize = 0;
        float rotationDegrees = 0;
        float deltaRotationDegrees = 0;
        // Gravity mode.
        Point velocity;
        float radialAccel = 0;
        float tangentialAccel = 0;
        // Radius mode.
        float angleRadians = 0;
        float degreesPerSecond = 0; // held in radians per second
        float radius = 0;
        float deltaRadius = 0;
        // How many of m_pendingStepSeconds have been applied to the motion
        // and colour above (its life is always counted down at once).
        std::size_t stepsApplied = 0;
    };

    void scheduleUpdate();
    // Sets the emitter settings from the file (m_maxParticles already set).
    void configure(const PropertyList& plist);
    void checkEmitterType(const PropertyList& plist) const;
    void loadTexture(ParticleDefinition& definition);
    void emitParticle();
    void advanceParticle(Particle& p, float dtSeconds);
    void applyPendingSteps();

    std::string m_plistFile;
    int m_maxParticles = 0;
    RefPtr<Texture2D> m_texture;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    float m_elapsedSeconds = 0;
    float m_emitCounterSeconds = 0;
    std::vector<Particle> m_particles;
    // Each particle's time left to live, by the same index: apart, as it is
    // counted down for every particle every frame, and the rest is touched
    // only when drawn.
    std::vector<float> m_lifeLeftSeconds;
    // The frame steps since the particles were last brought up to date. Only
    // drawing looks at a particle's motion, so update() counts lives down
    // (which decides when each dies, and so when new ones are emitted) and
    // leaves the motion to be applied, step by step in the same order, when
    // the system is drawn: a particle that dies unseen, in a headless run or
    // behind a hidden node, is never moved at all.
    std::vector<float> m_pendingStepSeconds;
};

} // namespace engine
