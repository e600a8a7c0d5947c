#pragma once

#include "engine/audio/AudioEngine.h"

#include <deque>
#include <map>
#include <memory>
#include <utility>

namespace engine {

// Records and plays: every call goes to both engines, the recording one
// first. Ids and volumes reported back are the recording engine's; the tee
// translates them to the player's ids when stopping.
class TeeAudioEngine final : public AudioEngine {
public:
    // Both engines are shared with the caller. A null recording engine is
    // replaced by a private RecordingAudioEngine; a null player plays nothing.
    TeeAudioEngine(std::shared_ptr<AudioEngine> recording, std::shared_ptr<AudioEngine> player);

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return m_recording->backgroundMusicVolume(); }

    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return m_recording->effectsVolume(); }

    // How many recent one-shot effects keep their id translation. One-shots
    // older than that have long finished; looped effects keep theirs until
    // stopped.
    static constexpr std::size_t kRememberedOneShots = 256;

private:
    std::shared_ptr<AudioEngine> m_recording;
    std::shared_ptr<AudioEngine> m_player;
    std::map<unsigned, unsigned> m_loopedPlayerIds;               // recording id -> player id
    std::deque<std::pair<unsigned, unsigned>> m_oneShotPlayerIds; // oldest first
};

} // namespace engine
