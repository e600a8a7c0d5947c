#pragma once

#include "engine/audio/AudioEngine.h"

namespace engine {

enum class MusicState { Stopped, Playing, Paused };

// The bookkeeping every real backend shares: effect ids, the two volumes as
// the game set them and the music state. Backends implement the protected
// hooks, which run after the bookkeeping has been updated.
class AudioEngineBase : public AudioEngine {
public:
    void playBackgroundMusic(const std::string& file, bool loop) final;
    void stopBackgroundMusic() final;
    void pauseBackgroundMusic() final;
    void resumeBackgroundMusic() final;
    void setBackgroundMusicVolume(float volume) final;
    float backgroundMusicVolume() const final { return m_musicVolume; }

    unsigned playEffect(const std::string& file, bool loop = false) final;
    void stopEffect(unsigned id) final;
    void stopAllEffects() final;
    void setEffectsVolume(float volume) final;
    float effectsVolume() const final { return m_effectsVolume; }

    // Pause only takes a playing track to Paused and resume only a paused one
    // back to Playing; the hooks still see every call.
    MusicState musicState() const { return m_musicState; }

    // A game volume mapped to the device's range [0, 1].
    static float deviceVolume(float volume);

protected:
    virtual void onPlayMusic(const std::string& file, bool loop) = 0;
    virtual void onStopMusic() = 0;
    virtual void onPauseMusic() = 0;
    virtual void onResumeMusic() = 0;
    virtual void onMusicVolume(float volume) = 0;
    // `id` is the freshly issued id of this effect.
    virtual void onPlayEffect(unsigned id, const std::string& file, bool loop) = 0;
    // Called for every stop request, including ids that were never issued.
    virtual void onStopEffect(unsigned id) = 0;
    virtual void onStopAllEffects() = 0;
    virtual void onEffectsVolume(float volume) = 0;

private:
    unsigned m_nextEffectId = 1;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    MusicState m_musicState = MusicState::Stopped;
};

} // namespace engine
