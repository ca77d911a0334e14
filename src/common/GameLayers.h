#pragma once

// The game's named object layers. Cameras pick what they draw by these layers, so
// they must be named before the first scene is built.
class GameLayers {
public:
    static constexpr int Panel = 8;
    static constexpr int Particle2D = 9;
    static constexpr int Particle3D = 10;
    static constexpr int NotTuningCamera = 11;
    static constexpr int ScratchScene = 12;
    static constexpr int ScratchSceneEffect = 13;
    static constexpr int MainGameUIHigh = 14;
    static constexpr int PopupEffect = 15;
    static constexpr int DrawLine = 16;

    // Names every layer above; calling it again changes nothing.
    static void Register();
};
