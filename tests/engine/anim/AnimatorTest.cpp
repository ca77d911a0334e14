/*
 * Checks what an animator keeps and what it loses when its controller is swapped or its object is
 * switched off and on, and in which order the system updates several animators. State names and
 * times are read after counted steps of 1/60 s. For the update order, a probe component writes its
 * object's name to a shared list when an event reaches it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorSystem.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

using test::AnimTest;

TEST_F(AnimTest, ControllerSwapKeepsTheObjectAndStartsOverInTheNewDefault) {
    eng::Animator* animator = MakeAnimator("TestBasic");
    eng::GameObject* object = animator->gameObject();
    animator->SetTrigger("tri_Show");
    animator->SetInteger("Level", 5);
    Step();
    ASSERT_EQ(StateOf(animator), "In");
    // Holds on to the first controller, so the very same one can be put back later.
    const auto basic = animator->runtimeAnimatorController();

    animator->SetRuntimeAnimatorController(eng::AnimatorController::Load("Anim/TestEvents"));
    EXPECT_EQ(StateOf(animator), "Idle");  // at once, at its start
    EXPECT_EQ(TimeOf(animator), 0.0f);
    EXPECT_EQ(object->GetComponent<eng::Animator>(), animator);
    // Parameters come from the controller, so "Level" goes with the old one and is back at 0 when
    // that returns.
    EXPECT_FALSE(animator->HasParameter("Level"));
    Step(30);
    // The swap has already entered "Idle", so all 30 steps count. After Play the first step would
    // go into entering the state.
    EXPECT_FLOAT_EQ(TimeOf(animator), 0.5f);

    // The same controller again changes nothing; swapping back starts over with defaults.
    animator->SetRuntimeAnimatorController(animator->runtimeAnimatorController());
    EXPECT_FLOAT_EQ(TimeOf(animator), 0.5f);
    animator->SetRuntimeAnimatorController(basic);
    EXPECT_EQ(StateOf(animator), "Wait");
    EXPECT_EQ(animator->GetInteger("Level"), 0);

    animator->SetRuntimeAnimatorController(nullptr);
    // Without a controller the state info is still readable, with an empty name.
    EXPECT_EQ(StateOf(animator), "");
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Wait"));
    Step();
    EXPECT_EQ(animator->layerCount(), 0);
}

TEST_F(AnimTest, ReactivationStartsOverUnlessTheStateIsKept) {
    eng::Animator* reset = MakeAnimator("TestBasic", "reset");
    eng::Animator* kept = MakeAnimator("TestBasic", "kept");
    kept->SetKeepStateOnDisable(true);
    for (eng::Animator* a : {reset, kept}) {
        a->SetTrigger("tri_Show");
        a->SetBool("Switch", false);
        a->SetInteger("Level", 4);
    }
    Step(10);
    for (eng::Animator* a : {reset, kept}) {
        a->gameObject()->SetActive(false);
        a->Play("Hold");  // asked while inactive: kept for the first update after waking
    }
    Step(10);
    EXPECT_EQ(StateOf(reset), "In");  // inactive animators do not advance
    // The first of the ten active steps enters "In" and nine advance it: 9/60 s of a 0.5 s state
    // is 9/30. The ten inactive steps add nothing.
    EXPECT_NEAR(TimeOf(reset), 9.0f / 30.0f, 1e-5);
    for (eng::Animator* a : {reset, kept}) a->gameObject()->SetActive(true);
    // Checked before any step, so the start over happens within SetActive(true) itself.
    EXPECT_EQ(StateOf(reset), "Wait");
    EXPECT_EQ(reset->GetInteger("Level"), 0);
    EXPECT_EQ(StateOf(kept), "In");
    EXPECT_EQ(kept->GetInteger("Level"), 4);
    Step();
    // The Play asked for while inactive outlasts even the start over.
    EXPECT_EQ(StateOf(reset), "Hold");
    EXPECT_EQ(StateOf(kept), "Hold");
}

std::vector<std::string> g_order;

struct OrderProbe : eng::Component, eng::AnimationEventReceiver {
    void OnAnimationEvent(const eng::AnimationEvent&) override { g_order.push_back(gameObject()->name()); }
};

TEST_F(AnimTest, SystemAdvancesAnimatorsInCreationOrder) {
    g_order.clear();
    // Made first but asleep until activated: it still goes first.
    auto* early = eng::GameObject::Create("early");
    // The animator below is added while its object is inactive, so its place must come from when
    // it was made and not from when it woke.
    early->SetActive(false);
    early->AddComponent<OrderProbe>();
    auto* earlyAnimator = early->AddComponent<eng::Animator>();
    earlyAnimator->LoadController("Anim/TestEvents");
    std::vector<eng::Animator*> animators;
    for (const char* name : {"b", "c"}) {
        eng::Animator* a = MakeAnimator("TestEvents", name);
        a->gameObject()->AddComponent<OrderProbe>();
        animators.push_back(a);
    }
    early->SetActive(true);
    auto& system = engine->GetSystem<eng::AnimatorSystem>();
    EXPECT_EQ(system.AnimatorCount(), 3u);
    // Asked in the reverse of the expected order, so the order of the Play calls cannot make the
    // test pass by chance.
    for (eng::Animator* a : {animators[1], animators[0], earlyAnimator}) a->Play("Once");
    Step();
    // Entering "Once" fires its event at time 0, so one step gives one name per animator, in
    // update order.
    EXPECT_EQ(g_order, (std::vector<std::string>{"early", "b", "c"}));

    eng::Destroy(animators[0]->gameObject());
    Step();
    EXPECT_EQ(system.AnimatorCount(), 2u);
    g_order.clear();
    for (eng::Animator* a : {animators[1], earlyAnimator}) a->Play("Once");
    Step();
    // Taking "b" out of the middle leaves the other two in their old order.
    EXPECT_EQ(g_order, (std::vector<std::string>{"early", "c"}));
}

}  // namespace
