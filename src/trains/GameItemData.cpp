/*
 * Runs a field item's idle animation and its one-time pickup. ItemAngSetting picks the idle state
 * for the view; the first contact with a train raises _DestoryFlag, shows a flash and starts the
 * routine that removes the object.
 */
#include "src/trains/GameItemData.h"

#include "engine/physics/Collider.h"
#include "src/media/ParticleManager.h"

const char* GameItemData::AnimName(eItemAnimType type) {
    switch (type) {
        case eItemAnimType::stay:
            return "stay";
        case eItemAnimType::item_get:
            return "item_get";
        case eItemAnimType::rotation:
            return "rotation";
        case eItemAnimType::TopViewRot:
            return "TopViewRot";
    }
    // Reached only by a value outside the enum, which then idles like stay.
    return "stay";
}

void GameItemData::ItemAngSetting(eItemAng setAngType) {
    if (!_ModelRoot) return;
    eng::Animator* anim = _myAnim.Get();
    if (!anim) return;
    if (setAngType == eItemAng::TopView) {
        anim->Play(AnimName(eItemAnimType::TopViewRot));
    } else if (setAngType == eItemAng::QuaterView) {
        anim->Play(AnimName(eItemAnimType::rotation));
    }
}

void GameItemData::OnTriggerEnter(eng::Collider& other) {
    // A train has several cars that can each enter the trigger; the flag lets the first one
    // through and ignores the rest.
    if (_DestoryFlag || !other.CompareTag(TrainTag)) return;
    _DestoryFlag = true;
    if (ParticleManager* particles = ParticleManager::Instance()) {
        // Without an effect node the flash appears at the item's own position.
        const eng::Transform* node = _ItemParticleNode ? _ItemParticleNode.Get() : transform();
        particles->CreateParticle(ParticleManager::ePARTICLE_TYPE::FLASH_03, nullptr, node->position(), 300,
                                  "Particle3D");
    }
    StartRoutine(DestoryAnimRoutine());
}

eng::Routine GameItemData::DestoryAnimRoutine() {
    // Without a state machine the item stays where it is; the flag keeps it quiet.
    if (_myAnim) eng::Destroy(gameObject());
    co_await eng::NextFrame{};
}
