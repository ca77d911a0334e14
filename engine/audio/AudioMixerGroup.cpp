/*
 * Folds the decibel volumes from a group up to its root into one linear gain, read afresh from the
 * shared parameters on each call.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioMixer.h"

namespace eng {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<Parameters> parameters,
                                 std::shared_ptr<AudioMixerGroup> parent, std::string volumeParameter)
    : name_(std::move(name)),
      parameters_(std::move(parameters)),
      parent_(std::move(parent)),
      volumeParameter_(std::move(volumeParameter)) {}

float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) {
        if (g->volumeParameter_.empty()) continue;
        const auto it = parameters_->find(g->volumeParameter_);
        // Gains multiply along the chain: -20 dB under a parent at -20 dB gives 0.1 x 0.1 = 0.01.
        if (it != parameters_->end()) gain *= AudioMixer::DecibelsToLinear(it->second);
    }
    return gain;
}

}  // namespace eng
