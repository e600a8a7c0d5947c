/*
 * Plays small generated files through SdlMixerAudioEngine and checks the ids it issues, the mixer
 * channels behind them, the volume and the log lines. SDL picks its driver from an environment
 * variable when audio opens, so each test builds its engine as a local, after SetUp has chosen the
 * dummy driver or the test has named another one. The search paths and the log sink are shared by
 * the whole process: SetUp points them at the fixture's directory and collector, and TearDown puts
 * the paths back and clears the sink. The local engine is gone by then, so whatever it logs while
 * closing still finds a live sink.
 */
#include "engine/audio/SdlMixerAudioEngine.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "support/CollectingLogSink.h"
#include "support/TempDirTest.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Writes the lowest bytes of value, least significant first, whatever the byte order of the host:
// 8000 is 0x1f40, so four bytes give 40 1f 00 00. With a count of 2 the upper half is dropped.
void putLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A tenth of a second of a quiet 440 Hz-ish square wave: 8 kHz, mono, 16-bit PCM.
void writeTinyWav(const fs::path& path) {
    constexpr uint32_t kSampleRateHz = 8000;
    constexpr uint32_t kSamples = 800;
    constexpr uint32_t kDataBytes = kSamples * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of fmt chunk, 8 of data
    // header and 1600 of samples, 1636 in all.
    putLittleEndian(out, 36 + kDataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);                // fmt chunk size
    putLittleEndian(out, 1, 2);                 // PCM
    putLittleEndian(out, 1, 2);                 // mono
    putLittleEndian(out, kSampleRateHz, 4);     // sample rate
    putLittleEndian(out, kSampleRateHz * 2, 4); // bytes per second
    putLittleEndian(out, 2, 2);                 // block align
    putLittleEndian(out, 16, 2);                // bits per sample
    out.write("data", 4);
    putLittleEndian(out, kDataBytes, 4);
    // The level flips every 9 samples, so a period is 18 samples and 8000 / 18 gives about 444 Hz.
    // As signed 16-bit values the two levels are +1024 and -1024.
    for (uint32_t i = 0; i < kSamples; ++i)
        putLittleEndian(out, (i / 9) % 2 ? 0x0400 : 0xfc00, 2);
}

class SdlMixerAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_dir = m_temp.path();
        ASSERT_FALSE(m_dir.empty());
        writeTinyWav(m_dir / "beep.wav");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // an engine reads it.
        std::ofstream(m_dir / "garbage.wav", std::ios::binary) << "this is not a sound file at all";
        m_savedSearchPaths = engine::FileUtils::shared().searchPaths();
        engine::FileUtils::shared().setSearchPaths({m_dir.string()});
        engine::setLogSink(&m_log);
    }

    void TearDown() override {
        // The sink is a pointer to a member of this fixture, so it must be cleared before the
        // fixture is destroyed.
        engine::setLogSink(nullptr);
        engine::FileUtils::shared().setSearchPaths(m_savedSearchPaths);
    }

    const runner::TempDir m_temp{"audio-test"};
    fs::path m_dir;
    std::vector<std::string> m_savedSearchPaths;
    runner::CollectingLogSink m_log{runner::CollectingLogSink::Also::PlatformAndMessageBoxTexts};
};

TEST_F(SdlMixerAudioEngineTest, PlaysMoreLoopedEffectsThanTheMixerStartsWith) {
    engine::SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.isOpen());
    const int initialChannels = audio.channelCount();
    audio.setEffectsVolume(10.0f);

    // The sounds loop because a tenth of a second could run out and free its channel; looped, two
    // more than the initial count can only fit if the engine adds channels.
    std::vector<unsigned> ids;
    for (int i = 0; i < initialChannels + 2; ++i)
        ids.push_back(audio.playEffect("beep.wav", true));
    EXPECT_GT(audio.channelCount(), initialChannels);
    for (unsigned id : ids)
        EXPECT_TRUE(audio.isEffectPlaying(id)) << "id " << id;

    // The game's volume is kept; the device gets its clamped value.
    EXPECT_EQ(audio.effectsVolume(), 10.0f);
    // A volume of -1 asks Mix_Volume for the current value without changing it.
    EXPECT_EQ(Mix_Volume(*audio.channelOfEffect(ids[0]), -1), MIX_MAX_VOLUME);

    audio.stopEffect(ids[1]);
    EXPECT_FALSE(audio.isEffectPlaying(ids[1]));
    EXPECT_TRUE(audio.isEffectPlaying(ids[0]));
    audio.stopAllEffects();
    for (unsigned id : ids)
        EXPECT_FALSE(audio.isEffectPlaying(id));
}

