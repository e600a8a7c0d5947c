/*
 * Drives an audio engine that passes its calls on to two others, with recording engines in both
 * places so that the result of a call can be read back. The caller sees the ids of the first
 * engine, so a stop has to be translated into the second engine's own id. A null second engine is
 * covered too.
 */
#include "engine/audio/TeeAudioEngine.h"

#include "engine/audio/RecordingAudioEngine.h"

#include <gtest/gtest.h>

namespace {

using engine::RecordingAudioEngine;

TEST(TeeAudioEngine, ReturnsRecordingIdsAndStopsThePlayersMatchingEffect) {
    auto recording = std::make_shared<RecordingAudioEngine>();
    auto player = std::make_shared<RecordingAudioEngine>();
    // The player has issued ids before, so its ids differ from the recording's.
    for (int i = 0; i < 5; ++i)
        player->playEffect("warmup.wav");
    engine::TeeAudioEngine tee(recording, player);

    unsigned hum = tee.playEffect("hum.wav", true);
    unsigned pop = tee.playEffect("pop.wav");
    unsigned buzz = tee.playEffect("buzz.wav", true);
    EXPECT_EQ(hum, 1u);
    EXPECT_EQ(pop, 2u);
    // The warm-up used ids 1 to 5, so the player numbered these three 6, 7 and 8. The 7 is missing
    // because pop isn't looped.
    EXPECT_EQ(player->playingLoopedEffects(), (std::vector<unsigned>{6, 8}));

    tee.stopEffect(hum);
    // Zero, an id already stopped and an id not issued must leave buzz playing in both engines.
    tee.stopEffect(0);
    tee.stopEffect(hum);
    tee.stopEffect(42);
    EXPECT_EQ(recording->playingLoopedEffects(), (std::vector<unsigned>{buzz}));
    EXPECT_EQ(player->playingLoopedEffects(), (std::vector<unsigned>{8}));

    tee.setEffectsVolume(10.0f);
    tee.setBackgroundMusicVolume(10.0f);
    EXPECT_EQ(tee.effectsVolume(), 10.0f);
    EXPECT_EQ(player->effectsVolume(), 10.0f);
    EXPECT_EQ(player->backgroundMusicVolume(), 10.0f);

    tee.playBackgroundMusic("map.mp3", true);
    tee.pauseBackgroundMusic();
    EXPECT_EQ(recording->musicState(), engine::MusicState::Paused);
    EXPECT_EQ(player->musicState(), engine::MusicState::Paused);
}

TEST(TeeAudioEngine, NullPlayerStillIssuesIds) {
    auto recording = std::make_shared<RecordingAudioEngine>();
    engine::TeeAudioEngine tee(recording, nullptr);
    EXPECT_EQ(tee.playEffect("pop.wav", true), 1u);
    tee.stopEffect(1);
    tee.stopAllEffects();
    EXPECT_TRUE(recording->playingLoopedEffects().empty());
}

} // namespace
