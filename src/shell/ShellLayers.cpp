#include "src/shell/ShellLayers.h"

#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

int ShellLayers::RegisterNotTuningCamera() {
    if (const int existing = eng::LayerMask::NameToLayer(NotTuningCamera); existing >= 0) return existing;
    // Taken from the top so that content which numbers its layers from 8 up keeps them.
    for (int layer = 31; layer >= 8; --layer) {
        if (eng::LayerMask::LayerToName(layer).empty()) {
            eng::LayerMask::SetLayerName(layer, std::string(NotTuningCamera));
            return layer;
        }
    }
    eng::Log::Error("No free layer for \"" + std::string(NotTuningCamera) + "\"");
    return -1;
}
