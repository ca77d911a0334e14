/*
 * Holds a mixer's groups and the decibel levels that are set by name. One shared map carries the
 * levels: the constructor creates it and it is passed to each group, while SetFloat, GetFloat and
 * ClearFloat work on that same map. The two conversion functions translate between decibels and
 * linear gain, with kSilentDecibels standing for zero gain.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

AudioMixer::AudioMixer(std::string name)
    : name_(std::move(name)), parameters_(std::make_shared<AudioMixerGroup::Parameters>()) {
    ExposeParameter("Master");
    master_ = std::make_shared<AudioMixerGroup>("Master", parameters_, nullptr, "Master");
    groups_.push_back(master_);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::make_shared<AudioMixer>(std::move(name));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string groupName,
                                                      const std::shared_ptr<AudioMixerGroup>& parent,
                                                      std::string volumeParameter) {
    // Exposing a name again would overwrite its level, so a parameter shared by a second group is
    // left as it was set.
    if (!volumeParameter.empty() && !parameters_->contains(volumeParameter)) ExposeParameter(volumeParameter);
    auto group = std::make_shared<AudioMixerGroup>(std::move(groupName), parameters_,
                                                   parent ? parent : master_, std::move(volumeParameter));
    groups_.push_back(group);
    return group;
}

// The first match in order of adding wins, so "Master" finds the root group even if a later group
// has that name.
std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view groupName) const {
    for (const auto& g : groups_) {
        if (g->name() == groupName) return g;
    }
    return nullptr;
}

void AudioMixer::ExposeParameter(std::string parameter, float decibels) {
    (*parameters_)[std::move(parameter)] = std::clamp(decibels, kSilentDecibels, kMaxDecibels);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const auto it = parameters_->find(parameter);
    if (it == parameters_->end()) {
        Log::Warning("AudioMixer " + name_ + ": no exposed parameter \"" + std::string(parameter) + "\"");
        return false;
    }
    // clamp would let NaN through, since its comparisons are all false, so NaN becomes 0 dB
    // instead.
    it->second = std::isnan(decibels) ? 0.0f : std::clamp(decibels, kSilentDecibels, kMaxDecibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const auto it = parameters_->find(parameter);
    if (it == parameters_->end()) return false;
    decibels = it->second;
    return true;
}

// Goes to 0 dB, not back to the level given at exposure.
bool AudioMixer::ClearFloat(std::string_view parameter) { return SetFloat(parameter, 0.0f); }

float AudioMixer::DecibelsToLinear(float decibels) {
    if (decibels <= kSilentDecibels) return 0.0f;
    // Every 20 dB is a factor of ten in amplitude: -20 works out to 0.1 and 0 to 1.
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixer::LinearToDecibels(float linear) {
    // The negated test also catches NaN, along with zero and negatives, for which log10 has no
    // finite result.
    if (!(linear > 0.0f)) return kSilentDecibels;
    return std::clamp(20.0f * std::log10(linear), kSilentDecibels, kMaxDecibels);
}

}  // namespace eng
