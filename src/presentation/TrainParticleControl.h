#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// One per car: the steam smoke at the chimney and one exhaust puff per exhaust point.
// The effects are created from templates under carriers that follow the model's nodes
// (positions only), and destroyed again, unlike the pooled effects.
class TrainParticleControl : public eng::Component {
public:
    static constexpr int kCarrierCount = 2;
    // Names of the nodes a train model carries for its effects.
    static constexpr const char* kSmokeNodeName = "SmokeNode";
    static constexpr const char* kExhaustgasParentName = "ExhaustgasParent";

    eng::Ref<eng::Transform> _SmokeNode;
    eng::Ref<eng::Transform> _ExhaustgasParent;
    eng::Prefab _eff_smoke_Template;
    eng::Prefab _eff_Exhaustgas_Template;
    eng::Ref<eng::GameObject> _effSmokeCreateNode;
    std::vector<eng::Ref<eng::GameObject>> _effExhaustgas =
        std::vector<eng::Ref<eng::GameObject>>(kCarrierCount);
    std::vector<eng::Ref<eng::Transform>> _ExhaustgasNodeArray;
    std::vector<eng::Ref<eng::GameObject>> _InsExhaustgasEff;
    // The smoke instance, if any (read and written by the car).
    eng::Ref<eng::GameObject> _InsSmokeEff;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Takes the direct children of _ExhaustgasParent, in order, as the exhaust points and
    // empties the puff slots (removing any puffs). Runs on creation and on the first
    // frame; call it again when _ExhaustgasParent changes (a new model).
    void CollectExhaustgasNodes();
    void CreateSmakeParticle();
    void CreateExhaustgasParticle();
    void DesSmoke();
    void DesExhaustgas();

private:
    bool warnedMissingPoints_ = false;
};
