/*
 * Checks scene changes and what outlives them. LoadScene only accepts or refuses a name; the
 * builder registered for it runs at the end of the frame, so tests need a Step before they look.
 * Ref serves as the witness throughout, as it turns null when its object is destroyed.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

using test::EngineTest;

struct Manager : eng::Component {
    // Shared by all Managers. Being a Ref and not a plain pointer, it reads as null once its
    // component is gone, which lets a later Manager claim the place.
    static inline eng::Ref<Manager> Instance;
    bool kept = false;
    void Awake() override { kept = eng::ClaimPersistentInstance(this, Instance); }
};

TEST_F(EngineTest, SceneLoadKeepsPersistentObjectsAndASecondSingletonDestroysItself) {
    int builds = 0;
    // Runs on every load and makes a new Manager each time, which is what forces the second one to
    // give way.
    engine->RegisterScene("Title", [&] {
        ++builds;
        eng::GameObject::Create("SceneOnly");
        eng::GameObject::Create("Manager")->AddComponent<Manager>();
    });
    std::vector<std::pair<std::string, std::string>> changes;
    engine->AddActiveSceneChangedListener(
        [&](eng::Scene from, eng::Scene to) { changes.emplace_back(from.name, to.name); });

    ASSERT_TRUE(engine->LoadScene("Title"));
    EXPECT_EQ(engine->activeScene().name, "TestScene");  // loads at the end of the frame
    Step();
    EXPECT_EQ(engine->activeScene().name, "Title");
    eng::Ref<Manager> first = Manager::Instance;
    ASSERT_TRUE(first);
    eng::Ref<eng::GameObject> sceneOnly(eng::GameObject::Find("SceneOnly"));
    ASSERT_TRUE(sceneOnly);

    // Loading the active scene again is a full change: it is torn down and built anew.
    engine->LoadScene("Title");
    Step();
    EXPECT_EQ(builds, 2);
    // Follows the first object itself, so the one of the same name from the second build does not
    // count.
    EXPECT_FALSE(sceneOnly);
    EXPECT_TRUE(first);
    EXPECT_EQ(Manager::Instance, first);
    int managers = 0;
    // Counts by name over all live objects; the surplus Manager is already gone after that one
    // Step.
    for (const auto& obj : engine->objects()) managers += obj->name() == "Manager" ? 1 : 0;
    EXPECT_EQ(managers, 1);
    // Listeners hear of a reload too, with the same name on both sides.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"TestScene", "Title"}, {"Title", "Title"}}));
}

TEST_F(EngineTest, UnknownSceneIsRefusedWithAnError) {
    EXPECT_FALSE(engine->LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Nowhere"));
    Step();
    // A refused name leaves nothing waiting: the next frame keeps the scene.
    EXPECT_EQ(engine->activeScene().name, "TestScene");
}

TEST_F(EngineTest, StartupHooksRunOnceBeforeTheFirstScene) {
    // A separate engine, so its hooks and scenes do not mix with the fixture's.
    eng::Engine fresh;
    std::vector<std::string> order;
    fresh.AddStartupHook([&] { order.push_back("hook"); });
    fresh.RegisterScene("A", [&] { order.push_back("A"); });
    fresh.Boot("A");
    fresh.LoadScene("A");
    fresh.Step();
    // The scene is built twice, but the hook is not repeated for the second load.
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "A", "A"}));
}

TEST_F(EngineTest, RefTurnsNullAfterDestruction) {
    auto* go = eng::GameObject::Create("x");
    auto* comp = go->AddComponent<Manager>();
    eng::Ref<Manager> ref(comp);
    // Converting to a Ref of the base class keeps it tied to the same component.
    eng::Ref<eng::Component> base = ref;
    EXPECT_EQ(ref.Get(), comp);
    eng::Destroy(go);
    // After this step comp points to a destroyed component and must not be used; only the Refs may
    // be asked.
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
