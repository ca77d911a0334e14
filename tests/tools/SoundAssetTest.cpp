/*
 * Checks the game's sound effects as the generator renders them in memory and as the committed Ogg
 * files come out of the engine's decoder. One table of names, length bounds and loop flags drives
 * both checks, so a sound added to the bank needs a row here before the first test passes again.
 * The last test leaves the table aside and sends a tiny WAV through encode and decode, then
 * damages its bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "tools/sfx/lib/SoundBank.h"

namespace {

using assetgen::SoundBank;
using assetgen::WavFile;

// Relative, so the tests have to run with the repository root as the working directory.
const std::filesystem::path kSeDir = "assets/Audio/SE";

struct Expected {
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loop;
};

// The game's sound effect list with the lengths each sound is meant to have.
const Expected kSounds[] = {
    {"puyon1", 0.05, 0.5, false},
    {"cancel2", 0.05, 0.6, false},
    {"decision24", 0.8, 2.5, false},
    {"bubble_burst1", 0.1, 1.0, false},
    {"kira1", 0.3, 1.5, false},
    {"strike1", 0.2, 1.5, false},
    {"stupid6", 0.2, 1.5, false},
    {"decision26", 0.3, 1.5, false},
    {"cursor7", 0.03, 0.07, false},
    {"decision22", 0.1, 0.8, false},
    {"hero1", 0.8, 2.5, false},
    {"train_horn_c1", 1.0, 1.5, false},
    {"locomotive_whistle2", 1.2, 1.8, false},
    {"train_loop_01", 1.8, 2.2, true},
    {"train_loop_02", 1.8, 2.2, true},
    {"train_loop_03", 1.8, 2.2, true},
    {"train_loop_04", 1.8, 2.2, true},
    {"train_driving2", 6.0, 8.0, false},
};

// Level relative to 16-bit full scale: a sample of 23198 is about -3 dB. Zero gives minus
// infinity, so a silent clip fails the peak check instead of slipping through.
double Dbfs(int sample) { return 20.0 * std::log10(std::abs(sample) / 32768.0); }

TEST(SoundAssetTest, EveryEffectIsACleanMonoClipOfItsLength) {
    // Equal counts, together with a successful Find for each row below, leave no room for a sound
    // in the bank that the table lacks.
    ASSERT_EQ(SoundBank::All().size(), std::size(kSounds));
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        const auto* recipe = SoundBank::Find(e.name);
        ASSERT_NE(recipe, nullptr);
        EXPECT_EQ(recipe->loop, e.loop);
        const WavFile wav = SoundBank::Render(*recipe);
        // Rendering twice in one process catches a recipe that keeps random or other state between
        // calls.
        EXPECT_EQ(wav.Encode(), SoundBank::Render(*recipe).Encode()) << "two renders differ";
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sampleRate, 44100);
        EXPECT_EQ(wav.bitsPerSample, 16);
        const double seconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);

        int peak = 0;
        for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The tolerance allows peaks from roughly 21900 to 24570.
        EXPECT_NEAR(Dbfs(peak), -3.0, 0.5);

        // Both ends close to silence: no click when a clip starts, ends or wraps round.
        const int first = wav.samples.front();
        const int last = wav.samples.back();
        EXPECT_LT(std::abs(first), 650);
        EXPECT_LT(std::abs(last), 650);
        // In a loop the first sample follows the last, so their difference is the step heard at
        // the seam; 330 is about 1 % of full scale.
        if (e.loop) {
            EXPECT_LT(std::abs(last - first), 330);
        } else {
            // Twenty samples are about 0.45 ms. The second check counts back from the final
            // sample, so a fade missing at either end shows up.
            for (size_t i = 0; i < 20; ++i) {
                EXPECT_LT(std::abs(wav.samples[i]), 2000) << "sample " << i;
                EXPECT_LT(std::abs(wav.samples[wav.samples.size() - 1 - i]), 2000) << "sample -" << i;
            }
        }
    }
}

// The game ships the generator's sounds as Ogg Vorbis: each committed file must load
// through the game's own decoder as the clip the generator renders, sample for sample
// in length and close in every sample.
TEST(SoundAssetTest, CommittedOggFilesAreTheGeneratorsClips) {
    uintmax_t totalBytes = 0;
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        const std::filesystem::path path = kSeDir / (std::string(e.name) + ".ogg");
        ASSERT_TRUE(std::filesystem::exists(path)) << "rerun tools/generate_assets.sh";
        EXPECT_FALSE(std::filesystem::exists(kSeDir / (std::string(e.name) + ".wav"))) << "a WAV ships too";
        const auto clip = eng::AudioClip::LoadFile(path);
        ASSERT_NE(clip, nullptr);
        const WavFile fresh = SoundBank::Render(*SoundBank::Find(e.name));
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), fresh.sampleRate);
        // Fatal on purpose: the loop below reads the clip's data at the fresh render's indices.
        ASSERT_EQ(static_cast<size_t>(clip->samples()), fresh.samples.size());
        // Signal to coding noise: a stale file (another sound, or one shifted in time)
        // comes out near 0 dB.
        double signal = 0;
        double noise = 0;
        for (size_t i = 0; i < fresh.samples.size(); ++i) {
            const double want = fresh.samples[i];
            signal += want * want;
            noise += (clip->data()[i] - want) * (clip->data()[i] - want);
        }
        // 12 dB means the error holds less than about a sixteenth of the signal's energy. The
        // floor of 1.0 keeps an exact match from dividing by zero.
        EXPECT_GT(10.0 * std::log10(signal / std::max(noise, 1.0)), 12.0) << "rerun tools/generate_assets.sh";
        totalBytes += std::filesystem::file_size(path);
    }
    // The limit of 614400 bytes is for all the files together, not for each.
    EXPECT_LT(totalBytes, 600u * 1024u);
}

TEST(SoundAssetTest, WavDecodeRejectsWhatIsNotPcm) {
    WavFile wav;
    wav.samples = {0, 1000, -1000, 0};
    std::vector<uint8_t> bytes = wav.Encode();
    const auto back = WavFile::Decode(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->samples, wav.samples);

    std::vector<uint8_t> notPcm = bytes;
    // The tag follows the 12-byte RIFF header and the 8-byte chunk header; PCM has 1 here.
    notPcm[20] = 3;  // format tag: IEEE float
    EXPECT_FALSE(WavFile::Decode(notPcm).has_value());
    // Keeps a 44-byte header and one sample of four, so the data chunk promises more than is
    // there.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 46);
    EXPECT_FALSE(WavFile::Decode(cut).has_value());
    EXPECT_FALSE(WavFile::Decode({}).has_value());
}

}  // namespace
