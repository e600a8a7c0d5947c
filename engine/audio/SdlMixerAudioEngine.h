#pragma once

#include "engine/audio/AudioEngineBase.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Plays through SDL2_mixer. The constructor opens the audio device itself;
// when that fails it logs one line and stays silent (ids are still issued).
// Files are looked up through FileUtils' search paths; one that is missing or
// can't be decoded is skipped with one log line per file name.
//
// Effects play on free mixer channels, and more channels are allocated when
// all are busy. Each id remembers its channel only while no later effect has
// taken that channel, so stopping a stale id never stops somebody else.
class SdlMixerAudioEngine final : public AudioEngineBase {
public:
    SdlMixerAudioEngine();
    ~SdlMixerAudioEngine() override;
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;

    // False when the device could not be opened (the engine is silent).
    bool isOpen() const { return m_open; }
    // The channel the effect plays on, while the effect still owns it.
    std::optional<int> channelOfEffect(unsigned id) const;
    bool isEffectPlaying(unsigned id) const;
    // True while music plays and is not paused.
    bool isMusicPlaying() const;
    int channelCount() const { return static_cast<int>(m_channelEffect.size()); }

protected:
    void onPlayMusic(const std::string& file, bool loop) override;
    void onStopMusic() override;
    void onPauseMusic() override;
    void onResumeMusic() override;
    void onMusicVolume(float volume) override;
    void onPlayEffect(unsigned id, const std::string& file, bool loop) override;
    void onStopEffect(unsigned id) override;
    void onStopAllEffects() override;
    void onEffectsVolume(float volume) override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    using MusicPtr = std::unique_ptr<_Mix_Music, MusicDeleter>;

    // Full path of a playable file, or empty (logged once per name) when the
    // file is missing or is in `undecodable`.
    std::string resolve(const std::string& file, const std::set<std::string>& undecodable);
    // Logs `text` for `file` unless this file name was reported before.
    void reportOnce(const std::string& file, const std::string& text);
    Mix_Chunk* chunkFor(const std::string& file);
    // Starts `chunk` on a free channel, allocating more channels when all are
    // busy. Returns the channel or -1.
    int startOnFreeChannel(Mix_Chunk* chunk, bool loop);
    void releaseChannel(int channel);
    static int mixerVolume(float volume);

    bool m_open = false;
    bool m_ownsAudioSubsystem = false;
    std::map<std::string, ChunkPtr> m_chunks; // by full path
    MusicPtr m_music;
    std::string m_musicPath;
    // Full paths that failed to load; kept apart because the music decoder
    // reads formats the effect loader doesn't.
    std::set<std::string> m_undecodableEffects;
    std::set<std::string> m_undecodableMusic;
    std::set<std::string> m_reported; // file names as the game gave them
    std::unordered_map<unsigned, int> m_effectChannel;
    std::vector<unsigned> m_channelEffect; // per channel: the id that owns it, or 0
};

} // namespace engine