TEST_F(SdlMixerAudioEngineTest, StaleIdNeverStopsTheSoundThatReusedItsChannel) {
    engine::SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.isOpen());
    unsigned first = audio.playEffect("beep.wav", true);
    int channel = *audio.channelOfEffect(first);
    audio.stopEffect(first);

    unsigned second = audio.playEffect("beep.wav", true);
    // Asserted because the rest proves nothing unless the second sound really sits on the first
    // one's channel. Stopping by a remembered channel number would then silence the wrong sound.
    ASSERT_EQ(audio.channelOfEffect(second), channel);
    audio.stopEffect(first);
    // Neither 0 nor 12345 has been issued by this engine, so both must be ignored.
    audio.stopEffect(0);
    audio.stopEffect(12345);
    EXPECT_TRUE(audio.isEffectPlaying(second));
}

TEST_F(SdlMixerAudioEngineTest, MissingAndUndecodableFilesAreSkippedWithOneLogLineEach) {
    engine::SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.isOpen());
    // Drops whatever opening the device logged, so the counts below cover playback alone.
    m_log.lines.clear();

    // A sound that cannot play still uses up an id, so numbering goes on 1, 2, 3.
    EXPECT_EQ(audio.playEffect("garbage.wav"), 1u);
    EXPECT_EQ(audio.playEffect("garbage.wav", true), 2u);
    EXPECT_EQ(audio.playEffect("missing.wav"), 3u);
    audio.playBackgroundMusic("missing.wav", true);
    audio.playBackgroundMusic("garbage.wav", true);
    audio.stopEffect(2);
    EXPECT_FALSE(audio.isEffectPlaying(1));
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(m_log.countContaining("garbage.wav"), 1u);
    EXPECT_EQ(m_log.countContaining("missing.wav"), 1u);
    // Five failed plays leave two lines: a file is reported once, whether it was asked for as an
    // effect or as music.
    EXPECT_EQ(m_log.lines.size(), 2u);

    // A good file still plays afterwards, as music too.
    EXPECT_TRUE(audio.isEffectPlaying(audio.playEffect("beep.wav", true)));
    audio.playBackgroundMusic("beep.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseBackgroundMusic();
    // Paused music counts as not playing here, whereas Mix_PlayingMusic by itself still reports it
    // as playing.
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SdlMixerAudioEngineTest, StaysSilentButIssuesIdsWhenTheDeviceCannotOpen) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::SdlMixerAudioEngine audio;
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(m_log.lines.size(), 1u);
    // Ids are issued as usual without a device, so callers that store them need no special case.
    EXPECT_EQ(audio.playEffect("beep.wav", true), 1u);
    EXPECT_EQ(audio.playEffect("beep.wav"), 2u);
    audio.stopEffect(1);
    audio.playBackgroundMusic("beep.wav", true);
    audio.setEffectsVolume(10.0f);
    EXPECT_EQ(audio.effectsVolume(), 10.0f);
    EXPECT_FALSE(audio.isEffectPlaying(1));
    // Still just the line from the failed opening; the calls above add none.
    EXPECT_EQ(m_log.lines.size(), 1u);
}

// Opening the device says only our own log line when it fails: ALSA's own
// messages stay off standard error.
TEST_F(SdlMixerAudioEngineTest, AFailedOpenThroughAlsaPrintsNothingOnStandardError) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    const fs::path errors = m_dir / "stderr";
    // Empties the buffer first, so earlier text goes to the real standard error and not into the
    // file.
    std::fflush(stderr);
    const int savedStderr = dup(2);
    const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    // The ALSA library prints from C code, past the engine's log sink, so the descriptor itself is
    // redirected.
    dup2(file, 2);
    ::close(file);
    bool open = false;
    {
        // The inner scope destroys the engine while descriptor 2 still points at the file, so
        // messages printed on closing are caught too.
        engine::SdlMixerAudioEngine audio;
        open = audio.isOpen();
    }
    std::fflush(stderr);
    dup2(savedStderr, 2);
    ::close(savedStderr);
    std::ifstream in(errors);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    // A machine with a sound card opens it; one without says so in the log.
    if (!open) {
        EXPECT_EQ(m_log.countContaining("audio: "), 1u) << printed;
    }
}

} // namespace
