#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace assetgen {

// A 16-bit PCM clip as the game's sound effects are stored.
struct WavFile {
    int channels = 1;
    int sampleRate = 44100;
    int bitsPerSample = 16;
    std::vector<int16_t> samples;

    std::vector<uint8_t> Encode() const;
    // Reads a RIFF/WAVE file with a PCM "fmt " chunk; none when the bytes are not one.
    static std::optional<WavFile> Decode(const std::vector<uint8_t>& bytes);
};

}  // namespace assetgen
