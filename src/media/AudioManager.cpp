/*
 * Plays clips by name or index through two pools of sources, in which a source with a clip counts
 * as busy and one without as free. Awake builds the pools and the name-to-index maps; SetSe and
 * SetBgm look up a name and hand its index to PlaySe and PlayBgm, which claim a source and start
 * it, at once or through FadeIn. A source is freed by clearing its clip: in a stop, at the end of
 * FadeOut, or in the SoundEnd routine that sweeps its pool. The switches gate new sounds through
 * flags and mute the sources already there.
 */
#include "src/media/AudioManager.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioLibrary.h"
#include "engine/storage/PlayerPrefs.h"

eng::Ref<AudioManager> AudioManager::_Instance;

namespace {

// Indexed by the SEList value, so the order has to follow the enum; a swapped pair would play the
// wrong clip without any error.
constexpr std::array<std::string_view, AudioManager::SEListCount> kSeNames{
    "puyon1",        "cancel2",       "decision24",          "bubble_burst1", "kira1",
    "strike1",       "stupid6",       "decision26",          "cursor7",       "decision22",
    "hero1",         "train_horn_c1", "locomotive_whistle2", "train_loop_01", "train_loop_02",
    "train_loop_03", "train_loop_04", "train_driving2",
};

// A free source has no clip, so the null test must come before the name is read.
bool HasClipNamed(const eng::AudioSource& source, const std::string& name) {
    return source.clip() && source.clip()->name() == name;
}

}  // namespace

// Value 12 gives "locomotive_whistle2"; 18 is one past the table and gives "18", which SetSe then
// looks up like any other name.
std::string AudioManager::SEListName(SEList value) {
    const int i = static_cast<int>(value);
    if (i >= 0 && i < SEListCount) return std::string(kSeNames[static_cast<size_t>(i)]);
    return std::to_string(i);
}

std::string AudioManager::BGMListName(BGMList value) { return std::to_string(static_cast<int>(value)); }

void AudioManager::Awake() {
    // A copy still builds itself before it goes, as the first one did.
    eng::ClaimPersistentInstance(this, _Instance);

    // The pools have to be filled before the saved state is applied below, because MuteSwitch
    // walks them and would otherwise find nothing to mute.
    for (int i = 0; i < bgmPlayNum; ++i) {
        auto* source = gameObject()->AddComponent<eng::AudioSource>();
        source->SetPlayOnAwake(false);
        if (outputGroup) source->SetOutputAudioMixerGroup(outputGroup);
        bgmAudioSourceArr.emplace_back(source);
    }
    for (int i = 0; i < sePlayNum; ++i) {
        auto* source = gameObject()->AddComponent<eng::AudioSource>();
        source->SetPlayOnAwake(false);
        if (outputGroup) source->SetOutputAudioMixerGroup(outputGroup);
        seAudioSourceArr.emplace_back(source);
    }

    bgm = eng::AudioLibrary::LoadAll("Audio/BGM", false);
    se = eng::AudioLibrary::LoadAll("Audio/SE");
    // emplace keeps the first entry, so among clips of the same name the one with the lowest index
    // is found. The stored indices point into bgm and se, whose order must therefore stay as
    // loaded.
    for (size_t i = 0; i < bgm.size(); ++i) _bgmDic.emplace(bgm[i]->name(), static_cast<int>(i));
    for (size_t i = 0; i < se.size(); ++i) _seDic.emplace(se[i]->name(), static_cast<int>(i));

    // With nothing saved the default is "true". A saved "false" mutes the sources but leaves
    // _masterVolume and the two pool flags as they are; it is _stateVolume that then tells
    // SwitchVolume the sound is off.
    _state = eng::PlayerPrefs::GetString(SAVEDATA_SOUND_STATE, "true");
    if (_state == "true") {
        _stateVolume = true;
    } else if (_state == "false") {
        MuteSwitch("BGM", true);
        MuteSwitch("SE", true);
        _stateVolume = false;
    }
}

// ---- playing -------------------------------------------------------------------------

void AudioManager::SetSe(SEList _seList, float _volume, int _pitch, bool _fadeIn, float _inSecond,
                         bool _loop) {
    const std::string name = SEListName(_seList);
    const auto it = _seDic.find(name);
    if (it == _seDic.end()) {
        eng::Log::Warning("SEフォルダに「" + name + "」が見つかりません。");
        return;
    }
    PlaySe(it->second, _volume, _pitch, _fadeIn, _inSecond, _loop);
}

