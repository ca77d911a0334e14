/*
 * Checks the particle simulation by counts, positions and play state, without drawing anything.
 * Most tests start from the same small emitter, change the settings that matter to them and
 * advance it in fixed frames of 1/60 s, so expected values follow from frame counts. The last two
 * tests build their own engines instead of using the fixture, because they compare whole runs:
 * equal seeds must give equal particles, and particles must not disturb the random numbers that
 * game code draws.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::ParticleSystem;
using eng::Vector3;
using eng::Vector4;

// The timings below rest on these values: a cycle of 1 s, a life of 0.5 s, 30 particles per second
// and a burst of 5 at time 0. A burst lists its time, count, repeats and the interval between
// repeats. An engine with a loaded scene must exist, since the object is created in it.
ParticleSystem* MakeBurstSystem(bool loop) {
    eng::GameObject* go = eng::GameObject::Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.duration = 1.0f;
    ps->main.loop = loop;
    ps->main.startLifetime = 0.5f;
    ps->main.startSpeed = {1, 3};
    ps->main.startSize = {0.2f, 0.4f};
    ps->emission.rateOverTime = 30;
    ps->emission.bursts = {{0.0f, 5, 1, 0.01f}};
    ps->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    return ps;
}

class ParticleSystemTest : public test::EngineTest {};

TEST_F(ParticleSystemTest, OneShotEndsAfterDurationPlusLifetime) {
    ParticleSystem* ps = MakeBurstSystem(false);
    EXPECT_TRUE(ps->isPlaying());  // playOnAwake
    Step();
    EXPECT_GE(ps->particleCount(), 5);  // the burst at 0 plus the rate
    // 60 frames of 1/60 s: emission ends at 1.0 s, the last particles die 0.5 s later.
    Step(59);
    // A one-shot that has run its course is no longer emitting but still counts as playing until
    // its last particle dies. Calling Stop differs: there isPlaying turns false at once, while
    // particles are still alive.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(ps->isPlaying());
    Step(27);  // 1.45 s
    EXPECT_TRUE(ps->IsAlive());
    Step(5);  // past 1.5 s plus a frame
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, RateAndBurstCountsOverALoop) {
    ParticleSystem* ps = MakeBurstSystem(true);
    // A life of 10 s outlasts the 2 s run, and the limit is far above the expected 98, so no
    // particle dies or is refused and the count equals the number born.
    ps->main.startLifetime = 10.0f;
    ps->main.maxParticles = 10000;
    // The second burst fires twice per cycle, 7 particles at 0.5 s and 7 more at 0.75 s.
    ps->emission.bursts = {{0.0f, 5, 1, 0.01f}, {0.5f, 7, 2, 0.25f}};
    Step(120);  // two full cycles of 1 s
    // Per cycle: 30 from the rate, 5 + 7 + 7 from the bursts.
    EXPECT_NEAR(ps->particleCount(), 2 * (30 + 19), 1);
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishClearRemovesThem) {
    ParticleSystem* ps = MakeBurstSystem(true);
    Step(10);
    const int before = ps->particleCount();
    ASSERT_GT(before, 0);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Step(5);
    EXPECT_LE(ps->particleCount(), before);  // none born
    // 45 frames since Stop make 0.75 s, longer than the 0.5 s that any particle lives.
    Step(40);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    Step(3);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, GameTimeDrivesItAndTimeScaleZeroFreezesIt) {
    ParticleSystem* ps = MakeBurstSystem(true);
    Step(6);
    const int count = ps->particleCount();
    const Vector3 frozen = ps->particles()[0].position;
    eng::Time::SetTimeScale(0);
    Step(30);
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_EQ(ps->particles()[0].position, frozen);
    // The unscaled clock runs on at time scale 0. The first particle is at most 8 frames old by
    // the end, well within its life, and has a speed of at least 1, so it must have moved.
    ps->main.useUnscaledTime = true;
    Step(2);
    EXPECT_NE(ps->particles()[0].position, frozen);
}

TEST_F(ParticleSystemTest, ChildrenFollowPlayAndStopAndCountForIsAlive) {
    ParticleSystem* parent = MakeBurstSystem(true);
    eng::GameObject* child = eng::GameObject::Create("Child", parent->transform());
    auto* c = child->AddComponent<ParticleSystem>();
    c->main.startLifetime = 2.0f;
    c->emission.rateOverTime = 100;
    // The child began playing on its own when it was added. Stopping and clearing both first makes
    // sure that the Play below is what starts it again.
    parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(c->isPlaying());
    parent->Play();
    EXPECT_TRUE(c->isPlaying());
    Step(5);
    ASSERT_GT(c->particleCount(), 0);
    parent->Stop();
    EXPECT_FALSE(c->isEmitting());
    Step(40);  // the parent's 0.5 s particles are gone, the child's 2 s ones are not
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_GT(c->particleCount(), 0);
    EXPECT_TRUE(parent->IsAlive(true));
    EXPECT_FALSE(parent->IsAlive(false));
}

TEST_F(ParticleSystemTest, DeactivationClearsAndReactivationReplays) {
    ParticleSystem* ps = MakeBurstSystem(false);
    Step(10);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem* local = MakeBurstSystem(true);
    ParticleSystem* world = MakeBurstSystem(true);
    world->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    // With no radius and no speed, particles are born exactly at the emitter and stay there, so
    // any later difference comes from the simulation space alone.
    local->shape.radius = world->shape.radius = 0;
    local->main.startSpeed = world->main.startSpeed = 0;
    Step(1);
    local->transform()->SetPosition(Vector3(100, 0, 0));
    world->transform()->SetPosition(Vector3(100, 0, 0));
    // No step runs after the move. A local particle follows its emitter to x = 100 at once, while
    // a world one stays at 0, where it was born, and the bounds have to reach back to it.
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 100, 1e-4);
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 0, 1e-4);
    EXPECT_TRUE(world->bounds().Contains(Vector3(0)));
}

TEST_F(ParticleSystemTest, GravityAndOverLifetimeModules) {
    ParticleSystem* ps = MakeBurstSystem(true);
    ps->shape.radius = 0;
    ps->main.startSpeed = 0;
    ps->main.gravityModifier = 1;
    ps->main.startSize = 1;
    ps->main.startColor = Vector4(1, 0, 0, 1);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color.keys = {{0, Vector4(1, 1, 1, 1)}, {1, Vector4(1, 1, 1, 0)}};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size.keys = {{0, 1}, {1, 3}};
    // Emission is switched off and the system emptied, so that particles()[0] is sure to be the
    // one emitted by hand.
    ps->emission.rateOverTime = 0;
    ps->emission.bursts.clear();
    ps->Clear();
    ps->Emit(1);
    ps->Simulate(0.25f);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.25f, 1e-4);
    // The size curve goes from 1 to 3, so halfway it gives 2, times the start size of 1.
    EXPECT_NEAR(ps->CurrentSize(p), 2.0f, 1e-4);  // half its 0.5 s life
    // The start colour is multiplied by the gradient: red times white stays red, and alpha is
    // halfway from 1 to 0.
    const Vector4 c = ps->CurrentColor(p);
    EXPECT_NEAR(c.r, 1, 1e-5);
    EXPECT_NEAR(c.g, 0, 1e-5);
    EXPECT_NEAR(c.a, 0.5f, 1e-4);
}

// Each call builds and destroys its own engine, so nothing carries over between runs. 45 frames
// are 0.75 s, long enough for the first particles to have died, which puts removal under test too.
// Positions are listed by object and then by particle, and are compared exactly.
std::vector<Vector3> RunAndRecord(uint32_t seed) {
    eng::EngineOptions options;
    options.seed = seed;
    eng::Engine engine(options);
    engine.RegisterScene("S", [] {
        MakeBurstSystem(true);
        MakeBurstSystem(true);
    });
    engine.LoadSceneImmediate("S");
    engine.StepFrames(45);
    std::vector<Vector3> out;
    for (const auto& obj : engine.objects()) {
        if (auto* ps = obj->GetComponent<ParticleSystem>()) {
            for (const auto& p : ps->particles()) out.push_back(p.position);
        }
    }
    return out;
}

TEST(ParticleDeterminismTest, SameSeedSameParticlesOtherSeedOthers) {
    const auto a = RunAndRecord(7);
    const auto b = RunAndRecord(7);
    const auto c = RunAndRecord(8);
    ASSERT_GT(a.size(), 10u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(ParticleDeterminismTest, ParticlesLeaveTheGameRandomSequenceAlone) {
    auto draw = [](bool withParticles) {
        eng::Engine engine{eng::EngineOptions{}};
        engine.RegisterScene("S", [withParticles] {
            if (withParticles) MakeBurstSystem(true);
        });
        engine.LoadSceneImmediate("S");
        engine.StepFrames(20);
        // Both runs use the same default seed, so the first number drawn after 20 frames differs
        // if the particles took any from the game's sequence. The wide range makes a match by
        // chance very unlikely.
        return eng::Random::Range(0, 1000000);
    };
    EXPECT_EQ(draw(false), draw(true));
}

}  // namespace
