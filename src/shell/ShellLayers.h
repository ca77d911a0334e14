#pragma once

#include <string_view>

// The named object layers the screen adaptation relies on.
class ShellLayers {
public:
    // Cameras on this layer are left alone by the aspect fitting.
    static constexpr std::string_view NotTuningCamera = "NotTuning Camera";

    // Names the layer unless a layer has that name already; returns its number, or -1
    // when all 32 layers are taken. Safe to call any number of times.
    static int RegisterNotTuningCamera();
};
