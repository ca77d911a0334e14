#pragma once

#include <map>
#include <memory>
#include <string>

namespace eng {

// One group of an AudioMixer: what an AudioSource's output goes to. It keeps the
// mixer's parameters alive, so a source may hold it longer than the mixer.
class AudioMixerGroup {
public:
    using Parameters = std::map<std::string, float, std::less<>>;

    AudioMixerGroup(std::string name, std::shared_ptr<Parameters> parameters,
                    std::shared_ptr<AudioMixerGroup> parent, std::string volumeParameter);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    const std::string& volumeParameter() const { return volumeParameter_; }
    // The linear gain of this group and its parents together (0 .. 10).
    float Gain() const;

private:
    std::string name_;
    std::shared_ptr<Parameters> parameters_;
    std::shared_ptr<AudioMixerGroup> parent_;
    std::string volumeParameter_;
};

}  // namespace eng
