/*
 * Decodes WAV files through SDL and Ogg Vorbis files through stb_vorbis into interleaved 16-bit
 * samples. LoadFile picks the decoder by extension, and both decoders finish in FromSamples, which
 * checks the layout before a clip is built. Each decoder copies the library's buffer into a vector
 * and frees it, so a clip owns its samples. Failures are logged and come back as null.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace eng {

namespace {

uint64_t NextClipId() {
    static uint64_t next = 1;
    return next++;
}

std::string LowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // cast.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string name) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &buffer, &length)) {
        Log::Error("AudioClip: cannot read " + file.string() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Source and target differ only in sample format; channels and rate pass through, so nothing
    // is resampled.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq) <
        0) {
        Log::Error("AudioClip: unsupported sample format in " + file.string() + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input. The floor of 1 leaves room for the raw bytes.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("AudioClip: cannot convert " + file.string() + ": " + SDL_GetError());
        return nullptr;
    }
    // len_cvt holds a size only after a conversion. For example, 4000 bytes of stereo float become
    // 2000 bytes of 16-bit; at 4 bytes a frame that is 500 frames, or 1000 samples. The integer
    // division drops a trailing partial frame, so FromSamples gets whole ones.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    const size_t frameBytes = sizeof(int16_t) * wav.channels;
    std::vector<int16_t> samples((bytes / frameBytes) * wav.channels);
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    return AudioClip::FromSamples(std::move(name), wav.freq, wav.channels, std::move(samples));
}

std::shared_ptr<AudioClip> LoadOgg(const std::filesystem::path& file, std::string name) {
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    // The count is per channel, so stereo output holds twice as many shorts. The array is malloc'd
    // by stb_vorbis and must be freed here.
    const int frames = stb_vorbis_decode_filename(file.string().c_str(), &channels, &rate, &output);
    if (frames < 0 || !output || channels <= 0) {
        std::free(output);
        Log::Error("AudioClip: cannot decode the Ogg Vorbis file " + file.string());
        return nullptr;
    }
    std::vector<int16_t> samples(output,
                                 output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(output);
    return AudioClip::FromSamples(std::move(name), rate, channels, std::move(samples));
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> data)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      data_(std::move(data)),
      id_(NextClipId()) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<int16_t> samples) {
    // An empty vector passes and gives a clip of length zero.
    if (frequency <= 0 || channels <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("AudioClip: " + name + " has no valid rate, channel count or whole frames");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    const std::string ext = LowerExtension(file);
    std::string name = file.stem().string();
    if (ext == ".wav") return LoadWav(file, std::move(name));
    if (ext == ".ogg") return LoadOgg(file, std::move(name));
    Log::Error("AudioClip: " + file.string() + " is neither .wav nor .ogg");
    return nullptr;
}

}  // namespace eng
