/*
 * Picks the backend and links it to the registered sources, which are held as plain pointers and
 * must unregister before they die. Each frame the backend advances first, then the sources refresh
 * against the result.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

AudioSystem::AudioSystem(Engine& engine) : System(engine) {
    if (!engine.headless()) {
        std::string problem;
        backend_ = SdlMixerAudio::Open(problem);
        if (!backend_)
            Log::Warning("Audio: no sound device could be opened (" + problem + "); playing silently");
    }
    if (!backend_) backend_ = std::make_unique<HeadlessAudio>();
}

AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) s->DropVoice();
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    // Voice ids mean something only to the backend that issued them, so sources forget theirs
    // before the swap.
    for (AudioSource* s : sources_) s->DropVoice();
    backend_ = std::move(backend);
}

void AudioSystem::EndOfFrame() {
    backend_->Update();
    // A copy keeps the iteration valid if a source registers or unregisters meanwhile.
    const std::vector<AudioSource*> snapshot = sources_;
    for (AudioSource* s : snapshot) s->Refresh();
}

void AudioSystem::Register(AudioSource* source) {
    // Registering twice has no effect, so a source is refreshed and counted once.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

int AudioSystem::PlayingSourceCount() const {
    return static_cast<int>(std::count_if(sources_.begin(), sources_.end(), [](const AudioSource* s) { return s->isPlaying(); }));
}

}  // namespace eng
