#pragma once

#include <functional>
#include <map>

#include "engine/audio/AudioBackend.h"

namespace eng {

// Silent playback that still takes as long as the sound would: a voice sounds for
// clip length / pitch seconds of its clock. The clock is the engine's unscaled time,
// because a phone's audio does not slow down with the game's time scale; headless
// that is the engine's fixed frame step, not the wall clock.
class HeadlessAudio final : public AudioBackend {
public:
    // Without a clock, the current engine's unscaled time (0 without an engine).
    explicit HeadlessAudio(std::function<double()> clock = {});

    std::string_view Name() const override { return "headless"; }
    bool Audible() const override { return false; }
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, double offsetSeconds, bool loop, float pitch,
                  float gain) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPitch(VoiceId voice, float pitch) override;
    bool IsSounding(VoiceId voice) const override;
    double Position(VoiceId voice) const override;

    // The gain last set on a voice (what a listener would hear), -1 for none.
    float GainOf(VoiceId voice) const;
    size_t VoiceCount() const { return voices_.size(); }

private:
    struct Voice {
        double length = 0;
        bool loop = false;
        float pitch = 1;
        float gain = 1;
        double startClock = 0;
        double startOffset = 0;
        bool paused = false;
        double pausedAt = 0;
    };
    double Now() const;
    double RawPosition(const Voice& v) const;
    void Rebase(Voice& v);

    std::function<double()> clock_;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace eng
