/*
 * Builds small object trees in a test engine and checks how layers spread down a tree, how an
 * element's canvas is found and which position is reported for it. The second test takes one leaf
 * through two canvas render modes, so its order matters: the screen position is compared first,
 * then the canvas is switched.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "src/common/SceneObjectExtensions.h"
#include "tests/support/EngineFixture.h"

namespace {

class SceneObjectExtensionsTest : public test::EngineTest {};

TEST_F(SceneObjectExtensionsTest, LayersReachTheChildrenOnlyWhenAsked) {
    eng::GameObject* root = eng::GameObject::Create("Root");
    eng::GameObject* child = eng::GameObject::Create("Child", root->transform());
    eng::GameObject* grandchild = eng::GameObject::Create("Grandchild", child->transform());
    // The child still reading 0 shows that the call stopped at the root.
    SceneObjectExtensions::SetLayerRecursively(root, 5, false);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(child->layer(), 0);
    // The grandchild sits two levels down, so a walk over direct children alone would fail here.
    SceneObjectExtensions::SetLayerRecursively(root, 9, true);
    EXPECT_EQ(child->layer(), 9);
    EXPECT_EQ(grandchild->layer(), 9);
    SceneObjectExtensions::SetLayerRecursively(nullptr, 3, true);  // nothing to do
}

TEST_F(SceneObjectExtensionsTest, UiElementsAreFoundThroughTheirCanvas) {
    eng::Canvas* canvas = eng::UiBuilder::CreateCanvas("Canvas");
    eng::GameObject* panel = eng::UiBuilder::CreateElement("Panel", canvas->transform(), {200, 100});
    eng::GameObject* leaf = eng::UiBuilder::CreateElement("Leaf", panel->transform(), {10, 10});
    eng::RectTransform::Of(leaf)->SetAnchoredPosition({30, -20});
    eng::GameObject* loose = eng::GameObject::Create("Loose");
    loose->transform()->SetPosition({1, 2, 3});

    EXPECT_EQ(SceneObjectExtensions::GetParentCanvas(leaf), canvas);
    EXPECT_EQ(SceneObjectExtensions::GetParentCanvas(loose), nullptr);
    // An overlay element stands where it is drawn, in screen pixels.
    const eng::Vector3 onScreen = SceneObjectExtensions::GetWorldPos(leaf);
    const eng::Vector3 drawn = eng::RectTransform::Of(leaf)->GetWorldPosition();
    EXPECT_NEAR(onScreen.x, drawn.x, 0.01f);
    EXPECT_NEAR(onScreen.y, drawn.y, 0.01f);
    // From here the same, unmoved leaf must report its transform's own position, as the object
    // without a canvas does.
    canvas->SetRenderMode(eng::Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(SceneObjectExtensions::GetWorldPos(leaf), leaf->transform()->position());
    EXPECT_EQ(SceneObjectExtensions::GetWorldPos(loose), eng::Vector3(1, 2, 3));
}

}  // namespace
