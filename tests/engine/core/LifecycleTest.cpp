/*
 * Pins down the order in which the engine calls components, resumes routines and destroys objects.
 * Recorder components append a labelled entry for each callback to the running test's event list,
 * and the tests step frames and compare the whole list, so an extra or missing call fails as well
 * as a wrong order. Many tests step once and clear the list first, to leave start-up calls out of
 * the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

using test::EngineTest;

// Points to the running test's list, so a Recorder needs no link to the fixture. Note uses it
// unchecked, so it must be set before the first Recorder is added.
std::vector<std::string>* g_events = nullptr;

class Recorder : public eng::Component {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Never finishes by itself; it runs until the engine ends it. It waits before it notes, so
    // starting it adds no entry and each later one marks a resumption.
    eng::Routine Waiter() {
        for (;;) {
            co_await eng::NextFrame{};
            Note("Routine");
        }
    }

private:
    void Note(const char* what) { g_events->push_back(label_ + "." + what); }
    std::string label_;
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events = &events;
    }
    std::vector<std::string> events;
};

// Awake and OnEnable run inside AddComponent, while Start waits for the next frame. Code that adds
// a component can therefore set its fields before Start, but not before Awake.
TEST_F(LifecycleTest, AwakeAndEnableRunBeforeAddReturnsStartBeforeFirstUpdate) {
    auto* go = eng::GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    events.clear();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, RoutinesResumeAfterUpdateAndLateUpdateComesLast) {
    auto* go = eng::GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    r->StartRoutine(r->Waiter());
    Step();
    // Drops the first frame, with its Start call, so that the list below shows an ordinary frame.
    events.clear();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.Update", "a.Routine", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrame) {
    auto* go = eng::GameObject::Create("a");
    auto* child = eng::GameObject::Create("b", go->transform());
    child->AddComponent<Recorder>("b");
    // The reference watches the child while the parent is destroyed, which also shows that
    // children go with their parent.
    eng::Ref<eng::GameObject> ref(child);
    Step();
    events.clear();
    eng::Destroy(go);
    EXPECT_TRUE(ref);  // still there for the rest of this frame
    Step();
    EXPECT_FALSE(ref);
    // The object still gets its full Update and LateUpdate in that frame before it is disabled and
    // destroyed.
    EXPECT_EQ(events, (std::vector<std::string>{"b.Update", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, TemplateTreeIsWholeWhenAwakeRuns) {
    std::string foundChild;
    // Looks for its sibling object from Awake and reports "missing" if the tree is incomplete.
    struct Probe : eng::Component {
        std::string* out;
        explicit Probe(std::string* o) : out(o) {}
        void Awake() override {
            eng::Transform* t = transform()->Find("Child");
            *out = t ? t->gameObject()->name() : "missing";
        }
    };
    engine->prefabs().Register("Prefabs/Test", [&] {
        auto* root = eng::GameObject::Create("Root");
        // The probe is added before the child exists. If Awake ran inside AddComponent here, as it
        // does outside a template, it would find no child; it has to wait until the whole tree is
        // built.
        root->AddComponent<Probe>(&foundChild);
        eng::GameObject::Create("Child", root->transform());
        return root;
    });
    auto prefab = eng::Resources::LoadPrefab("Prefabs/Test");
    ASSERT_TRUE(prefab);
    eng::GameObject* made = eng::Instantiate(*prefab);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(foundChild, "Child");
}

TEST_F(LifecycleTest, UnknownTemplateIsNoneWithAnError) {
    EXPECT_FALSE(eng::Resources::LoadPrefab("Prefabs/Nope"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Prefabs/Nope"));
}

// Reactivating brings back the callbacks but not the routine: there is no "a.Routine" entry, so a
// component that needs its routine must start it again. Start is not repeated either, and the
// frame spent inactive adds nothing.
TEST_F(LifecycleTest, DeactivationCallsDisableAndEndsRoutines) {
    auto* go = eng::GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    r->StartRoutine(r->Waiter());
    Step();
    events.clear();
    go->SetActive(false);
    Step();
    go->SetActive(true);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
}

}  // namespace

namespace {

// Destroys an object elsewhere in the scene when it goes, as a manager does with what it built.
class TakesAlong : public eng::Component {
public:
    // The reference does not own the object and turns empty once it is destroyed, hence the check
    // before Destroy.
    eng::Ref<eng::GameObject> other;
    void OnDestroy() override {
        if (eng::GameObject* go = other.Get()) eng::Destroy(go);
    }
};

// Both roots go in one flush (a scene unload): the request made from the first one's
// OnDestroy names an object that the second one's teardown frees in the same round.
TEST_F(LifecycleTest, AnOnDestroyMayDestroyWhatGoesInTheSameRound) {
    // Both orders are tried because the manager's request may come before or after the other
    // root's teardown.
    for (const bool managerFirst : {true, false}) {
        SCOPED_TRACE(managerFirst ? "manager first" : "other root first");
        const size_t before = engine->ObjectCount();
        eng::GameObject* elsewhere = eng::GameObject::Create("elsewhere");
        eng::GameObject* built = eng::GameObject::Create("built", elsewhere->transform());
        eng::GameObject* manager = eng::GameObject::Create("manager");
        manager->AddComponent<TakesAlong>()->other = built;
        eng::Destroy(managerFirst ? manager : elsewhere);
        eng::Destroy(managerFirst ? elsewhere : manager);
        Step();
        EXPECT_EQ(engine->ObjectCount(), before);
        // One more frame, so that a request left over from the flush would come up here, after its
        // object is gone.
        Step();
    }
}

}  // namespace
