/*
 * Builds the trains' smoke and exhaust effects in code and registers the builder functions under
 * their prefab paths. Both builders create a root object, take the common particle setup from
 * AddSoftParticles and then fill in their own numbers. Smoke loops with a steady rate, while
 * exhaust is a single short puff.
 */
#include "src/presentation/TrainEffectTemplates.h"

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteLibrary.h"

namespace {

using PS = eng::ParticleSystem;
using eng::Vector4;

// Particles are simulated in world space, so those already emitted stay behind when the emitter
// moves on. Size and colour over lifetime are switched on here, and each builder supplies the
// keys.
PS* AddSoftParticles(eng::GameObject* root) {
    auto* ps = root->AddComponent<PS>();
    ps->texture = eng::SpriteLibrary::LoadTexture("Image/Particles/soft");
    ps->blend = eng::BlendMode::Alpha;
    ps->main.simulationSpace = PS::SimulationSpace::World;
    ps->shape.enabled = true;
    ps->shape.shapeType = PS::ShapeType::Sphere;
    ps->sizeOverLifetime.enabled = true;
    ps->colorOverLifetime.enabled = true;
    return ps;
}

}  // namespace

eng::GameObject* TrainEffectTemplates::BuildSmoke() {
    eng::GameObject* root = eng::GameObject::Create("eff_smoke");
    PS* ps = AddSoftParticles(root);
    ps->main.loop = true;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = {1.6f, 2.2f};
    ps->main.startSpeed = {0.3f, 0.8f};
    ps->main.startSize = {0.9f, 1.3f};
    ps->main.gravityModifier = -0.12f;  // rises
    ps->main.startColor = {Vector4(0.93f, 0.93f, 0.95f, 0.9f), Vector4(0.78f, 0.78f, 0.82f, 0.9f)};
    ps->main.maxParticles = 60;
    // At 14 a second and at most 2.2 s of life, about 31 particles are alive at once, well below
    // the limit of 60.
    ps->emission.rateOverTime = 14.0f;
    ps->shape.radius = 0.2f;
    ps->sizeOverLifetime.size.keys = {{0.0f, 0.5f}, {0.4f, 1.3f}, {1.0f, 2.4f}};
    // The alpha starts at 0 and peaks at a tenth of the lifetime, 0.16 to 0.22 s, so puffs do not
    // pop into view.
    ps->colorOverLifetime.color.keys = {
        {0.0f, Vector4(1, 1, 1, 0.0f)}, {0.1f, Vector4(1, 1, 1, 0.9f)}, {1.0f, Vector4(1, 1, 1, 0.0f)}};
    return root;
}

eng::GameObject* TrainEffectTemplates::BuildExhaustgas() {
    eng::GameObject* root = eng::GameObject::Create("eff_Exhaustgas");
    PS* ps = AddSoftParticles(root);
    ps->main.loop = false;
    ps->main.duration = 0.3f;
    ps->main.startLifetime = {0.6f, 0.9f};
    ps->main.startSpeed = {0.4f, 0.9f};
    ps->main.startSize = {0.35f, 0.55f};
    ps->main.gravityModifier = -0.05f;
    ps->main.startColor = {Vector4(0.55f, 0.55f, 0.58f, 0.55f), Vector4(0.7f, 0.7f, 0.72f, 0.55f)};
    ps->main.maxParticles = 12;
    // With no steady rate, the burst below is the only source of particles.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {PS::Burst{0.0f, 5, 1, 0.01f}};
    ps->shape.radius = 0.15f;
    ps->sizeOverLifetime.size.keys = {{0.0f, 0.6f}, {1.0f, 2.0f}};
    ps->colorOverLifetime.color.keys = {{0.0f, Vector4(1, 1, 1, 1)}, {1.0f, Vector4(1, 1, 1, 0)}};
    return root;
}

void TrainEffectTemplates::Register(eng::PrefabRegistry& registry) {
    registry.Register(kSmokePath, &BuildSmoke);
    registry.Register(kExhaustgasPath, &BuildExhaustgas);
}
