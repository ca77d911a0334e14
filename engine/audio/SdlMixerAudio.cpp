/*
 * Plays voices on mixer channels from clip data converted to the device's format. Start fetches
 * the converted data and Launch puts it on a channel; changes of loop or pitch go through
 * Relaunch, which halts the channel and launches again at the same point. channelOwner_ records
 * which voice last took a channel, so a voice must check that it is still the owner before
 * touching it. Positions are kept in clip seconds and estimated from elapsed ticks, while byte
 * offsets refer to the converted data, which is shorter or longer by the pitch. Update has to run
 * regularly for loops that began part way in.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr int kFirstChannels = 16;
constexpr int kOutputRate = 48000;
constexpr int kChunkFrames = 1024;
}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        problem = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with another rate or channel count than requested, and conversion
    // must target the real ones.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        problem = Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(frequency, format, channels));
}

SdlMixerAudio::SdlMixerAudio(int frequency, Uint16 format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {
    channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
}

SdlMixerAudio::~SdlMixerAudio() {
    // Channels still point into cache_, so they are halted while those bytes exist; members are
    // destroyed after this body.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// For 16-bit stereo this is 16 / 8 x 2 = 4 bytes.
int SdlMixerAudio::BytesPerFrame() const { return SDL_AUDIO_BITSIZE(format_) / 8 * channels_; }

const SdlMixerAudio::Converted* SdlMixerAudio::Convert(const AudioClip& clip, float pitch) {
    // Pitch is rounded to thousandths, so 1.0 and 1.0004 share one cached conversion.
    const int pitchKey = static_cast<int>(std::lround(pitch * 1000.0f));
    const auto key = std::make_pair(clip.id(), pitchKey);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();

    // Playing a clip faster is reading it as if it had been recorded at a higher rate.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(clip.frequency() * (pitchKey / 1000.0))));
    // At pitch 1.5 a 44100 Hz clip is declared as 66150 Hz, so one second of it becomes 32000
    // frames on a 48000 Hz device, two thirds of a second.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), sourceRate, format_,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        Log::Error("Audio: cannot convert " + clip.name() + ": " + SDL_GetError());
        return nullptr;
    }
    const size_t sourceBytes = clip.data().size() * sizeof(int16_t);
    auto converted = std::make_unique<Converted>();
    // SDL converts in place and may need len_mult times the source size while working; len_cvt
    // later gives the size really used.
    converted->bytes.resize(sourceBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    if (sourceBytes > 0) std::memcpy(converted->bytes.data(), clip.data().data(), sourceBytes);
    if (cvt.needed) {
        cvt.buf = converted->bytes.data();
        cvt.len = static_cast<int>(sourceBytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Error("Audio: cannot convert " + clip.name() + ": " + SDL_GetError());
            return nullptr;
        }
        converted->bytes.resize(static_cast<size_t>(cvt.len_cvt));
    } else {
        converted->bytes.resize(sourceBytes);
    }
    const Converted* raw = converted.get();
    // Entries are not removed while the backend lives, and each is a separate allocation, so
    // voices can keep plain pointers to them.
    cache_.emplace(key, std::move(converted));
    return raw;
}

int SdlMixerAudio::FreeChannel() {
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch) {
        // Mix_Playing also counts a paused channel as playing, so a paused voice keeps its place.
        if (Mix_Playing(static_cast<int>(ch)) == 0) return static_cast<int>(ch);
    }
    const int before = static_cast<int>(channelOwner_.size());
    // With 16 channels busy this asks for 32 and returns channel 16, the first new one; without
    // growth the result is -1.
    const int now = Mix_AllocateChannels(before * 2);
    channelOwner_.resize(static_cast<size_t>(now), 0);
    return now > before ? before : -1;
}

bool SdlMixerAudio::Launch(VoiceId id, Voice& v, double offsetSeconds) {
    const int frameBytes = BytesPerFrame();
    const size_t total = v.data->bytes.size();
    // Clip seconds become device frames: 3 s at pitch 1.5 and 48000 Hz is frame 96000, or byte
    // 384000 in 16-bit stereo. Dropping the fraction keeps the offset on a frame boundary.
    const double framesIn = std::max(0.0, offsetSeconds) / v.pitch * frequency_;
    const size_t offsetBytes =
        std::min(total, static_cast<size_t>(framesIn) * static_cast<size_t>(frameBytes));
    // Covers an empty clip as well as a start at or past the end.
    if (offsetBytes >= total) return false;

    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("Audio: no mixer channel is free");
        return false;
    }
    // A voice that ended on this channel loses it here; its source stops it later.
    v.chunk.allocated = 0;
    // The chunk is a view into the shared cached bytes, and allocated = 0 tells the mixer that it
    // does not own them.
    v.chunk.abuf = const_cast<Uint8*>(v.data->bytes.data()) + offsetBytes;
    v.chunk.alen = static_cast<Uint32>(total - offsetBytes);
    v.chunk.volume = MIX_MAX_VOLUME;
    // The mixer repeats a whole chunk, and this one would repeat only the tail. A 10 s loop
    // started at 4 s therefore plays 6 s once, and Update then starts the full clip.
    v.restartWhole = v.loop && offsetBytes > 0;
    // A group gain can exceed 1, but channel volume stops at MIX_MAX_VOLUME; v.gain keeps the
    // unclamped value.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // The mixer holds the chunk's address while it plays, which works because map entries do not
    // move; Stop halts the channel before erasing the voice.
    if (Mix_PlayChannel(channel, &v.chunk, v.loop && !v.restartWhole ? -1 : 0) < 0) {
        Log::Warning(std::string("Audio: cannot play ") + v.clip->name() + ": " + Mix_GetError());
        return false;
    }
    v.channel = channel;
    // Worked back from the rounded byte offset, so the reported position matches the first frame
    // heard.
    v.startOffset = static_cast<double>(offsetBytes / static_cast<size_t>(frameBytes)) * v.pitch / frequency_;
    v.startTicks = SDL_GetTicks64();
    channelOwner_[static_cast<size_t>(channel)] = id;
    return true;
}

AudioBackend::VoiceId SdlMixerAudio::Start(const std::shared_ptr<AudioClip>& clip, double offsetSeconds,
                                           bool loop, float pitch, float gain) {
    if (!clip) return 0;
    const Converted* data = Convert(*clip, pitch);
    if (!data) return 0;
    const VoiceId id = nextId_++;
    Voice& v = voices_[id];
    v.clip = clip;
    v.data = data;
    v.loop = loop;
    v.pitch = pitch;
    v.gain = gain;
    // The caller still gets an id, but without a channel the voice is not sounding, and its source
    // releases it on the next refresh.
    if (!Launch(id, v, offsetSeconds)) v.channel = -1;
    return id;
}

void SdlMixerAudio::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const int ch = it->second.channel;
    // After this voice ended, another may have taken the channel; halting it then would cut off
    // the newcomer.
    if (ch >= 0 && channelOwner_[static_cast<size_t>(ch)] == voice) {
        Mix_HaltChannel(ch);
        channelOwner_[static_cast<size_t>(ch)] = 0;
    }
    voices_.erase(it);
}

double SdlMixerAudio::RawPosition(const Voice& v) const {
    if (v.paused) return v.pausedAt;
    return v.startOffset + static_cast<double>(SDL_GetTicks64() - v.startTicks) / 1000.0 * v.pitch;
}

bool SdlMixerAudio::IsSounding(VoiceId voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    if (v.channel < 0 || channelOwner_[static_cast<size_t>(v.channel)] != voice) return false;
    // Between the end of the partial pass and the next Update the channel is idle, yet the voice
    // must count as sounding or its source would drop it.
    return v.restartWhole || Mix_Playing(v.channel) != 0;
}

double SdlMixerAudio::Position(VoiceId voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end() || !IsSounding(voice)) return 0;
    const Voice& v = it->second;
    const double length = v.clip->length();
    if (length <= 0) return 0;
    const double p = RawPosition(v);
    return v.loop ? std::fmod(p, length) : std::min(p, length);
}

void SdlMixerAudio::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !IsSounding(voice) || it->second.paused == paused) return;
    Voice& v = it->second;
    if (paused) {
        v.pausedAt = RawPosition(v);
        v.paused = true;
        Mix_Pause(v.channel);
    } else {
        v.paused = false;
        v.startOffset = v.pausedAt;
        v.startTicks = SDL_GetTicks64();
        Mix_Resume(v.channel);
    }
}

void SdlMixerAudio::SetGain(VoiceId voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Stored even when nothing sounds, since Launch reads it for the next start.
    it->second.gain = gain;
    if (IsSounding(voice)) {
        Mix_Volume(it->second.channel,
                   static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void SdlMixerAudio::Relaunch(VoiceId id, Voice& v) {
    // Read before halting, because Position returns 0 for a voice that has lost its channel.
    const double at = Position(id);
    const bool paused = v.paused;
    if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == id) {
        Mix_HaltChannel(v.channel);
        channelOwner_[static_cast<size_t>(v.channel)] = 0;
    }
    v.paused = false;
    if (!Launch(id, v, at)) {
        v.channel = -1;
        return;
    }
    if (paused) {
        // Launch started the channel running, so the pause and its position are put back.
        v.pausedAt = at;
        v.paused = true;
        Mix_Pause(v.channel);
    }
}

void SdlMixerAudio::SetLoop(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.loop == loop) return;
    const bool sounding = IsSounding(voice);
    it->second.loop = loop;
    // The repeat count is fixed when a channel starts, so a sounding voice has to be launched
    // again.
    if (sounding) Relaunch(voice, it->second);
}

void SdlMixerAudio::SetPitch(VoiceId voice, float pitch) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.pitch == pitch) return;
    const Converted* data = Convert(*it->second.clip, pitch);
    // A failed conversion leaves the old pitch and data in use.
    if (!data) return;
    const bool sounding = IsSounding(voice);
    const double at = sounding ? Position(voice) : 0;
    Voice& v = it->second;
    // The position is kept in clip seconds, so the new pitch only changes what follows.
    v.pitch = pitch;
    v.data = data;
    if (sounding) {
        // Relaunch asks for the position again, now under the new pitch. Resetting the base makes
        // it find `at`; pausedAt does the same for a paused voice.
        v.startOffset = at;
        v.startTicks = SDL_GetTicks64();
        v.pausedAt = at;
        Relaunch(voice, v);
    }
}

void SdlMixerAudio::Update() {
    for (auto& [id, v] : voices_) {
        if (!v.restartWhole || v.paused || v.channel < 0) continue;
        if (channelOwner_[static_cast<size_t>(v.channel)] != id || Mix_Playing(v.channel) != 0) continue;
        // Releasing the channel first means that if Launch fails, IsSounding turns false and the
        // source lets the voice go.
        channelOwner_[static_cast<size_t>(v.channel)] = 0;
        v.restartWhole = false;
        // From offset 0 the chunk is the whole clip, so the mixer now repeats it without further
        // help from here.
        Launch(id, v, 0.0);
    }
}

}  // namespace eng
