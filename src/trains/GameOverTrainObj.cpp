/*
 * Throws a crashed car's body about and removes it after LifeSeconds. Collision and derailment
 * share one sequence: a spark, random pushes and spins along the body's own axes, then a timed
 * destroy.
 */
#include "src/trains/GameOverTrainObj.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "src/media/ParticleManager.h"

void GameOverTrainObj::CollisionTrain() { ComicalCrashTrain(); }

void GameOverTrainObj::DerailmentTrain() { ComicalCrashTrain(); }

void GameOverTrainObj::ComicalCrashTrain() {
    eng::Rigidbody* body = _myRigid.Get();
    eng::Transform* node = GetRigidNode();
    if (ParticleManager* particles = ParticleManager::Instance(); particles && node) {
        particles->CreateParticle(ParticleManager::ePARTICLE_TYPE::eff_cmn_spark_01, node, node->position(),
                                  300, "Particle3D");
    }
    // Drawn in this order whether or not there is a body, so a run stays repeatable.
    const float a = eng::Random::Range(100.0f, 150.0f);
    const float b = eng::Random::Range(-50.0f, 100.0f);
    const float c = eng::Random::Range(-20.0f, 5.0f);
    const float d = eng::Random::Range(-30.0f, 50.0f);
    const float e = eng::Random::Range(-30.0f, 50.0f);
    const float f = eng::Random::Range(-30.0f, 50.0f);
    // The node is the body's own transform, so without a body there is neither spark nor throw,
    // yet the object is still removed on time.
    if (body && node) {
        // The ranges shape the throw: upward by at least 100, sideways more often to the right,
        // and mostly backward, since c runs from -20 to 5.
        body->AddForce(node->up() * a, eng::ForceMode::Impulse);
        body->AddForce(node->right() * b, eng::ForceMode::Impulse);
        body->AddForce(node->forward() * c, eng::ForceMode::Impulse);
        body->SetMaxAngularVelocity(d);
        // VelocityChange ignores mass, so the spin is the same for light and heavy bodies, unlike
        // the impulses above.
        body->AddTorque(node->up() * d, eng::ForceMode::VelocityChange);
        body->AddTorque(node->right() * e, eng::ForceMode::VelocityChange);
        body->AddTorque(node->forward() * f, eng::ForceMode::VelocityChange);
    }
    StartRoutine(MyDestroy());
}

eng::Routine GameOverTrainObj::MyDestroy() {
    co_await eng::WaitSeconds{LifeSeconds};
    eng::Destroy(gameObject());
    co_await eng::NextFrame{};
}
