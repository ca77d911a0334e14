#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Core.h"
#include "src/media/ParticleManager.h"

// Lets an animation start particle effects at named points: its events call
// "CallCreateParticle" or "CallCreateParticleUIPosition" with a node id.
class AnimationParticleEvent : public eng::Component, public eng::AnimationEventReceiver {
public:
    struct AnimationParticleNode {
        int _NodeID = -1;
        // The object whose position (or, with _SettingParent, which itself) holds the effect.
        eng::Ref<eng::GameObject> _ParticleNode;
        ParticleManager::ePARTICLE_TYPE _ParticleType = ParticleManager::ePARTICLE_TYPE::NONE;
        int _OrderInLayer = -1;
        std::string _SettingLayer = "Default";
        bool _SettingParent = false;
    };

    std::vector<AnimationParticleNode> _ParticleNodeList;

    void CallCreateParticle(int NodeId);
    // In front of the first camera that draws the node's layer.
    void CallCreateParticleUIPosition(int NodeId);

    void OnAnimationEvent(const eng::AnimationEvent& event) override;

private:
    struct Request {
        const AnimationParticleNode* node = nullptr;
        eng::GameObject* target = nullptr;
        ParticleManager* manager = nullptr;
    };

    const AnimationParticleNode* FindNode(int nodeId) const;
    // The node, its object and the pool for a creation; none when the node is unknown,
    // logged when it has no object or there is no pool.
    std::optional<Request> PrepareRequest(int nodeId) const;
};
