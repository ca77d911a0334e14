#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"

// Plays every sound of the game: two small pools of sources on its own object, one
// for music and one for effects, with clips found by name. Persistent singleton.
class AudioManager : public eng::Component {
public:
    // The game has no music.
    enum class BGMList {};
    enum class SEList {
        puyon1 = 0,
        cancel2 = 1,
        decision24 = 2,
        bubble_burst1 = 3,
        kira1 = 4,
        strike1 = 5,
        stupid6 = 6,
        decision26 = 7,
        cursor7 = 8,
        decision22 = 9,
        hero1 = 10,
        train_horn_c1 = 11,
        locomotive_whistle2 = 12,
        train_loop_01 = 13,
        train_loop_02 = 14,
        train_loop_03 = 15,
        train_loop_04 = 16,
        train_driving2 = 17,
    };
    static constexpr int SEListCount = 18;

    static constexpr std::string_view SAVEDATA_SOUND_STATE = "Sound_State_Data";
    static constexpr std::string_view SAVEDATA_BGM_STATE = "Sound_Bgm_Data";
    static constexpr std::string_view SAVEDATA_SE_STATE = "Sound_Se_Data";

    // The value's name, which is also its clip's name; a value without a name gives
    // its number.
    static std::string SEListName(SEList value);
    static std::string BGMListName(BGMList value);

    static eng::Ref<AudioManager> _Instance;
    static AudioManager* Instance() { return _Instance.Get(); }

    // Pool sizes; set before the object wakes to change them.
    int bgmPlayNum = 3;
    int sePlayNum = 5;
    // The mixer group every pooled source plays through; set before the object wakes.
    std::shared_ptr<eng::AudioMixerGroup> outputGroup;

    void Awake() override;

    void SetSe(SEList _seList, float _volume = 1.0f, int _pitch = 1, bool _fadeIn = false,
               float _inSecond = 0.0f, bool _loop = false);
    void SetSe(SEList _seList, float _volume, bool _fadeIn, float _inSecond = 0.0f, int _pitch = 1,
               bool _loop = false);
    void SetBgm(BGMList _bgmList, float _volume = 1.0f, int _pitch = 1, bool _loop = false,
                bool _fadeIn = false, float _fadeInSecond = 0.0f);
    void SetBgm(BGMList _bgmList, float _volume, bool _fadeIn, float _fadeInSecond = 0.0f, bool _loop = false,
                int _pitch = 1);
    void PlaySe(int index, float _volume, int _pitch, bool _fadeIn, float _inSecond, bool _loop);
    void PlayBgm(int index, float _volume, int _pitch, bool _fadeIn, float _inSecond, bool _loop);

    void StopSe();
    // Holds every sound that plays where it is (the pause of a stage), or lets the held
    // ones go on from there. Sounds started while held play normally.
    void PauseAll(bool pause);
    void StopBgm();
    void StopSelectSe(SEList seName);
    void StopSelectBgm(BGMList bgmName);
    void FadeOutSe(float _second);
    void FadeOutBgm(float _second);
    void FadeOutSelectSe(SEList seName, float _second);
    void FadeOutSelectBgm(BGMList bgmName, float _second);

    void SwitchVolume();
    void SwitchBgm();
    void SwitchSe();
    // "BGM" or "SE"; un-muting music restarts it from its beginning.
    void MuteSwitch(std::string_view audioType, bool flg);

    // Fades run on game time: a paused game holds them.
    static eng::Routine FadeIn(eng::AudioSource* source, float _fadeInSecond, float _volume);
    static eng::Routine FadeOut(eng::AudioSource* source, float _fadeOutSecond);
    // Frees the sources of one pool ("BGM" or "SE") whose sound has ended.
    eng::Routine SoundEnd(std::string _type);

    bool getSoundState_() const { return _stateVolume; }
    const std::vector<eng::Ref<eng::AudioSource>>& getBgmAudioSources() const { return bgmAudioSourceArr; }
    const std::vector<eng::Ref<eng::AudioSource>>& getSeAudioSources() const { return seAudioSourceArr; }
    int getPlayAudioSourceNum() const { return _playAudioSourceNum; }
    bool getMasterVolume() const { return _masterVolume; }
    bool getBgmVolume() const { return _bgmVolume; }
    bool getSeVolume() const { return _seVolume; }

private:
    void EnsureWatcher(std::string_view type);
    void StopSelect(std::vector<eng::Ref<eng::AudioSource>>& pool, const std::string& name);
    void FadeOutSelect(std::vector<eng::Ref<eng::AudioSource>>& pool, const std::string& name, float second);
    void StopPool(std::vector<eng::Ref<eng::AudioSource>>& pool);
    void FadeOutPool(std::vector<eng::Ref<eng::AudioSource>>& pool, float second);

    bool _masterVolume = true;
    bool _bgmVolume = true;
    bool _seVolume = true;
    std::vector<eng::Ref<eng::AudioSource>> bgmAudioSourceArr;
    std::vector<eng::Ref<eng::AudioSource>> seAudioSourceArr;
    std::vector<eng::Ref<eng::AudioSource>> heldSources_;
    int _playAudioSourceNum = -1;
    std::vector<std::shared_ptr<eng::AudioClip>> bgm;
    std::vector<std::shared_ptr<eng::AudioClip>> se;
    std::map<std::string, int, std::less<>> _bgmDic;
    std::map<std::string, int, std::less<>> _seDic;
    std::string _state;
    bool _stateVolume = false;

    // Alive while the pool's watcher routine is.
    std::weak_ptr<int> bgmWatcher_;
    std::weak_ptr<int> seWatcher_;
};
