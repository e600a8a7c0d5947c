#pragma once

#include <memory>
#include <string>

namespace engine {

// What the game asks of the sound system: one background music track and any
// number of overlapping effects. Volumes are the game's own numbers (the game
// uses values above 1.0); they are kept and reported back as asked, and only
// the device maps them into its range.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float backgroundMusicVolume() const = 0;

    // Returns the effect's id: unique for the engine's lifetime, the first is
    // 1, never reused, never 0.
    virtual unsigned playEffect(const std::string& file, bool loop = false) = 0;
    // An unknown, 0 or already finished id does nothing.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
};

// The process-wide engine the game talks to. The host installs one; until then
// (or after installing null) it is a RecordingAudioEngine.
void setAudioEngine(std::shared_ptr<AudioEngine> engine);
AudioEngine& audioEngine();

} // namespace engine
