/*
 * Gives the engine a name for each layer index the header declares.
 */
#include "src/common/GameLayers.h"

#include "engine/core/LayerMask.h"

void GameLayers::Register() {
    eng::LayerMask::SetLayerName(Panel, "Panel");
    eng::LayerMask::SetLayerName(Particle2D, "Particle2D");
    eng::LayerMask::SetLayerName(Particle3D, "Particle3D");
    // This name contains a space, unlike the constant, so a lookup by name has to spell it exactly
    // this way.
    eng::LayerMask::SetLayerName(NotTuningCamera, "NotTuning Camera");
    eng::LayerMask::SetLayerName(ScratchScene, "ScratchScene");
    eng::LayerMask::SetLayerName(ScratchSceneEffect, "ScratchSceneEffect");
    eng::LayerMask::SetLayerName(MainGameUIHigh, "MainGameUIHigh");
    eng::LayerMask::SetLayerName(PopupEffect, "PopupEffect");
    eng::LayerMask::SetLayerName(DrawLine, "DrawLine");
}
