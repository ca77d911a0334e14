/*
 * Computes playback from a clock instead of producing sound. A voice stores a clip position and
 * the clock reading at which it was there, and later positions follow from the time elapsed times
 * the pitch. Nothing advances between calls, so whatever alters the rate or looping must first
 * rebase the voice to the present.
 */
#include "engine/audio/HeadlessAudio.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

namespace {
constexpr double kEpsilon = 1e-9;
}

HeadlessAudio::HeadlessAudio(std::function<double()> clock) : clock_(std::move(clock)) {}

double HeadlessAudio::Now() const {
    if (clock_) return clock_();
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->time().unscaledTime : 0.0;
}

double HeadlessAudio::RawPosition(const Voice& v) const {
    if (v.paused) return v.pausedAt;
    // Started at 1 s with pitch 2, a voice is at 1 + 0.5 x 2 = 2 s after half a second.
    return v.startOffset + (Now() - v.startClock) * v.pitch;
}

void HeadlessAudio::Rebase(Voice& v) {
    if (v.paused) return;
    double p = RawPosition(v);
    // Folds finished passes away: 7 s into a 3 s loop becomes 1 s, so switching looping off lets
    // the current pass play out instead of ending at once.
    if (v.loop && v.length > 0) p = std::fmod(p, v.length);
    v.startOffset = p;
    v.startClock = Now();
}

AudioBackend::VoiceId HeadlessAudio::Start(const std::shared_ptr<AudioClip>& clip, double offsetSeconds,
                                           bool loop, float pitch, float gain) {
    if (!clip) return 0;
    Voice v;
    v.length = clip->length();
    v.loop = loop;
    v.pitch = pitch;
    v.gain = gain;
    v.startClock = Now();
    v.startOffset = offsetSeconds;
    // Ids begin at 1, which leaves 0 to mean that no voice was started.
    const VoiceId id = nextId_++;
    voices_.emplace(id, v);
    return id;
}

void HeadlessAudio::Stop(VoiceId voice) { voices_.erase(voice); }

void HeadlessAudio::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused == paused) return;
    Voice& v = it->second;
    if (paused) {
        // The position must be read before the flag is set, because RawPosition then returns
        // pausedAt.
        v.pausedAt = RawPosition(v);
        v.paused = true;
    } else {
        v.paused = false;
        v.startOffset = v.pausedAt;
        v.startClock = Now();
    }
}

void HeadlessAudio::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void HeadlessAudio::SetLoop(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Rebase(it->second);
    it->second.loop = loop;
}

void HeadlessAudio::SetPitch(VoiceId voice, float pitch) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Without this, the new pitch would also apply to the time already played and the position
    // would jump.
    Rebase(it->second);
    it->second.pitch = pitch;
}

bool HeadlessAudio::IsSounding(VoiceId voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    if (v.length <= 0) return false;
    // The margin absorbs rounding in the clock: 1.9999999995 s of a 2 s clip counts as finished.
    return v.loop || RawPosition(v) + kEpsilon < v.length;
}

double HeadlessAudio::Position(VoiceId voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return 0;
    const Voice& v = it->second;
    const double p = RawPosition(v);
    if (v.length <= 0) return 0;
    return v.loop ? std::fmod(p, v.length) : std::min(p, v.length);
}

float HeadlessAudio::GainOf(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.gain;
}

}  // namespace eng
