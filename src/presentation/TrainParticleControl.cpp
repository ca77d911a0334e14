/*
 * Moves the effect carriers onto the model's nodes during Update and creates or destroys the smoke
 * and puffs under them. CollectExhaustgasNodes sizes both the node list and the puff slots, so it
 * has to run before CreateExhaustgasParticle can fill a slot. An index stands for the same exhaust
 * point in the carriers, the nodes and the slots.
 */
#include "src/presentation/TrainParticleControl.h"

#include <algorithm>

#include "engine/core/Log.h"

void TrainParticleControl::Awake() { CollectExhaustgasNodes(); }

void TrainParticleControl::Start() {
    // Puffs made before the first frame keep their slots.
    bool anyPuff = false;
    for (const auto& puff : _InsExhaustgasEff) anyPuff = anyPuff || puff.Get();
    if (!anyPuff) CollectExhaustgasNodes();
}

void TrainParticleControl::CollectExhaustgasNodes() {
    // The puffs go first, because the slots reset below hold the references needed to destroy
    // them.
    DesExhaustgas();
    _ExhaustgasNodeArray.clear();
    if (eng::Transform* parent = _ExhaustgasParent.Get()) {
        for (eng::Transform* child : parent->children()) _ExhaustgasNodeArray.emplace_back(child);
    }
    _InsExhaustgasEff.assign(_ExhaustgasNodeArray.size(), nullptr);
}

void TrainParticleControl::Update() {
    if (eng::GameObject* carrier = _effSmokeCreateNode.Get()) {
        if (eng::Transform* node = _SmokeNode.Get()) carrier->transform()->SetPosition(node->position());
    }
    // The lists can differ in length: with three nodes and two carriers, only indexes 0 and 1 are
    // followed.
    const size_t count = std::min(_effExhaustgas.size(), _ExhaustgasNodeArray.size());
    for (size_t i = 0; i < count && i < kCarrierCount; ++i) {
        eng::GameObject* carrier = _effExhaustgas[i].Get();
        eng::Transform* node = _ExhaustgasNodeArray[i].Get();
        if (carrier && node) carrier->transform()->SetPosition(node->position());
    }
}

void TrainParticleControl::CreateSmakeParticle() {
    eng::GameObject* carrier = _effSmokeCreateNode.Get();
    _InsSmokeEff = eng::Instantiate(_eff_smoke_Template, carrier ? carrier->transform() : nullptr);
}

void TrainParticleControl::CreateExhaustgasParticle() {
    for (size_t i = 0; i < _effExhaustgas.size(); ++i) {
        eng::GameObject* carrier = _effExhaustgas[i].Get();
        // The first empty carrier ends the loop, so carriers after it get no puff either.
        if (!carrier) break;
        if (i >= _InsExhaustgasEff.size()) {
            // A model with fewer exhaust points than carriers puffs from the ones it has.
            if (!warnedMissingPoints_)
                eng::Log::Warning("TrainParticleControl: no exhaust point for carrier " + std::to_string(i));
            warnedMissingPoints_ = true;
            break;
        }
        // A puff still in the slot is destroyed first, so repeated calls keep one per point.
        if (eng::GameObject* old = _InsExhaustgasEff[i].Get()) eng::Destroy(old);
        _InsExhaustgasEff[i] = eng::Instantiate(_eff_Exhaustgas_Template, carrier->transform());
    }
}

void TrainParticleControl::DesSmoke() {
    if (eng::GameObject* smoke = _InsSmokeEff.Get()) eng::Destroy(smoke);
}

void TrainParticleControl::DesExhaustgas() {
    for (const eng::Ref<eng::GameObject>& puff : _InsExhaustgasEff) {
        if (eng::GameObject* p = puff.Get()) eng::Destroy(p);
    }
}
