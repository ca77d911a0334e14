/*
 * Checks audio sources, mixer gain and the fallback when no device opens. The source tests run in
 * the engine fixture, where each Step moves playback on by 1/60 s of unscaled time, so lengths can
 * be counted in frames instead of waited for. Some changes, such as mute, reach a voice
 * immediately, while a new mixer level needs a Step first. The mixer test needs no engine, and the
 * device test builds its own.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <tuple>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudio.h"
#include "tests/support/EngineFixture.h"

namespace {

using test::EngineTest;

// 1000 samples a second keeps lengths exact: 500 samples are 0.5 s.
std::shared_ptr<eng::AudioClip> Clip(double seconds, const std::string& name = "clip") {
    return eng::AudioClip::FromSamples(name, 1000, 1,
                                       std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0));
}

eng::AudioSource* NewSource(const std::shared_ptr<eng::AudioClip>& clip) {
    auto* source = eng::GameObject::Create("speaker")->AddComponent<eng::AudioSource>();
    source->SetClip(clip);
    return source;
}

class PlaybackLengthTest : public EngineTest,
                           public ::testing::WithParamInterface<std::tuple<float, float, int>> {};

// A 0.5 s clip sounds for 30 frames of 1/60 s at pitch 1 (15 at pitch 2, 60 at 0.5),
// whatever the game's time scale: sound runs on unscaled time.
TEST_P(PlaybackLengthTest, IsPlayingEndsAfterClipLengthOverPitch) {
    const auto [pitch, timeScale, expectedFrames] = GetParam();
    eng::Time::SetTimeScale(timeScale);
    // Lets a frame pass under the new time scale before the sound starts.
    Step();
    eng::AudioSource* source = NewSource(Clip(0.5));
    source->SetPitch(pitch);
    source->Play();
    int frames = 0;
    // The limit turns a sound that does not end into a failed count instead of a hang.
    while (source->isPlaying() && frames < 1000) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_EQ(source->clip()->name(), "clip");  // the clip stays assigned after the end
}

INSTANTIATE_TEST_SUITE_P(PitchAndScale, PlaybackLengthTest,
                         ::testing::Values(std::make_tuple(1.0f, 1.0f, 30), std::make_tuple(2.0f, 1.0f, 15),
                                           std::make_tuple(0.5f, 1.0f, 60), std::make_tuple(1.0f, 5.0f, 30),
                                           std::make_tuple(1.0f, 0.0f, 30)));

TEST_F(EngineTest, LoopPauseAndStop) {
    eng::AudioSource* source = NewSource(Clip(0.2));
    source->SetLoop(true);
    source->Play();
    Step(63);  // 1.05 s: five times round the clip and a quarter
    EXPECT_TRUE(source->isPlaying());
    // 63 frames are 1.05 s; five passes of 0.2 s leave 0.05 s.
    EXPECT_NEAR(source->time(), 0.05f, 0.01f);

    Step(3);
    source->Pause();
    const float pausedAt = source->time();
    // Three more frames add 0.05 s.
    EXPECT_NEAR(pausedAt, 0.1f, 0.01f);
    EXPECT_FALSE(source->isPlaying());
    Step(30);
    // Pause keeps the position however many frames go by, whereas Stop below goes back to 0.
    EXPECT_FLOAT_EQ(source->time(), pausedAt);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(EngineTest, TimeSetWhileStoppedIsWhereThePlayStarts) {
    eng::AudioSource* source = NewSource(Clip(0.5));
    source->SetTime(0.4f);
    source->Play();
    // Three and then seven frames in all lie on either side of the sixth, where the remaining 0.1
    // s ends.
    Step(3);
    EXPECT_TRUE(source->isPlaying());
    Step(4);  // 0.1 s left at the start: gone after 6 frames
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(EngineTest, ChangingTheClipOrDisablingStopsTheSound) {
    eng::AudioSource* source = NewSource(Clip(1.0));
    source->Play();
    // A new clip ends the running sound and does not start by itself, hence the second Play below.
    source->SetClip(Clip(1.0, "other"));
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Play on an inactive object is refused with a warning, and the request is not kept for later.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Can not play a disabled audio source"));

    source->gameObject()->SetActive(true);  // play on awake: on by default
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioMixerTest, DecibelsAndGroups) {
    auto mixer = eng::AudioMixer::Create("Main");
    auto effects = mixer->AddGroup("SE", nullptr, "SEVolume");
    EXPECT_FLOAT_EQ(effects->Gain(), 1.0f);

    EXPECT_TRUE(mixer->SetFloat("Master", -6.0206f));
    // Gain is 10^(dB/20), so -6.0206 dB halves it. The group has no level of its own yet and
    // simply follows the master.
    EXPECT_NEAR(effects->Gain(), 0.5f, 1e-4);
    EXPECT_TRUE(mixer->SetFloat("SEVolume", -6.0206f));
    // Levels multiply down the tree: 0.5 for the group times 0.5 for the master.
    EXPECT_NEAR(effects->Gain(), 0.25f, 1e-4);
    // A group's level leaves its parent alone.
    EXPECT_NEAR(mixer->master()->Gain(), 0.5f, 1e-4);

    EXPECT_TRUE(mixer->SetFloat("SEVolume", -200.0f));
    float db = 0;
    EXPECT_TRUE(mixer->GetFloat("SEVolume", db));
    // Levels are limited at -80 dB, and the limited value is the one read back.
    EXPECT_EQ(db, -80.0f);
    // The floor means true silence: the formula alone would still give 0.0001 at -80 dB.
    EXPECT_EQ(effects->Gain(), 0.0f);

    eng::LogCapture log;
    // An unknown parameter is refused with a warning that names it, and creates nothing that
    // GetFloat could find.
    EXPECT_FALSE(mixer->SetFloat("ADSControlVolume", -80.0f));
    EXPECT_FALSE(mixer->GetFloat("ADSControlVolume", db));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "ADSControlVolume"));
}

TEST_F(EngineTest, HeardGainIsVolumeTimesMuteTimesMixer) {
    // Valid only while the fixture's engine uses the headless backend; the static cast does not
    // check this.
    auto& backend = static_cast<eng::HeadlessAudio&>(engine->GetSystem<eng::AudioSystem>().backend());
    auto mixer = eng::AudioMixer::Create("Main");
    eng::AudioSource* source = NewSource(Clip(5.0));
    source->SetOutputAudioMixerGroup(mixer->master());
    source->SetVolume(0.5f);
    source->Play();
    // This engine's backend has handed out one voice so far: id 1.
    auto gainNow = [&] { return backend.GainOf(1); };
    EXPECT_FLOAT_EQ(gainNow(), 0.5f);
    mixer->SetFloat("Master", -6.0206f);
    Step();  // mixer changes reach the voices at the end of the frame
    EXPECT_NEAR(gainNow(), 0.25f, 1e-4);
    source->SetMute(true);
    // Read without a Step in between: mute, unlike the mixer level, reaches the voice immediately.
    EXPECT_EQ(gainNow(), 0.0f);
    EXPECT_TRUE(source->isPlaying());  // muted sound still runs
}

TEST(AudioSystemTest, NoSoundDeviceFallsBackToSilenceWithOneWarning) {
    const char* previous = getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may overwrite or move the text getenv points to.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::Log::SetEchoToStderr(false);
    {
        // Made before the engine, as the warning comes while the engine is being set up. The block
        // ends both before the variable is put back.
        eng::LogCapture log;
        eng::EngineOptions options;
        options.headless = false;
        eng::Engine engine(options);
        eng::AudioBackend& backend = engine.GetSystem<eng::AudioSystem>().backend();
        EXPECT_EQ(backend.Name(), "headless");
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no sound device"));
    }
    eng::Log::SetEchoToStderr(true);
    // Tells a variable that was not set from one set to an empty text, and restores either case as
    // it was.
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
