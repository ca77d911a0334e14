/*
 * Drives one backend voice from a component's settings. Awake has to run first, since it finds the
 * system through which the backend is reached; until then setters only store values. Play trades
 * the stored settings for a voice id, setters forward later changes to that voice, and Refresh
 * releases it once the sound has ended. An id of 0 means no voice, and paused_ is reset whenever
 * the voice is given up.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

AudioBackend* AudioSource::Backend() const { return system_ ? &system_->backend() : nullptr; }

void AudioSource::Awake() {
    system_ = &Engine::Current().GetSystem<AudioSystem>();
    system_->Register(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

// The backend is not called here, because it is going away together with the voice.
void AudioSource::DropVoice() {
    voice_ = 0;
    paused_ = false;
}

float AudioSource::EffectiveGain() const {
    if (mute_) return 0.0f;
    return volume_ * (output_ ? output_->Gain() : 1.0f);
}

void AudioSource::PushGain() {
    if (voice_ && Backend()) Backend()->SetGain(voice_, EffectiveGain());
}

void AudioSource::Refresh() {
    if (!voice_) return;
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (!backend->IsSounding(voice_)) {
        // A voice that has ended still takes up an entry in the backend until it is stopped.
        backend->Stop(voice_);
        voice_ = 0;
        paused_ = false;
        return;
    }
    // Mixer parameters can change without telling the source, so the gain is sent again on each
    // refresh.
    backend->SetGain(voice_, EffectiveGain());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_ && Backend()) Backend()->SetLoop(voice_, loop);
}

void AudioSource::SetPitch(float pitch) {
    // Written as a negated comparison so that NaN is refused too; infinity needs the second test.
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) {
        Log::Warning("AudioSource: pitch " + std::to_string(pitch) + " is not supported; it stays " +
                     std::to_string(pitch_));
        return;
    }
    pitch_ = pitch;
    if (voice_ && Backend()) Backend()->SetPitch(voice_, pitch);
}

void AudioSource::SetVolume(float volume) {
    // Clamping would let NaN through, so it is turned into silence first.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    PushGain();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushGain();
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    output_ = std::move(group);
    PushGain();
}

float AudioSource::time() const {
    AudioBackend* backend = Backend();
    if (voice_ && backend && backend->IsSounding(voice_))
        return static_cast<float>(backend->Position(voice_));
    return pendingTime_;
}

void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? static_cast<float>(clip_->length()) : 0.0f;
    const float at = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, length);
    AudioBackend* backend = Backend();
    if (voice_ && backend && backend->IsSounding(voice_)) {
        // Seeking replaces the voice, and the new one starts running, so the pause has to be
        // applied again.
        const bool wasPaused = paused_;
        backend->Stop(voice_);
        voice_ = backend->Start(clip_, at, loop_, pitch_, EffectiveGain());
        if (wasPaused && voice_) backend->SetPaused(voice_, true);
        return;
    }
    pendingTime_ = at;
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (voice_) backend->Stop(voice_);
    voice_ = backend->Start(clip_, pendingTime_, loop_, pitch_, EffectiveGain());
    // The stored time serves one start: after SetTime(3) the first Play begins at 3 s, the next at
    // 0.
    pendingTime_ = 0.0f;
    paused_ = false;
}

void AudioSource::Stop() {
    if (voice_ && Backend()) Backend()->Stop(voice_);
    voice_ = 0;
    paused_ = false;
    pendingTime_ = 0.0f;
}

void AudioSource::Pause() {
    AudioBackend* backend = Backend();
    // A voice that has already ended is not marked as paused.
    if (!voice_ || !backend || paused_ || !backend->IsSounding(voice_)) return;
    backend->SetPaused(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_ || !voice_ || !Backend()) return;
    Backend()->SetPaused(voice_, false);
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    AudioBackend* backend = Backend();
    return voice_ && backend && !paused_ && backend->IsSounding(voice_);
}

}  // namespace eng
