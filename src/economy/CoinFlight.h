#pragma once

#include <optional>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "src/media/ParticleManager.h"

class CounterAnimController;

// Coins of a payment flying into a coin counter. The coins are stored and flushed by
// whoever pays them before the flight starts; the flight only shows them, so the
// counter gets them whether or not the pool had an effect to spare.
class CoinFlight {
public:
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr int kEffectOrder = 300;

    // Where `camera` shows `node`, one screen-effect distance in front of it.
    static eng::Vector3 SeenThrough(eng::GameObject* node, eng::Camera* camera);
    // Starts a `type` effect where `camera` shows `start`; none when the pool has none
    // free or something is missing.
    static eng::Ref<eng::GameObject> LaunchForUI(ParticleManager::ePARTICLE_TYPE type, eng::GameObject* start,
                                                 eng::Camera* camera);
    // Points the effect's attractor at `end`, adds `coins` to the counter's target as
    // they land and ends once the effect has played. Without an effect the counter
    // takes them at once and the routine ends.
    static eng::Routine LandRoutine(eng::Ref<eng::GameObject> effect, std::optional<eng::Vector3> end,
                                    eng::Ref<CounterAnimController> counter, int coins);
};
