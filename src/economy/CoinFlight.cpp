/*
 * Shows a payment as a particle effect and then raises the coin counter, without touching the
 * stored total. LaunchForUI starts the effect where the camera sees a node, and its result, empty
 * or not, goes to LandRoutine, which waits out the flight and adds the coins.
 */
#include "src/economy/CoinFlight.h"

#include "engine/ui/RectTransformUtility.h"
#include "src/common/SceneObjectExtensions.h"
#include "src/economy/CounterAnimController.h"
#include "src/media/ParticleAttractor.h"
#include "src/media/ParticleBase.h"

eng::Vector3 CoinFlight::SeenThrough(eng::GameObject* node, eng::Camera* camera) {
    if (!node) return eng::Vector3(0, 0, 0);
    if (!camera) return node->transform()->position();
    // The point is projected to the screen and brought back at a fixed depth, so the start and end
    // of a flight lie at the same depth before the camera.
    const eng::Vector3 world = SceneObjectExtensions::GetWorldPos(node, camera);
    const eng::Vector2 screen = eng::RectTransformUtility::WorldToScreenPoint(camera, world);
    return camera->ScreenToWorldPoint(eng::Vector3(screen, ParticleManager::cSCREEN_POZITION_Z));
}

eng::Ref<eng::GameObject> CoinFlight::LaunchForUI(ParticleManager::ePARTICLE_TYPE type,
                                                  eng::GameObject* start, eng::Camera* camera) {
    ParticleManager* particles = ParticleManager::Instance();
    if (!particles || !camera || !start) return {};
    // A negative index means that no effect was created, and the caller then gets an empty
    // reference.
    const int index =
        particles->CreateParticleForUIPosition(type, SeenThrough(start, camera), camera, kEffectOrder);
    ParticleBase* particle = index >= 0 ? particles->GetParticle(type, index) : nullptr;
    return particle ? eng::Ref<eng::GameObject>(particle->gameObject()) : eng::Ref<eng::GameObject>();
}

eng::Routine CoinFlight::LandRoutine(eng::Ref<eng::GameObject> effect, std::optional<eng::Vector3> end,
                                     eng::Ref<CounterAnimController> counter, int coins) {
    if (effect) {
        if (auto* attractor = effect->GetComponentInChildren<ParticleAttractor>(true); attractor && end)
            attractor->transform()->SetPosition(*end);
        // The counter moves after this fixed time; the particles themselves are not watched.
        co_await eng::WaitSeconds{kFlightSeconds};
    }
    // Added to what the counter is heading for, never written over the stored total:
    // another payment may still be on its way.
    if (counter) counter->TargetParam(counter->TargetParam() + coins);
    while (effect && effect->activeSelf()) co_await eng::NextFrame{};
}
