/*
 * Gives an audio test its own asset folder and fills it with small files. While a TempAssets
 * lives, the global asset root points to its folder, so only one should be in use at a time.
 * WriteWav makes samples, WavBytes wraps them in a header, and WriteRaw puts the bytes on disk.
 */
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/AssetPaths.h"

namespace audio_test {

// A fresh asset root under /tmp for one test; the previous root comes back after.
class TempAssets {
public:
    TempAssets() : previous_(eng::AssetPaths::AssetRoot()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "railsketch-audio-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so the pattern must be a string of its own.
        // On failure root_ stays empty, which the destructor reads as nothing to delete.
        if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
        eng::AssetPaths::SetAssetRoot(root_);
    }
    ~TempAssets() {
        eng::AssetPaths::SetAssetRoot(previous_);
        std::error_code ec;
        // The overload with an error code does not throw for file system errors, which matters
        // inside a destructor.
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the same folder and reset the root a second time.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // A mono 16-bit PCM file of `seconds` of a quiet square wave.
    std::filesystem::path WriteWav(const std::string& relative, double seconds, int rate = 8000) const {
        // Adding 0.5 rounds to the nearest sample, so a product just under a whole number does not
        // lose one.
        const auto frames = static_cast<uint32_t>(seconds * rate + 0.5);
        std::vector<int16_t> samples(frames);
        // The sign changes every 20 samples: at 8000 a second that is a 200 Hz tone.
        for (uint32_t i = 0; i < frames; ++i) samples[i] = (i / 20) % 2 ? 3000 : -3000;
        return WriteRaw(relative, WavBytes(samples, rate));
    }

    std::filesystem::path WriteRaw(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    static std::string WavBytes(const std::vector<int16_t>& samples, int rate) {
        std::string out;
        // Writes byte by byte, lowest first, as WAV requires, whatever the byte order of the
        // machine.
        auto u32 = [&out](uint32_t v) {
            for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        auto u16 = [&out](uint16_t v) {
            out += static_cast<char>(v & 0xff);
            out += static_cast<char>(v >> 8);
        };
        const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
        out += "RIFF";
        // Size of all that follows this field: 36 more header bytes plus the data. 2000 samples
        // give 4036.
        u32(36 + dataBytes);
        out += "WAVEfmt ";
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(static_cast<uint32_t>(rate));
        // Bytes per second: two for each mono sample.
        u32(static_cast<uint32_t>(rate * 2));
        u16(2);
        u16(16);
        out += "data";
        u32(dataBytes);
        // The cast keeps the bit pattern: -3000 becomes 0xF448 and is written as 48 F4.
        for (int16_t s : samples) u16(static_cast<uint16_t>(s));
        return out;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

}  // namespace audio_test
