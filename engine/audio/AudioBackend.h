#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace eng {

// What plays the sound of AudioSources: one voice per playing source. A voice id is
// never reused; 0 is none. Main thread only.
class AudioBackend {
public:
    using VoiceId = uint64_t;

    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    // False for a backend nobody hears.
    virtual bool Audible() const = 0;

    // Starts the clip at `offsetSeconds` into it; gain is linear (0 silent, 1 full).
    virtual VoiceId Start(const std::shared_ptr<AudioClip>& clip, double offsetSeconds, bool loop,
                          float pitch, float gain) = 0;
    // Ends the voice and forgets it; unknown ids are ignored.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    // Started and not yet at its end (a paused voice still counts).
    virtual bool IsSounding(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual double Position(VoiceId voice) const = 0;
    // Once per frame.
    virtual void Update() {}
};

}  // namespace eng
