#pragma once

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace test {

// Writes every trigger callback its object gets into a log shared by the test, as
// "object:Phase:other@step" (step counted from 1), so that a destroyed object's silence
// can still be read.
struct TriggerRecorder : eng::Component {
    std::vector<std::string>* log = nullptr;

    void OnTriggerEnter(eng::Collider& other) override { Add("Enter", other); }
    void OnTriggerStay(eng::Collider& other) override { Add("Stay", other); }
    void OnTriggerExit(eng::Collider& other) override { Add("Exit", other); }
    void Add(const char* phase, eng::Collider& other) {
        const auto step = eng::Engine::Current().time().fixedStepCount + 1;
        log->push_back(gameObject()->name() + ":" + phase + ":" + other.gameObject()->name() + "@" +
                       std::to_string(step));
    }
};

class PhysicsTest : public EngineTest {
protected:
    eng::BoxCollider* MakeBox(const std::string& name, const eng::Vector3& position,
                              const eng::Vector3& size = eng::Vector3(1), bool trigger = false,
                              eng::Transform* parent = nullptr) {
        eng::GameObject* go = eng::GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    TriggerRecorder* Record(eng::Component* on) {
        auto* recorder = on->gameObject()->AddComponent<TriggerRecorder>();
        recorder->log = &events;
        return recorder;
    }
    // Runs frames until `count` more fixed steps have happened (a 1/60 s frame runs at
    // most one).
    void StepFixed(int count) {
        const uint64_t target = engine->time().fixedStepCount + static_cast<uint64_t>(count);
        while (engine->time().fixedStepCount < target) Step();
    }
    eng::PhysicsSystem& physics() { return engine->GetSystem<eng::PhysicsSystem>(); }

    std::vector<std::string> events;
};

}  // namespace test