void AudioManager::SetSe(SEList _seList, float _volume, bool _fadeIn, float _inSecond, int _pitch,
                         bool _loop) {
    // The int in third place selects the other overload; a bool there would select this one again
    // and recurse without end.
    SetSe(_seList, _volume, _pitch, _fadeIn, _inSecond, _loop);
}

void AudioManager::SetBgm(BGMList _bgmList, float _volume, int _pitch, bool _loop, bool _fadeIn,
                          float _fadeInSecond) {
    // BGMListName gives the value's number as text, so value 0 looks for a clip named "0".
    const std::string name = BGMListName(_bgmList);
    const auto it = _bgmDic.find(name);
    if (it == _bgmDic.end()) {
        eng::Log::Warning("BGMフォルダに「" + name + "」が見つかりません。");
        return;
    }
    PlayBgm(it->second, _volume, _pitch, _fadeIn, _fadeInSecond, _loop);
}

void AudioManager::SetBgm(BGMList _bgmList, float _volume, bool _fadeIn, float _fadeInSecond, bool _loop,
                          int _pitch) {
    SetBgm(_bgmList, _volume, _pitch, _loop, _fadeIn, _fadeInSecond);
}

void AudioManager::PlaySe(int index, float _volume, int _pitch, bool _fadeIn, float _inSecond, bool _loop) {
    if (index < 0 || index >= static_cast<int>(se.size())) {
        eng::Log::Error("SEの番号 " + std::to_string(index) + " は範囲外です。");
        return;
    }
    // The std::clamp below needs a lower bound no greater than the upper one, and an empty pool
    // would give it 0 and -1.
    if (seAudioSourceArr.empty()) return;
    eng::AudioSource* source = nullptr;
    for (size_t i = 0; i < seAudioSourceArr.size(); ++i) {
        eng::AudioSource* candidate = seAudioSourceArr[i].Get();
        if (candidate && !candidate->clip()) {
            source = candidate;
            _playAudioSourceNum = static_cast<int>(i);
            break;
        }
    }
    if (!source) {
        // Every source is busy: the one chosen last is cut off. The index may come
        // from the music pool, and is -1 before anything played.
        const int last = std::clamp(_playAudioSourceNum, 0, static_cast<int>(seAudioSourceArr.size()) - 1);
        // _playAudioSourceNum is not changed here, so with five busy sources and a last index of
        // 4, further effects keep replacing the sound on source 4 until a source becomes free or
        // PlayBgm sets another index.
        source = seAudioSourceArr[static_cast<size_t>(last)].Get();
        if (!source) return;
    }
    source->SetClip(se[static_cast<size_t>(index)]);
    source->SetLoop(_loop);
    if (_masterVolume && _seVolume) {
        source->SetPitch(static_cast<float>(_pitch));
        if (_fadeIn) {
            StartRoutine(FadeIn(source, _inSecond, _volume));
        } else {
            source->SetVolume(_volume);
            source->Play();
        }
    } else {
        eng::Log::Info("SEがOFFになっています。");
    }
    // Needed when effects are off too: the clip was assigned without being started, and the source
    // counts as busy until the watcher finds it not playing and clears it.
    EnsureWatcher("SE");
}

void AudioManager::PlayBgm(int index, float _volume, int _pitch, bool _fadeIn, float _inSecond, bool _loop) {
    if (index < 0 || index >= static_cast<int>(bgm.size())) {
        eng::Log::Error("BGMの番号 " + std::to_string(index) + " は範囲外です。");
        return;
    }
    eng::AudioSource* source = nullptr;
    for (size_t i = 0; i < bgmAudioSourceArr.size(); ++i) {
        eng::AudioSource* candidate = bgmAudioSourceArr[i].Get();
        if (candidate && !candidate->clip()) {
            source = candidate;
            _playAudioSourceNum = static_cast<int>(i);
            break;
        }
    }
    // Unlike an effect, music does not cut off a running source: the request is dropped. An empty
    // pool ends here as well.
    if (!source) {
        eng::Log::Warning("空いているAudioSourceがありません。");
        return;
    }
    source->SetClip(bgm[static_cast<size_t>(index)]);
    source->SetLoop(_loop);
    if (_masterVolume && _bgmVolume) {
        source->SetPitch(static_cast<float>(_pitch));
        if (_fadeIn) {
            StartRoutine(FadeIn(source, _inSecond, _volume));
        } else {
            source->SetVolume(_volume);
            source->Play();
        }
    } else {
        eng::Log::Info("BGMがOFFになっています。");
    }
    EnsureWatcher("BGM");
}

// ---- watchers and fades --------------------------------------------------------------

