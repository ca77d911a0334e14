/*
 * Plays generated WAV clips through the sound manager and follows what happens to its pools of
 * effect and music sources, both right after a call and over stepped frames. A source counts as
 * free when it has no clip, so the tests tell who holds a source by its clip name. The clips and
 * the stored sound state have to be in place before the manager is created, because it takes up
 * the state as it starts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src/media/AudioManager.h"
#include "src/media/SoundButton.h"
#include "tests/media/MediaFixture.h"

namespace {

using SE = AudioManager::SEList;

class AudioManagerTest : public media_test::MediaTest {
protected:
    // Every effect but decision22 gets a clip: 0.2 s, the running sounds longer.
    void WriteClips() {
        for (int i = 0; i < AudioManager::SEListCount; ++i) {
            const std::string name = AudioManager::SEListName(static_cast<SE>(i));
            if (name == "decision22") continue;
            // Eight seconds outlast the five-second fade-out, so it is the fade and not the clip's
            // end that frees the source.
            const double seconds = name == "train_driving2"         ? 8.0
                                   : name.starts_with("train_loop") ? 1.0
                                                                    : 0.2;
            assets->WriteWav("Audio/SE/" + name + ".wav", seconds);
        }
        assets->WriteWav("Audio/BGM/0.wav", 2.0);
    }
    AudioManager* CreateManager() {
        WriteClips();
        auto* object = eng::GameObject::Create("AudioManager");
        return object->AddComponent<AudioManager>();
    }
    static std::string ClipOf(const eng::Ref<eng::AudioSource>& source) {
        return source->clip() ? source->clip()->name() : "";
    }
};

// Five sources serve the effects, and a sixth effect replaces the last one while the first four
// play on. The 4 at the end matches the index of the source taken over, not the five in use.
TEST_F(AudioManagerTest, SixthEffectInOneFrameTakesOverTheFifthsSource) {
    AudioManager* audio = CreateManager();
    const SE effects[] = {SE::puyon1, SE::cancel2, SE::kira1, SE::strike1, SE::stupid6, SE::hero1};
    for (SE e : effects) audio->SetSe(e);
    const auto& pool = audio->getSeAudioSources();
    ASSERT_EQ(pool.size(), 5u);
    EXPECT_EQ(ClipOf(pool[0]), "puyon1");
    EXPECT_EQ(ClipOf(pool[3]), "strike1");
    EXPECT_EQ(ClipOf(pool[4]), "hero1");
    EXPECT_TRUE(pool[4]->isPlaying());
    EXPECT_EQ(audio->getPlayAudioSourceNum(), 4);
}

TEST_F(AudioManagerTest, OneShotIsFreedAtAPhysicsStepAfterItEndsALoopIsNot) {
    AudioManager* audio = CreateManager();
    audio->SetSe(SE::puyon1);                                     // 0.2 s, once
    audio->SetSe(SE::train_loop_01, 1.0f, 1, false, 0.0f, true);  // loops
    const auto& pool = audio->getSeAudioSources();
    std::optional<int> endedAt;
    std::optional<int> freedAt;
    for (int frame = 1; frame <= 30 && !freedAt; ++frame) {
        Step();
        if (!endedAt && !pool[0]->isPlaying()) endedAt = frame;
        if (ClipOf(pool[0]).empty()) freedAt = frame;
        if (!endedAt) {
            ASSERT_EQ(ClipOf(pool[0]), "puyon1") << "freed while still playing, frame " << frame;
        }
    }
    ASSERT_TRUE(endedAt && freedAt);
    EXPECT_EQ(*endedAt, 12);  // 0.2 s of 1/60 s frames
    // The watcher looks once per physics step, then sleeps a frame: at most two frames late.
    EXPECT_LE(*freedAt - *endedAt, 2);

    // 120 frames are 2 s, two full runs of the 1 s clip, so a loop wrongly taken for ended would
    // be freed by now. StopSelectSe then frees the source at once, with no step in between.
    Step(120);
    EXPECT_EQ(ClipOf(pool[1]), "train_loop_01");
    EXPECT_TRUE(pool[1]->isPlaying());
    audio->StopSelectSe(SE::train_loop_01);
    EXPECT_EQ(ClipOf(pool[1]), "");
    EXPECT_FALSE(pool[1]->isPlaying());
}

TEST_F(AudioManagerTest, SoundOffPlaysNothingAndStoresFalse) {
    AudioManager* audio = CreateManager();
    audio->SetSe(SE::train_loop_02, 1.0f, 1, false, 0.0f, true);
    audio->SwitchVolume();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "マスター音声がOFFになりました"));
    EXPECT_EQ(eng::PlayerPrefs::GetString("Sound_State_Data"), "false");
    EXPECT_FALSE(store->HasUnsavedChanges());
    const auto& pool = audio->getSeAudioSources();
    EXPECT_EQ(ClipOf(pool[0]), "");  // the running sound was stopped

    audio->SetSe(SE::puyon1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "SEがOFFになっています。"));
    EXPECT_EQ(ClipOf(pool[0]), "puyon1");
    EXPECT_FALSE(pool[0]->isPlaying());
    // With sound off the clip is still given to the source but not played, so it is freed like one
    // that has ended. A frame may contain no physics step, hence the wait until the count moves.
    const uint64_t steps = engine->time().fixedStepCount;
    while (engine->time().fixedStepCount == steps) Step();
    EXPECT_EQ(ClipOf(pool[0]), "");

    audio->SwitchVolume();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "マスター音声がONになりました"));
    EXPECT_EQ(eng::PlayerPrefs::GetString("Sound_State_Data"), "true");
    EXPECT_FALSE(pool[0]->mute());
}

struct StoredState {
    std::optional<std::string> stored;
    bool soundState;
    bool muted;
};

class StoredSoundStateTest : public AudioManagerTest, public ::testing::WithParamInterface<StoredState> {};

// Only "true" and "false" mean something; any other text leaves the button off and
// nothing muted, and the first press then turns sound on.
TEST_P(StoredSoundStateTest, StateAtStartAndTheFirstPress) {
    const StoredState& c = GetParam();
    if (c.stored) eng::PlayerPrefs::SetString("Sound_State_Data", *c.stored);
    AudioManager* audio = CreateManager();
    EXPECT_EQ(audio->getSoundState_(), c.soundState);
    // The three volume switches start out true in each case; a stored "false" shows only in the
    // sound state and in the mute flag of the sources.
    EXPECT_TRUE(audio->getMasterVolume() && audio->getSeVolume() && audio->getBgmVolume());
    for (const auto& s : audio->getSeAudioSources()) EXPECT_EQ(s->mute(), c.muted);
    for (const auto& s : audio->getBgmAudioSources()) EXPECT_EQ(s->mute(), c.muted);

    auto* on = eng::GameObject::Create("On");
    auto* off = eng::GameObject::Create("Off");
    auto* buttonObject = eng::GameObject::Create("SoundButton");
    // The object stays inactive until both icon references are set, because activating it runs the
    // button's start-up code, which shows the right icon straight away.
    buttonObject->SetActive(false);
    auto* button = buttonObject->AddComponent<SoundButton>();
    button->_OnButtonObj = on;
    button->_OffButtonObj = off;
    buttonObject->SetActive(true);
    EXPECT_EQ(on->activeSelf(), c.soundState);
    EXPECT_EQ(off->activeSelf(), !c.soundState);

    // Muted at start, effects still "play", silently.
    audio->SetSe(SE::puyon1);
    EXPECT_TRUE(audio->getSeAudioSources()[0]->isPlaying());

    // A press makes both calls. SwitchVolume flips and stores the state, and OnButtonSound brings
    // the icons into line; if both flipped it, the state would end where it began.
    audio->SwitchVolume();
    button->OnButtonSound();
    const bool nowOn = !c.soundState;
    EXPECT_EQ(eng::PlayerPrefs::GetString("Sound_State_Data"), nowOn ? "true" : "false");
    EXPECT_EQ(on->activeSelf(), nowOn);
    EXPECT_EQ(off->activeSelf(), !nowOn);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredSoundStateTest,
                         ::testing::Values(StoredState{std::nullopt, true, false},
                                           StoredState{"true", true, false},
                                           StoredState{"false", false, true},
                                           StoredState{"maybe", false, false}));

TEST_F(AudioManagerTest, FadeInToHalfOverOneSecondStopsAtHalf) {
    AudioManager* audio = CreateManager();
    Step();  // a frame in progress, so the fade's first raise has a frame time
    audio->SetSe(SE::train_loop_03, 0.5f, true, 1.0f, 1, true);
    eng::AudioSource* source = audio->getSeAudioSources()[0].Get();
    EXPECT_TRUE(source->isPlaying());
    // The one second is the time to full volume, so each frame adds 1/60: 15 raises give 0.25 and
    // 30 give 0.5, where the climb stops although more frames follow.
    Step(14);  // the fade's first raise ran at once: 15 sixtieths so far
    EXPECT_NEAR(source->volume(), 0.25f, 1e-4);
    Step(15);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-4);
    Step(60);
    EXPECT_EQ(source->volume(), 0.5f);
}

TEST_F(AudioManagerTest, FadeOutByNameOverFiveGameSecondsThenFrees) {
    AudioManager* audio = CreateManager();
    Step();
    audio->SetSe(SE::train_driving2);
    eng::AudioSource* source = audio->getSeAudioSources()[0].Get();
    audio->FadeOutSelectSe(SE::train_driving2, 5.0f);
    // Each frame takes off 1/300, and the first drop ran at once, so 149 steps make 150 drops and
    // leave 0.5. The tolerance is finer than one drop, so a fade that moved during the pause would
    // fail. The later 149 steps make 299 drops, just short of silence.
    Step(149);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-3);

    eng::Time::SetTimeScale(0.0f);  // a paused game holds the fade
    Step(30);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-3);
    eng::Time::SetTimeScale(1.0f);

    Step(149);
    EXPECT_GT(source->volume(), 0.0f);
    EXPECT_EQ(ClipOf(audio->getSeAudioSources()[0]), "train_driving2");
    Step(3);
    EXPECT_EQ(source->volume(), 0.0f);
    EXPECT_EQ(ClipOf(audio->getSeAudioSources()[0]), "");
}

// None of the four refused calls may leave a clip behind: a missing file, here decision22 or music
// 7, takes no source, and stopping or fading an effect that is not playing only warns.
TEST_F(AudioManagerTest, UnknownAndSilentNamesWarn) {
    AudioManager* audio = CreateManager();
    audio->SetSe(SE::decision22);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "SEフォルダに「decision22」が見つかりません。"));
    audio->SetBgm(static_cast<AudioManager::BGMList>(7));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "BGMフォルダに「7」が見つかりません。"));
    audio->StopSelectSe(SE::kira1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "kira1は現在再生されていません。"));
    audio->FadeOutSelectSe(SE::strike1, 1.0f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "strike1は現在再生されていません。"));
    for (const auto& s : audio->getSeAudioSources()) EXPECT_EQ(ClipOf(s), "");
}

// Three looping tracks fill the music pool, and a fourth is refused with a warning, where an
// effect would replace the last one. Unmuting starts the track again from 0 instead of going on
// from 0.5 s.
TEST_F(AudioManagerTest, MusicPoolIsNeverTakenOverAndUnmutingRestartsIt) {
    AudioManager* audio = CreateManager();
    const auto music = static_cast<AudioManager::BGMList>(0);
    for (int i = 0; i < 3; ++i) audio->SetBgm(music, 1.0f, 1, true);
    audio->SetBgm(music);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "空いているAudioSourceがありません。"));

    Step(30);
    eng::AudioSource* first = audio->getBgmAudioSources()[0].Get();
    EXPECT_NEAR(first->time(), 0.5f, 0.02f);
    audio->MuteSwitch("BGM", true);
    EXPECT_TRUE(first->mute());
    audio->MuteSwitch("BGM", false);
    EXPECT_FALSE(first->mute());
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->time(), 0.0f);
}

// The copy has a name of its own so that the search can show that its whole object is gone after
// one frame, not just the component.
TEST_F(AudioManagerTest, ASecondManagerGivesWayToTheFirst) {
    AudioManager* first = CreateManager();
    auto* copy = eng::GameObject::Create("AudioManager (copy)");
    copy->AddComponent<AudioManager>();
    Step();
    EXPECT_EQ(AudioManager::Instance(), first);
    EXPECT_EQ(eng::GameObject::Find("AudioManager (copy)"), nullptr);
    engine->LoadSceneImmediate("TestScene");
    EXPECT_EQ(AudioManager::Instance(), first);  // it survives scene loads
}

}  // namespace
