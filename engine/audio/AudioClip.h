#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Decoded sound: 16-bit samples, interleaved by channel, at the file's own rate.
// Clips are shared (std::shared_ptr) and never change after loading.
class AudioClip {
public:
    // From a .wav (any PCM or float format SDL reads) or .ogg (Vorbis) file; the
    // clip's name is the file name without its extension. Logs and gives null when
    // the file cannot be decoded.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
    // From samples made in code (tests, generated sounds). Null when the rate or
    // channel count is not positive or the samples do not fill whole frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames per channel.
    int64_t samples() const { return static_cast<int64_t>(data_.size()) / channels_; }
    // Seconds.
    double length() const { return static_cast<double>(samples()) / frequency_; }
    const std::vector<int16_t>& data() const { return data_; }
    // Unique per loaded clip, for caches that must not mix clips up.
    uint64_t id() const { return id_; }

    AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> data);

private:
    std::string name_;
    int frequency_;
    int channels_;
    std::vector<int16_t> data_;
    uint64_t id_;
};

}  // namespace eng