void AudioManager::EnsureWatcher(std::string_view type) {
    // The watcher routine owns what this weak pointer refers to, so an expired pointer means that
    // no routine sweeps the pool. The test keeps repeated plays from piling up watchers.
    const std::weak_ptr<int>& watcher = type == "BGM" ? bgmWatcher_ : seWatcher_;
    if (watcher.expired()) StartRoutine(SoundEnd(std::string(type)));
}

eng::Routine AudioManager::SoundEnd(std::string _type) {
    const bool music = _type == "BGM";
    if (!music && _type != "SE") co_return;
    // Lives in the coroutine's frame and goes with it, so if the routine is destroyed the next
    // play finds the pointer expired and starts a new one.
    const auto alive = std::make_shared<int>(0);
    (music ? bgmWatcher_ : seWatcher_) = alive;
    for (;;) {
        co_await eng::WaitFixedStep{};
        for (const eng::Ref<eng::AudioSource>& source : music ? bgmAudioSourceArr : seAudioSourceArr) {
            // Clearing the clip is what gives the source back to the pool. A looping sound goes on
            // playing and so keeps its source.
            if (source && !source->isPlaying()) source->SetClip(nullptr);
        }
        co_await eng::NextFrame{};
    }
}

// The seconds cover the full range from 0 to 1, not the way to the target: with _fadeInSecond 2
// and _volume 0.5, a frame of 0.1 s adds 0.05, and the target is reached after ten frames, or one
// second.
eng::Routine AudioManager::FadeIn(eng::AudioSource* source, float _fadeInSecond, float _volume) {
    const eng::Ref<eng::AudioSource> ref(source);
    if (!ref) co_return;
    // A source's volume stops at 1; a higher target would never be reached.
    const float target = std::clamp(_volume, 0.0f, 1.0f);
    ref->SetVolume(0.0f);
    ref->Play();
    // The reference is tested again after each wait, as the source may be destroyed between
    // frames.
    while (ref && ref->volume() < target) {
        // Zero or negative seconds make the step the whole target, which ends the fade in its
        // first pass and avoids a division by zero.
        const float step = _fadeInSecond > 0.0f ? eng::Time::DeltaTime() / _fadeInSecond : target;
        ref->SetVolume(std::min(ref->volume() + step, target));
        co_await eng::NextFrame{};
    }
}

// Falls at the same kind of rate as FadeIn climbs: a source at 0.5 with _fadeOutSecond 2 is silent
// after one second.
eng::Routine AudioManager::FadeOut(eng::AudioSource* source, float _fadeOutSecond) {
    const eng::Ref<eng::AudioSource> ref(source);
    while (ref && ref->volume() > 0.0f) {
        const float step = _fadeOutSecond > 0.0f ? eng::Time::DeltaTime() / _fadeOutSecond : 1.0f;
        // The lower bound makes the volume land on exactly 0, which the equality test below relies
        // on to free the source. The volume then stays at 0 until a later play sets it.
        ref->SetVolume(std::max(ref->volume() - step, 0.0f));
        if (ref->volume() == 0.0f) ref->SetClip(nullptr);
        co_await eng::NextFrame{};
    }
}

// ---- stopping ------------------------------------------------------------------------

void AudioManager::StopPool(std::vector<eng::Ref<eng::AudioSource>>& pool) {
    // Clearing the clip frees the source at once instead of leaving it to the watcher's next
    // sweep.
    for (const auto& source : pool) {
        if (!source) continue;
        source->Stop();
        source->SetClip(nullptr);
    }
}

void AudioManager::FadeOutPool(std::vector<eng::Ref<eng::AudioSource>>& pool, float second) {
    for (const auto& source : pool) {
        if (source) StartRoutine(FadeOut(source.Get(), second));
    }
}

// Goes on after the first match, since the same clip can sound on several sources at once. The
// warning appears only when none holds it.
void AudioManager::StopSelect(std::vector<eng::Ref<eng::AudioSource>>& pool, const std::string& name) {
    bool found = false;
    for (const auto& source : pool) {
        if (!source || !HasClipNamed(*source, name)) continue;
        source->Stop();
        source->SetClip(nullptr);
        found = true;
    }
    if (!found) eng::Log::Warning(name + "は現在再生されていません。");
}

void AudioManager::FadeOutSelect(std::vector<eng::Ref<eng::AudioSource>>& pool, const std::string& name,
                                 float second) {
    bool found = false;
    for (const auto& source : pool) {
        if (!source || !HasClipNamed(*source, name)) continue;
        // The source stays busy until its fade reaches silence, so it cannot be claimed as a free
        // one before that.
        StartRoutine(FadeOut(source.Get(), second));
        found = true;
    }
    if (!found) eng::Log::Warning(name + "は現在再生されていません。");
}

