#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/System.h"

namespace eng {

class AudioSource;

// Owns the engine's audio backend and keeps every AudioSource's voice up to date
// (mixer volumes, voices that ended) at the end of each frame. A headless engine
// gets the silent HeadlessAudio; a windowed one SDL2_mixer, or HeadlessAudio with
// one logged warning when no sound device opens.
class AudioSystem final : public System {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    // Replaces the backend; whatever played stops.
    void UseBackend(std::unique_ptr<AudioBackend> backend);

    void EndOfFrame() override;

    // Sources alive, and those of them playing now.
    int SourceCount() const { return static_cast<int>(sources_.size()); }
    int PlayingSourceCount() const;

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
};

}  // namespace eng
