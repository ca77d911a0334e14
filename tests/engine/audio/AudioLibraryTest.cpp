/*
 * Checks folder loading against real files in a temporary asset root: which files become clips, in
 * what order, and which problems are logged. Echo to stderr is off while errors are expected, and
 * a LogCapture still records them for the checks.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestFiles.h"

namespace {

TEST(AudioLibraryTest, LoadsEveryClipOfAFolderInNameOrder) {
    audio_test::TempAssets assets;
    // Written before "cancel2", so name order differs from the order of creation.
    assets.WriteWav("Audio/SE/kira1.wav", 0.25);
    assets.WriteWav("Audio/SE/cancel2.wav", 0.5, 22050);
    assets.WriteRaw("Audio/SE/readme.txt", "not a sound");
    assets.WriteRaw("Audio/SE/broken.wav", "RIFF....WAVEjunk");
    eng::Log::SetEchoToStderr(false);
    eng::LogCapture log;

    const auto clips = eng::AudioLibrary::LoadAll("Audio/SE");
    // An assertion, as the lines below index both clips.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->name(), "cancel2");
    EXPECT_EQ(clips[0]->frequency(), 22050);
    EXPECT_NEAR(clips[0]->length(), 0.5, 1e-4);
    EXPECT_EQ(clips[1]->name(), "kira1");
    // 0.25 s at the writer's default rate of 8000 makes 2000 samples.
    EXPECT_EQ(clips[1]->samples(), 2000);
    EXPECT_DOUBLE_EQ(clips[1]->length(), 0.25);
    // A damaged sound file is reported and left out; it does not stop the others from loading.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "broken.wav"));
    eng::Log::SetEchoToStderr(true);
}

TEST(AudioLibraryTest, MissingFolderIsEmptyAndOnlyAnErrorWhenRequired) {
    audio_test::TempAssets assets;
    eng::Log::SetEchoToStderr(false);
    eng::LogCapture log;
    // The second argument says whether the folder is required. It is by default, as the next call
    // shows.
    EXPECT_TRUE(eng::AudioLibrary::LoadAll("Audio/BGM", false).empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    EXPECT_TRUE(eng::AudioLibrary::LoadAll("Audio/BGM").empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(eng::AudioLibrary::LoadAll("../Audio", false).empty());  // a bad path is never quiet
    // The counts add up over the test: one error from the required folder and one from the bad
    // path.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
    eng::Log::SetEchoToStderr(true);
}

}  // namespace