void AudioManager::StopSe() { StopPool(seAudioSourceArr); }

void AudioManager::PauseAll(bool pause) {
    if (!pause) {
        // Only sources that a pause put on the list are resumed, so one that was idle at the time
        // is not started. A held source that has since been destroyed is skipped.
        for (const eng::Ref<eng::AudioSource>& ref : heldSources_) {
            if (eng::AudioSource* source = ref.Get()) source->UnPause();
        }
        heldSources_.clear();
        return;
    }
    for (const auto* pool : {&bgmAudioSourceArr, &seAudioSourceArr}) {
        for (const eng::Ref<eng::AudioSource>& ref : *pool) {
            eng::AudioSource* source = ref.Get();
            if (!source || !source->isPlaying()) continue;
            source->Pause();
            // Added to the list rather than replacing it, so a second pause before the resume does
            // not lose the sources held by the first.
            heldSources_.push_back(ref);
        }
    }
}
void AudioManager::StopBgm() { StopPool(bgmAudioSourceArr); }
void AudioManager::StopSelectSe(SEList seName) { StopSelect(seAudioSourceArr, SEListName(seName)); }
void AudioManager::StopSelectBgm(BGMList bgmName) { StopSelect(bgmAudioSourceArr, BGMListName(bgmName)); }
void AudioManager::FadeOutSe(float _second) { FadeOutPool(seAudioSourceArr, _second); }
void AudioManager::FadeOutBgm(float _second) { FadeOutPool(bgmAudioSourceArr, _second); }
void AudioManager::FadeOutSelectSe(SEList seName, float _second) {
    FadeOutSelect(seAudioSourceArr, SEListName(seName), _second);
}
void AudioManager::FadeOutSelectBgm(BGMList bgmName, float _second) {
    FadeOutSelect(bgmAudioSourceArr, BGMListName(bgmName), _second);
}

// ---- switches ------------------------------------------------------------------------

void AudioManager::MuteSwitch(std::string_view audioType, bool flg) {
    if (audioType == "BGM") {
        for (const auto& source : bgmAudioSourceArr) {
            if (!source) continue;
            source->SetMute(flg);
            if (!flg) {
                source->SetTime(0.0f);
                source->Play();
            }
        }
    } else if (audioType == "SE") {
        for (const auto& source : seAudioSourceArr) {
            if (source) source->SetMute(flg);
        }
    }
}

void AudioManager::SwitchVolume() {
    // Switching off needs both flags on. After Awake has read a saved "false", _masterVolume is
    // true but _stateVolume is false, so the first call takes the other branch and turns the sound
    // on.
    if (_masterVolume && _stateVolume) {
        _seVolume = false;
        _masterVolume = false;
        _bgmVolume = false;
        _stateVolume = false;
        eng::Log::Info("マスター音声がOFFになりました");
        MuteSwitch("BGM", true);
        MuteSwitch("SE", true);
        // Effects are ended outright and their sources freed, while music is just muted and keeps
        // its clips, because un-muting through MuteSwitch plays them again.
        StopSe();
        eng::PlayerPrefs::SetString(SAVEDATA_SOUND_STATE, "false");
    } else {
        // Turning the master on also turns both pool flags on, whatever SwitchBgm or SwitchSe had
        // set before.
        _seVolume = true;
        _masterVolume = true;
        _bgmVolume = true;
        _stateVolume = true;
        eng::Log::Info("マスター音声がONになりました");
        MuteSwitch("BGM", false);
        MuteSwitch("SE", false);
        eng::PlayerPrefs::SetString(SAVEDATA_SOUND_STATE, "true");
    }
    eng::PlayerPrefs::Save();
}

void AudioManager::SwitchBgm() {
    // While the master is off, music cannot be switched on by itself.
    if (!_masterVolume) return;
    // Flipped first, because the mute and the saved text both come from the new value: true
    // becomes false, the sources are muted and "false" is stored.
    _bgmVolume = !_bgmVolume;
    MuteSwitch("BGM", !_bgmVolume);
    eng::PlayerPrefs::SetString(SAVEDATA_BGM_STATE, _bgmVolume ? "true" : "false");
    eng::PlayerPrefs::Save();
}

// Works as SwitchBgm does, except that lifting the mute does not restart effects.
void AudioManager::SwitchSe() {
    if (!_masterVolume) return;
    _seVolume = !_seVolume;
    MuteSwitch("SE", !_seVolume);
    eng::PlayerPrefs::SetString(SAVEDATA_SE_STATE, _seVolume ? "true" : "false");
    eng::PlayerPrefs::Save();
}
