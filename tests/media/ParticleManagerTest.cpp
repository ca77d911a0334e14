/*
 * Runs a real particle manager in a headless engine and checks it by counting frames. A test
 * builds the manager from small made-up templates or from the game's registered ones, and lets one
 * frame pass so that the pools exist. It then takes instances by type and index and watches them
 * come back: by running out of time, by an explicit stop, by a reset or after the loss of their
 * parent. The manager's free list tells which indices were returned and in what order, while the
 * object's active flag and parent tell where the instance itself went.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "src/common/GameLayers.h"
#include "src/content/ParticleTemplates.h"
#include "src/media/AnimationParticleEvent.h"
#include "src/media/ParticleAttractor.h"
#include "src/media/ParticleBase.h"
#include "src/media/ParticleManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using Type = ParticleManager::ePARTICLE_TYPE;

// The defaults describe a one-shot coin effect of 0.5 s. An endTime of 0 leaves the end to be
// taken from the system's duration. Tests fill this struct by position, so the order of the fields
// matters.
struct TemplateLook {
    Type type = Type::COIN_GET;
    std::string systemName = "System";
    bool loop = false;
    float duration = 0.5f;
    float endTime = 0.0f;
};

// A one-system effect; its system's object name tells which template an instance came from.
eng::Prefab MakeTemplate(const TemplateLook& look) {
    // The look is copied into the builder, because the builder runs later, when the temporary that
    // was passed in may be gone.
    return eng::Prefab{"Test/" + look.systemName, [look] {
                           eng::GameObject* root = eng::GameObject::Create("Effect");
                           auto* base = root->AddComponent<ParticleBase>();
                           base->_ParticleType = look.type;
                           base->_LoopFlag = look.loop;
                           base->EndTime_ = look.endTime;
                           eng::GameObject* holder =
                               eng::GameObject::Create(look.systemName, root->transform());
                           auto* ps = holder->AddComponent<eng::ParticleSystem>();
                           // With playOnAwake off, a system found playing after CreateParticle was
                           // started by the manager and not by its own waking up.
                           ps->main.playOnAwake = false;
                           ps->main.loop = look.loop;
                           ps->main.duration = look.duration;
                           // At 60 frames a second 0.3 s is 18 frames; the soft end of a looping
                           // effect is measured against this.
                           ps->main.startLifetime = 0.3f;
                           ps->emission.rateOverTime = 20.0f;
                           // None of the tests passes 7 as an order, so reading 7 after a stop
                           // means that the template's value was restored.
                           ps->sortingOrder = 7;
                           base->_ParticleSystemList.emplace_back(ps);
                           return root;
                       }};
}

class ParticlePoolTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // The tests ask for layers by name and by number, so the game's layers are registered as
        // soon as the engine is up.
        GameLayers::Register();
    }

    // A manager with the given pool list; its pools exist after one frame.
    ParticleManager* MakeManager(std::vector<ParticleManager::ParticleListBase> list, bool build = true) {
        eng::GameObject* go = eng::GameObject::Create("ParticleManager");
        auto* manager = go->AddComponent<ParticleManager>();
        // The component is already added at this point. That is early enough, because the pools
        // are built from the list in the first frame.
        manager->_SetParticleList = std::move(list);
        // Passing false lets a test look at the manager before its pools exist, or keep a
        // reference to one that is about to go; the caller then steps by itself.
        if (build) Step();
        return manager;
    }
    ParticleManager* MakePool(const TemplateLook& look, int count) {
        return MakeManager({{MakeTemplate(look), count}});
    }

    // Returns a copy, so the answer does not change with later calls. at() throws for a type
    // without a pool, so ask only for types that were in the manager's list.
    static std::deque<int> Free(const ParticleManager& m, Type type) {
        return m.getCreatePossibleList_().at(type);
    }
    // The index must lie inside the pool: GetParticle answers null outside it, and the result is
    // used directly.
    static bool Active(const ParticleManager& m, Type type, int index) {
        return m.GetParticle(type, index)->gameObject()->activeSelf();
    }
    // A fresh engine with exact binary frame times, so sums of game time carry no rounding.
    void RestartEngine(double frameSeconds) {
        // Assigning the new engine straight away would construct it while the old one still lived;
        // the reset keeps the two from overlapping. Take pointers to objects only after this call,
        // since those from the old engine no longer count.
        engine.reset();
        eng::EngineOptions options;
        options.frameSeconds = frameSeconds;
        engine = std::make_unique<eng::Engine>(options);
        engine->RegisterScene("TestScene", [] {});
        engine->LoadSceneImmediate("TestScene");
    }
};

TEST_F(ParticlePoolTest, PoolHandsOutFreeIndicesFirstInFirstOut) {
    ParticleManager* early = MakeManager({{MakeTemplate({}), 3}}, false);
    EXPECT_FALSE(early->getInitFlag_());
    EXPECT_EQ(early->CreateParticle(Type::COIN_GET), -1) << "no pool before the first frame";
    Step();
    ParticleManager& m = *early;
    ASSERT_TRUE(m.getInitFlag_());
    EXPECT_EQ(ParticleManager::Instance(), &m);

    EXPECT_EQ(m.CreateParticle(Type::COIN_GET), 0);
    EXPECT_EQ(m.CreateParticle(Type::COIN_GET), 1);
    EXPECT_EQ(m.CreateParticle(Type::COIN_GET), 2);
    // The answer -1 covers different cases: no first frame yet, every instance in use, and a type
    // that the list never named. The pool does not grow to serve a fourth request.
    EXPECT_EQ(m.CreateParticle(Type::COIN_GET), -1);
    EXPECT_EQ(m.CreateParticle(Type::FLASH_03), -1) << "a type without a pool";
    EXPECT_TRUE(Active(m, Type::COIN_GET, 2));

    m.NotActiveParticle(Type::COIN_GET, 1);
    m.NotActiveParticle(Type::COIN_GET, 0);
    m.NotActiveParticle(Type::COIN_GET, 0);  // a second stop must not free it twice
    EXPECT_FALSE(Active(m, Type::COIN_GET, 1));
    // The queue holds 1 before 0 because that is the order of the stops. The next two requests
    // take them in the same order, where a search for the lowest free index would hand out 0
    // first. Had the repeated stop counted, the queue would be 1, 0, 0 and a third request would
    // get a running instance.
    EXPECT_EQ(Free(m, Type::COIN_GET), (std::deque<int>{1, 0}));
    EXPECT_EQ(m.CreateParticle(Type::COIN_GET), 1);
    EXPECT_EQ(m.CreateParticle(Type::COIN_GET), 0);
    EXPECT_EQ(m.CreateParticle(Type::COIN_GET), -1);

    // A second manager (a scene's own copy) goes; the first keeps its pools.
    eng::Ref<eng::GameObject> copy = MakeManager({{MakeTemplate({}), 1}}, false)->gameObject();
    Step();
    // The Ref reads false once its object is destroyed, which a raw pointer could not tell.
    EXPECT_FALSE(copy);
    EXPECT_EQ(ParticleManager::Instance(), &m);
    EXPECT_TRUE(Active(m, Type::COIN_GET, 0));

    // Valid indices run from 0 to 2. Beyond them, below them or for a type without a pool the
    // look-up answers null, so callers can test the result.
    EXPECT_EQ(m.GetParticle(Type::COIN_GET, 3), nullptr);
    EXPECT_EQ(m.GetParticle(Type::COIN_GET, -1), nullptr);
    EXPECT_EQ(m.GetParticle(Type::FLASH_03, 0), nullptr);
}

TEST_F(ParticlePoolTest, FirstEntryOfATypeDecidesItsPool) {
    ParticleManager& m = *MakeManager({{MakeTemplate({Type::COIN_GET, "First"}), 2},
                                       {MakeTemplate({Type::COIN_GET, "Second"}), 5},
                                       {MakeTemplate({Type::FLASH_03, "Flash"}), 1}});
    // COIN_GET is listed with 2 and then with 5 instances. The pool has 2, not 5 or 7: the later
    // entry neither replaces nor extends the first one.
    ASSERT_EQ(m.getCreateParticleList_().at(Type::COIN_GET).size(), 2u);
    EXPECT_EQ(Free(m, Type::COIN_GET), (std::deque<int>{0, 1}));
    EXPECT_EQ(Free(m, Type::FLASH_03), (std::deque<int>{0}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m.GetParticle(Type::COIN_GET, i)->transform()->GetChild(0)->gameObject()->name(), "First");
    }
    // The copy that revealed the second entry's type went at the end of the first frame.
    EXPECT_EQ(m.transform()->childCount(), 3);
}

struct EndTimeCase {
    double frameSeconds;
    float timeScale;
    int framesStillActive;  // frames whose game time adds up to exactly 1.0 s
};

// A fixture of its own, because TEST_P needs the parameter interface and the plain tests of the
// base class have no parameter.
class ParticleEndTimeTest : public ParticlePoolTest, public ::testing::WithParamInterface<EndTimeCase> {};

TEST_P(ParticleEndTimeTest, OneShotReturnsOnFirstFramePastItsEndTime) {
    const EndTimeCase c = GetParam();
    // This comes before the pool is made, since it throws away the engine from SetUp with
    // everything in it.
    RestartEngine(c.frameSeconds);
    // EndTime_ comes from the system's duration of 1.0 s.
    ParticleManager& m = *MakePool({Type::COIN_GET, "System", false, 1.0f, 0.0f}, 2);
    EXPECT_FLOAT_EQ(m.GetParticle(Type::COIN_GET, 0)->getEndTime_(), 1.0f);
    // Set before the effect starts, so that each counted frame runs at this scale.
    eng::Time::SetTimeScale(c.timeScale);
    ASSERT_EQ(m.CreateParticle(Type::COIN_GET), 0);
    Step(c.framesStillActive);
    EXPECT_TRUE(Active(m, Type::COIN_GET, 0)) << "exactly 1.0 s is not past the end";
    EXPECT_EQ(Free(m, Type::COIN_GET), (std::deque<int>{1}));
    Step();
    EXPECT_FALSE(Active(m, Type::COIN_GET, 0));
    // Index 0 joins behind 1, which was never taken, so the next request would get 1.
    EXPECT_EQ(Free(m, Type::COIN_GET), (std::deque<int>{1, 0}));
    // The counter is back at zero, so the next use of this instance gets its full time.
    EXPECT_FLOAT_EQ(m.GetParticle(Type::COIN_GET, 0)->getTimeCount_(), 0.0f);
}

// Each row adds up to 1.0 s of game time: 8 x 0.125 x 1, 4 x 0.125 x 2 and 8 x 0.25 x 0.5. In real
// time the last two rows take 0.5 s and 2 s, so they fail if the end is counted in unscaled time.
// All the factors are powers of two, which keeps the sums exact; with 1/60 s frames the boundary
// could fall one frame off.
INSTANTIATE_TEST_SUITE_P(GameTime, ParticleEndTimeTest,
                         ::testing::Values(EndTimeCase{0.125, 1.0f, 8}, EndTimeCase{0.125, 2.0f, 4},
                                           EndTimeCase{0.25, 0.5f, 8}));

TEST_F(ParticlePoolTest, PlacementLayerAndOrderOfAStartedEffect) {
    ParticleManager& m = *MakePool({}, 1);
    ParticleBase* p = m.GetParticle(Type::COIN_GET, 0);
    eng::ParticleSystem* ps = p->_ParticleSystemList[0].Get();
    eng::GameObject* node = eng::GameObject::Create("Node");
    node->transform()->SetPosition(eng::Vector3(5, 0, 0));

    // With a parent and no position, the effect hangs under the node and lands exactly on it, at
    // (5, 0, 0).
    ASSERT_EQ(m.CreateParticle(Type::COIN_GET, node->transform(), std::nullopt, 42, "Particle3D"), 0);
    EXPECT_EQ(p->transform()->parent(), node->transform());
    EXPECT_EQ(p->transform()->position(), eng::Vector3(5, 0, 0));
    EXPECT_EQ(ps->gameObject()->layer(), GameLayers::Particle3D);
    EXPECT_EQ(ps->sortingOrder, 42);
    EXPECT_TRUE(ps->isPlaying());

    // A stop gives back the parent and the sorting order but leaves the layer alone, and the next
    // two starts build on that.
    m.NotActiveParticle(Type::COIN_GET, 0);
    EXPECT_EQ(p->transform()->parent(), m.transform());
    EXPECT_EQ(ps->sortingOrder, 7) << "the template's order comes back";

    // An empty layer name (and an unknown one) keeps the layer of the last use.
    ASSERT_EQ(m.CreateParticle(Type::COIN_GET, nullptr, eng::Vector3(1, 2, 3), 300, ""), 0);
    EXPECT_EQ(ps->gameObject()->layer(), GameLayers::Particle3D);
    EXPECT_EQ(p->transform()->position(), eng::Vector3(1, 2, 3));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << "an empty name is no layer look-up";
    m.NotActiveParticle(Type::COIN_GET, 0);
    // An unknown name leaves the layer alone just like an empty one, but it is looked up, and so
    // it logs a warning that contains the name.
    ASSERT_EQ(m.CreateParticle(Type::COIN_GET, nullptr, std::nullopt, 300, "NoSuchLayer"), 0);
    EXPECT_EQ(ps->gameObject()->layer(), GameLayers::Particle3D);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "NoSuchLayer"));
}

// The ways to end a looping effect that are tried here: a soft end that lets the living particles
// fly on, an immediate stop of one instance, and an immediate reset through the manager.
enum class LoopEnd { EndParticleCreate, NotActiveParticle, ParticleReset };

class ParticleLoopTest : public ParticlePoolTest, public ::testing::WithParamInterface<LoopEnd> {};

TEST_P(ParticleLoopTest, LoopingEffectStaysUntilStopped) {
    ParticleManager& m = *MakePool({Type::eff_light, "Glow", true, 0.5f, 0.0f}, 1);
    eng::GameObject* node = eng::GameObject::Create("Finger");
    ASSERT_EQ(m.CreateParticle(Type::eff_light, node->transform()), 0);
    ParticleBase* p = m.GetParticle(Type::eff_light, 0);
    // Time alone does not end a loop. A one-shot effect with the same 0.5 s duration would be back
    // after about 30 of these 600 frames.
    Step(600);  // 10 s, far past every duration
    ASSERT_TRUE(p->gameObject()->activeSelf());
    EXPECT_GT(p->_ParticleSystemList[0]->particleCount(), 0);

    switch (GetParam()) {
        case LoopEnd::EndParticleCreate: {
            // Only this branch has to step: new particles stop coming, but the instance stays
            // active until the last ones have died. The other two take effect within the call.
            p->EndParticleCreate();
            Step();
            EXPECT_TRUE(p->gameObject()->activeSelf()) << "its last particles still fly";
            // Starts at 1 to count the step just made. The limit of 120 keeps the loop from
            // running forever if the effect never ends.
            int frames = 1;
            while (p->gameObject()->activeSelf() && frames < 120) {
                Step();
                ++frames;
            }
            // 0.3 s of particle life, then one more frame to see them gone.
            EXPECT_LE(frames, 24);
            break;
        }
        case LoopEnd::NotActiveParticle:
            m.NotActiveParticle(Type::eff_light, 0);
            break;
        case LoopEnd::ParticleReset:
            m.ParticleReset();
            break;
    }
    // However the effect ended, the instance must be inactive, back under the manager and listed
    // as free once. The last request then shows that the index can be used again.
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->transform()->parent(), m.transform());
    EXPECT_EQ(Free(m, Type::eff_light), (std::deque<int>{0}));
    EXPECT_EQ(m.CreateParticle(Type::eff_light), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, ParticleLoopTest,
                         ::testing::Values(LoopEnd::EndParticleCreate, LoopEnd::NotActiveParticle,
                                           LoopEnd::ParticleReset));

TEST_F(ParticlePoolTest, InstanceDestroyedWithItsParentIsRebuilt) {
    ParticleManager& m = *MakePool({}, 2);
    eng::GameObject* node = eng::GameObject::Create("ScreenNode");
    ASSERT_EQ(m.CreateParticle(Type::COIN_GET, node->transform()), 0);
    // The running instance is a child of the node, so it dies with it and leaves a gap at index 0
    // of the pool.
    eng::Destroy(node);
    Step();  // destroyed at the end of this frame
    Step();  // rebuilt by the manager
    ParticleBase* p = m.GetParticle(Type::COIN_GET, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->transform()->parent(), m.transform());
    // The rebuilt instance keeps its index 0, and the index becomes free again. It queues behind
    // 1, which was never out.
    EXPECT_EQ(Free(m, Type::COIN_GET), (std::deque<int>{1, 0}));
}

TEST_F(ParticlePoolTest, AnimationEventsStartEffectsAtTheirNodes) {
    ParticleManager& m = *MakePool({}, 2);
    auto makeCamera = [](const char* name, int mask, eng::Vector3 at) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* cam = go->AddComponent<eng::Camera>();
        cam->cullingMask = mask;
        return cam;
    };
    // Each camera draws a single layer, given as one bit of its mask. The node below is on
    // Particle2D, so the UI camera is the one that sees it, even though the field camera was
    // created first.
    makeCamera("FieldCamera", 1 << GameLayers::Particle3D, eng::Vector3(0, 0, -10));
    eng::Camera* ui = makeCamera("UICamera", 1 << GameLayers::Particle2D, eng::Vector3(100, 0, 0));

    eng::GameObject* node = eng::GameObject::Create("Node");
    node->SetLayer(GameLayers::Particle2D);
    node->transform()->SetPosition(eng::Vector3(101, 1, 20));
    auto* events = eng::GameObject::Create("Anim")->AddComponent<AnimationParticleEvent>();
    // The leading number is what an event's intParameter is matched against; the sorting order and
    // a layer name follow the type.
    events->_ParticleNodeList = {{3, node, Type::COIN_GET, 300, "Particle3D", true},
                                 {5, node, Type::COIN_GET, 120, "Default", false}};

    eng::AnimationEvent event;
    // The event carries the method to call as text, so these names must match what the component
    // accepts.
    event.functionName = "CallCreateParticle";
    event.intParameter = 3;
    events->OnAnimationEvent(event);
    EXPECT_EQ(m.GetParticle(Type::COIN_GET, 0)->transform()->parent(), node->transform());

    event.functionName = "CallCreateParticleUIPosition";
    event.intParameter = 5;
    events->OnAnimationEvent(event);
    ParticleBase* p = m.GetParticle(Type::COIN_GET, 1);
    ASSERT_TRUE(p->gameObject()->activeSelf());
    // The first text is the field camera's mask as a number; the second says that the UI camera
    // has been set.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, std::to_string(1 << GameLayers::Particle3D)));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "カメラUICamera (Camera)を設定"));
    // Where the UI camera sees the node, one unit in front of it.
    const eng::Vector3 at = p->transform()->position();
    EXPECT_NEAR(at.z, ui->transform()->position().z + ParticleManager::cSCREEN_POZITION_Z, 1e-4f);
    const eng::Vector3 seen = ui->WorldToViewportPoint(node->transform()->position());
    const eng::Vector3 placed = ui->WorldToViewportPoint(at);
    // Equal viewport x and y mean that the effect appears on the screen just where the node does,
    // although the node is 20 units away from the camera and the effect only one.
    EXPECT_NEAR(placed.x, seen.x, 1e-4f);
    EXPECT_NEAR(placed.y, seen.y, 1e-4f);
    // Entry 5 names the Default layer, yet the effect is on Particle2D, the layer of the node and
    // of the UI camera's mask. Its order of 120 is used as given.
    EXPECT_EQ(p->_ParticleSystemList[0]->gameObject()->layer(), GameLayers::Particle2D);
    EXPECT_EQ(p->_ParticleSystemList[0]->sortingOrder, 120);

    event.intParameter = 99;  // no such node
    events->OnAnimationEvent(event);
    // The unknown number stopped neither of the two running effects, so the pool of 2 is still
    // exhausted.
    EXPECT_EQ(m.CreateParticle(Type::COIN_GET), -1);
}

TEST_F(ParticlePoolTest, EveryTemplateBuildsWithItsOwnType) {
    // Puts the game's templates into the engine's prefab table, where LoadPrefab finds them by
    // path.
    ParticleTemplates::Register(engine->prefabs());
    for (const ParticleTemplates::Entry& entry : ParticleTemplates::Entries()) {
        const std::string path = ParticleTemplates::PathOf(entry.type);
        SCOPED_TRACE(path);
        auto prefab = eng::Resources::LoadPrefab(path);
        ASSERT_TRUE(prefab);
        eng::GameObject* go = eng::Instantiate(*prefab);
        ASSERT_NE(go, nullptr);
        auto* base = go->GetComponent<ParticleBase>();
        ASSERT_NE(base, nullptr);
        // The part after the last slash is the type's name, as COIN_GET in
        // Prefabs/Particle/COIN_GET. Without a slash rfind gives npos, npos + 1 wraps to 0, and
        // the whole path would be compared.
        EXPECT_EQ(ParticleManager::ParticleTypeName(base->getParticleType_()),
                  path.substr(path.rfind('/') + 1));
        EXPECT_FALSE(base->_ParticleSystemList.empty());
        EXPECT_GT(entry.createVal, 0);
        const bool coins = entry.type == Type::COIN_GET || entry.type == Type::COIN_GET_SCRATCH;
        auto* attractor = go->GetComponentInChildren<ParticleAttractor>();
        // Checked both ways: a coin effect without an attractor fails, and so does any other
        // effect that has one.
        EXPECT_EQ(attractor != nullptr, coins);
        if (attractor) {
            EXPECT_FALSE(attractor->_Coins.empty());
        }
        eng::Destroy(go);
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << "every sprite loads";

    // The manager template pools every type and starts each of them.
    auto prefab = eng::Resources::LoadPrefab("Prefabs/System/ParticleManager");
    ASSERT_TRUE(prefab);
    auto* m = eng::Instantiate(*prefab)->GetComponent<ParticleManager>();
    Step();
    float longest = 0.0f;
    for (const ParticleTemplates::Entry& entry : ParticleTemplates::Entries()) {
        EXPECT_EQ(Free(*m, entry.type).size(), static_cast<size_t>(entry.createVal));
        // Each type is asked for once from a full pool, so each answer must be index 0.
        EXPECT_EQ(m->CreateParticle(entry.type, nullptr, eng::Vector3(0), 300, "Particle3D"), 0);
        longest = std::max(longest, m->GetParticle(entry.type, 0)->getEndTime_());
    }
    EXPECT_LT(longest, 10.0f);
    // The cast drops the fraction of a frame, and an effect ends only once it is past its time;
    // the 2 extra frames cover both. For 1.51 s, 90.6 becomes 90, so 92 frames run and the end
    // falls on the 91st.
    Step(static_cast<int>(longest * 60.0f) + 2);  // every one-shot effect has ended by now
    for (const ParticleTemplates::Entry& entry : ParticleTemplates::Entries()) {
        // Only eff_light is still expected to be active, as a loop that nobody has stopped.
        EXPECT_EQ(m->GetParticle(entry.type, 0)->gameObject()->activeSelf(), entry.type == Type::eff_light)
            << ParticleManager::ParticleTypeName(entry.type);
    }
}

TEST_F(ParticlePoolTest, CoinsFlyToTheMovedAttractor) {
    ParticleTemplates::Register(engine->prefabs());
    ParticleManager& m = *MakeManager({{*eng::Resources::LoadPrefab("Prefabs/Particle/COIN_GET"), 1}});
    ASSERT_EQ(m.CreateParticle(Type::COIN_GET, nullptr, eng::Vector3(0, 0, 1)), 0);
    ParticleBase* p = m.GetParticle(Type::COIN_GET, 0);
    auto* attractor = p->gameObject()->GetComponentInChildren<ParticleAttractor>();
    ASSERT_NE(attractor, nullptr);
    const eng::Vector3 counter(0.3f, 0.5f, 1.0f);
    // Moved after the start but before a frame has passed: the coins have to head for where the
    // attractor is now, not for where the template put it.
    attractor->transform()->SetPosition(counter);

    const float lastArrival = attractor->ArrivalTime(static_cast<int>(attractor->_Coins.size()) - 1);
    // If the effect ended earlier, the instance would go back to the pool with coins still in the
    // air.
    EXPECT_LT(lastArrival, p->getEndTime_());
    // Stops a little more than 6 frames short of the arrival; the 7 frames further down then end
    // on the first whole frame after it. An arrival at 1.21 s is frame 72.6: 66 frames here and 7
    // later make 73.
    Step(static_cast<int>(lastArrival * 60.0f) - 6);
    eng::Transform* lastCoin = attractor->_Coins.back().Get();
    EXPECT_GT(glm::length(lastCoin->position() - counter), 1e-3f) << "the last coin is still on its way";
    Step(7);
    for (const auto& coin : attractor->_Coins) {
        EXPECT_NEAR(glm::length(coin->position() - counter), 0.0f, 1e-4f);
        EXPECT_EQ(coin->GetComponent<eng::ParticleSystem>()->particleCount(), 0) << "absorbed at the counter";
    }
}

}  // namespace
