#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace eng {

// A tree of groups whose volumes are exposed parameters in decibels: 0 dB is full
// volume, -80 dB (or lower) silence, at most +20 dB. A source routed to a group is
// scaled by its group's volume and every parent's. Create() gives a mixer with the
// group "Master" whose volume is the exposed parameter "Master". Main thread only.
class AudioMixer {
public:
    static constexpr float kSilentDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return master_; }
    // A new group under `parent` (the master when null). A non-empty
    // `volumeParameter` is exposed at 0 dB unless it is already.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string groupName,
                                              const std::shared_ptr<AudioMixerGroup>& parent,
                                              std::string volumeParameter = "");
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view groupName) const;

    void ExposeParameter(std::string parameter, float decibels = 0.0f);
    // False (with a logged warning) for a parameter that is not exposed.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Back to 0 dB.
    bool ClearFloat(std::string_view parameter);

    static float DecibelsToLinear(float decibels);
    static float LinearToDecibels(float linear);

    explicit AudioMixer(std::string name);

private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup::Parameters> parameters_;
    std::shared_ptr<AudioMixerGroup> master_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};

}  // namespace eng
