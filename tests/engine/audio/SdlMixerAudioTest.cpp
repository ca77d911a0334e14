/*
 * Runs the SDL_mixer backend against the wall clock. Unlike the engine tests there are no frames
 * to step, so a test sleeps, calls Update and then asks whether a voice still sounds. Without a
 * usable SDL audio the tests are skipped, not failed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "engine/audio/SdlMixerAudio.h"

namespace {

// The real backend on SDL's dummy driver, which plays in real time without a device.
class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Open, because SDL picks its driver when audio is initialised.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string problem;
        audio = eng::SdlMixerAudio::Open(problem);
        if (!audio) GTEST_SKIP() << "no SDL audio: " << problem;
    }
    // Also runs after a skipped SetUp, where audio is null and the reset does nothing. Otherwise
    // the backend closes while its driver setting is still in place.
    void TearDown() override {
        audio.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    bool SoundsAfter(eng::AudioBackend::VoiceId voice, int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        audio->Update();
        return audio->IsSounding(voice);
    }
    std::unique_ptr<eng::SdlMixerAudio> audio;
};

TEST_F(SdlMixerAudioTest, OneShotEndsLoopGoesOnStopEnds) {
    auto clip =
        eng::AudioClip::FromSamples("tone", 22050, 1, std::vector<int16_t>(22050 / 10, 1000));  // 0.1 s
    const auto once = audio->Start(clip, 0.0, false, 1.0f, 1.0f);
    // Starts 0.05 s into the clip, so its first pass is only half as long as the later ones.
    const auto looping = audio->Start(clip, 0.05, true, 1.0f, 0.5f);
    const auto fast = audio->Start(clip, 0.0, false, 2.0f, 1.0f);
    EXPECT_TRUE(audio->IsSounding(once));
    EXPECT_TRUE(audio->IsSounding(looping));
    // Four times the clip's length, to leave room for a slow machine. The voice at pitch 2 needs
    // only 0.05 s and must be gone too.
    EXPECT_FALSE(SoundsAfter(once, 400));
    EXPECT_FALSE(audio->IsSounding(fast));
    EXPECT_TRUE(audio->IsSounding(looping));
    EXPECT_TRUE(SoundsAfter(looping, 200));  // restarted whole after its partial first pass
    audio->Stop(looping);
    EXPECT_FALSE(audio->IsSounding(looping));
}

TEST_F(SdlMixerAudioTest, MoreVoicesThanChannelsGetMoreChannels) {
    auto clip = eng::AudioClip::FromSamples("long", 8000, 1, std::vector<int16_t>(8000, 0));
    std::vector<eng::AudioBackend::VoiceId> voices;
    // 40 is well above the 8 channels SDL_mixer has by default. The voices loop so that none can
    // end before it is checked.
    for (int i = 0; i < 40; ++i) voices.push_back(audio->Start(clip, 0.0, true, 1.0f, 0.1f));
    for (auto v : voices) EXPECT_TRUE(audio->IsSounding(v));
    for (auto v : voices) audio->Stop(v);
}

}  // namespace
