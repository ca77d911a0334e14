#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSystem;

// Plays one clip at a time. What is heard is volume x (mute ? 0 : 1) x the gain of
// the output mixer group (1 without one). Playback runs on unscaled time: the game's
// time scale does not slow sound down. A disabled or destroyed source stops.
class AudioSource final : public Component {
public:
    AudioSource() = default;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Stops what was playing; null leaves the source without a clip.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float pitch() const { return pitch_; }
    // Above 0; other values are refused with a warning.
    void SetPitch(float pitch);
    float volume() const { return volume_; }
    // Clamped to 0 .. 1.
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Seconds into the clip; set while stopped it is where the next Play starts.
    float time() const;
    void SetTime(float seconds);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // Starts the clip from the beginning (or from the time set while stopped),
    // cutting off what was playing. Without a clip nothing happens.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Playing and not paused.
    bool isPlaying() const;
    float EffectiveGain() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For AudioSystem: once per frame, and when its backend goes away.
    void Refresh();
    void DropVoice();

private:
    AudioBackend* Backend() const;
    void PushGain();

    AudioSystem* system_ = nullptr;
    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> output_;
    bool loop_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool paused_ = false;
    float pendingTime_ = 0.0f;
    AudioBackend::VoiceId voice_ = 0;
};

}  // namespace eng
