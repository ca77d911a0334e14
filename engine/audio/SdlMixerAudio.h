#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

// Real sound through SDL2_mixer: one mixer channel per voice (more are allocated when
// all are busy), the voice's gain as the channel volume. Pitch is done by resampling
// the clip once per pitch value and caching the result. A looping voice started part
// way into its clip plays to the end once and then loops whole, restarted in the
// frame after it ends.
class SdlMixerAudio final : public AudioBackend {
public:
    // Opens the audio device; null with the reason in `problem` when there is none.
    static std::unique_ptr<SdlMixerAudio> Open(std::string& problem);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    std::string_view Name() const override { return "SDL2_mixer"; }
    bool Audible() const override { return true; }
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, double offsetSeconds, bool loop, float pitch,
                  float gain) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPitch(VoiceId voice, float pitch) override;
    bool IsSounding(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void Update() override;

private:
    SdlMixerAudio(int frequency, Uint16 format, int channels);

    struct Converted {
        std::vector<Uint8> bytes;
    };
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        const Converted* data = nullptr;
        Mix_Chunk chunk{};
        int channel = -1;
        bool loop = false;
        bool restartWhole = false;  // looping after a start part way in
        float pitch = 1;
        float gain = 1;
        double startOffset = 0;
        Uint64 startTicks = 0;
        bool paused = false;
        double pausedAt = 0;
    };

    const Converted* Convert(const AudioClip& clip, float pitch);
    int FreeChannel();
    bool Launch(VoiceId id, Voice& v, double offsetSeconds);
    double RawPosition(const Voice& v) const;
    void Relaunch(VoiceId id, Voice& v);
    int BytesPerFrame() const;

    int frequency_;
    Uint16 format_;
    int channels_;
    std::map<std::pair<uint64_t, int>, std::unique_ptr<Converted>> cache_;
    std::map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;
    VoiceId nextId_ = 1;
};

}  // namespace eng
