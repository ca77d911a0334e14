/*
 * Turns named animation events into particle effects. OnAnimationEvent picks one of two creation
 * methods by the event's function name and passes its integer on as a node id. Both methods go
 * through PrepareRequest, which gathers the node, its object and the particle manager, so they go
 * on only when all three exist. They differ in how they place the effect: at or under the object,
 * or through a camera that draws the object's layer.
 */
#include "src/media/AnimationParticleEvent.h"

#include "engine/render/Camera.h"

// With duplicate ids the first entry in the list wins. The pointer leads into _ParticleNodeList,
// so it must not be kept across a change to that list.
const AnimationParticleEvent::AnimationParticleNode* AnimationParticleEvent::FindNode(int nodeId) const {
    for (const AnimationParticleNode& node : _ParticleNodeList) {
        if (node._NodeID == nodeId) return &node;
    }
    return nullptr;
}

void AnimationParticleEvent::OnAnimationEvent(const eng::AnimationEvent& event) {
    if (event.functionName == "CallCreateParticle") {
        CallCreateParticle(event.intParameter);
    } else if (event.functionName == "CallCreateParticleUIPosition") {
        CallCreateParticleUIPosition(event.intParameter);
    }
}

std::optional<AnimationParticleEvent::Request> AnimationParticleEvent::PrepareRequest(int nodeId) const {
    const AnimationParticleNode* node = FindNode(nodeId);
    if (!node) return std::nullopt;
    Request request{node, node->_ParticleNode.Get(), ParticleManager::Instance()};
    if (!request.target || !request.manager) {
        eng::Log::Error("パーティクルを生成できません。 NodeID:" + std::to_string(nodeId));
        return std::nullopt;
    }
    return request;
}

void AnimationParticleEvent::CallCreateParticle(int NodeId) {
    const std::optional<Request> request = PrepareRequest(NodeId);
    if (!request) return;
    const AnimationParticleNode* node = request->node;
    eng::GameObject* target = request->target;
    ParticleManager* manager = request->manager;
    // A parented effect gets the transform and no position; a free one gets no parent and the
    // object's position at this moment, so later movement of the object is not passed on.
    if (node->_SettingParent) {
        manager->CreateParticle(node->_ParticleType, target->transform(), std::nullopt, node->_OrderInLayer,
                                node->_SettingLayer);
    } else {
        manager->CreateParticle(node->_ParticleType, nullptr, target->transform()->position(),
                                node->_OrderInLayer, node->_SettingLayer);
    }
}

void AnimationParticleEvent::CallCreateParticleUIPosition(int NodeId) {
    const std::optional<Request> request = PrepareRequest(NodeId);
    if (!request) return;
    const AnimationParticleNode* node = request->node;
    eng::GameObject* target = request->target;
    ParticleManager* manager = request->manager;
    eng::Camera* chosen = nullptr;
    for (eng::Camera* camera : eng::Camera::allCameras()) {
        eng::Log::Info(std::to_string(camera->cullingMask));
        // The first match in allCameras() order is taken. If no camera matches, chosen stays null
        // and no effect is created.
        if (eng::LayerMask::Contains(camera->cullingMask, target->layer()) ||
            camera->cullingMask == eng::LayerMask::kEverything) {
            chosen = camera;
            eng::Log::Info("カメラ" + camera->gameObject()->name() + " (Camera)" + "を設定");
            break;
        }
    }
    if (!chosen) return;
    manager->CreateParticleForUIPosition(node->_ParticleType, target->transform()->position(), chosen,
                                         node->_OrderInLayer);
}
