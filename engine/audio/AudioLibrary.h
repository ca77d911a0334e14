#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

// Clips by resource path (see AssetPaths). Main thread only.
class AudioLibrary {
public:
    // Every .wav and .ogg file directly in the folder, in name order. A missing folder
    // is an error unless `folderRequired` is false (then it is simply empty). Files
    // that fail to decode are logged and left out; of two files with one name
    // (a.wav, a.ogg) the first in name order wins, with a warning.
    static std::vector<std::shared_ptr<AudioClip>> LoadAll(std::string_view folder,
                                                           bool folderRequired = true);
    // One file, e.g. "Audio/SE/puyon1.wav"; null (logged) when it is missing or bad.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
};

}  // namespace eng
