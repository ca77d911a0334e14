#include "src/content/SkinPictureRenderer.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "src/content/TrainModelTemplates.h"

namespace {

// Where the model's middle stands and where the camera looks at it from: the nose
// (+z) towards the viewer's left, as a three-quarter view of a toy on a shelf.
const eng::Vector3 kModelCentre{0, 1.6f, 0.4f};
const eng::Vector3 kViewFrom{-10.5f, 6.5f, 9.0f};
constexpr float kFieldOfView = 30.0f;

}  // namespace

std::shared_ptr<eng::Texture> SkinPictureRenderer::Render(int skin) {
    const std::optional<eng::Prefab> lead = eng::Resources::LoadPrefab(TrainModelTemplates::LeadPath(skin));
    if (!lead) return nullptr;
    eng::GameObject* stage = eng::GameObject::Create("SkinPictureStage");
    eng::GameObject* model = eng::Instantiate(*lead, stage->transform());
    if (!model) {
        eng::Destroy(stage);
        return nullptr;
    }
    eng::GameObject* cameraObject = eng::GameObject::Create("SkinPictureCamera", stage->transform());
    cameraObject->transform()->SetPosition(kModelCentre + kViewFrom);
    cameraObject->transform()->SetRotation(eng::LookRotation(-kViewFrom));
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 60.0f;
    camera->backgroundColor = eng::Vector4(0, 0, 0, 0);

    eng::RenderSystem& render = eng::Engine::Current().GetSystem<eng::RenderSystem>();
    render.lighting().sunDirection = glm::normalize(eng::Vector3(-0.4f, 0.9f, 0.55f));
    render.lighting().sunColor = eng::Vector3(0.55f, 0.54f, 0.5f);
    render.lighting().ambient = eng::Vector3(0.55f, 0.57f, 0.6f);
    // The model stands still: its first frame sets it up, the second draws it at rest.
    eng::Engine::Current().StepFrames(2);
    std::shared_ptr<eng::Texture> picture = render.ReadFrame();
    eng::Destroy(stage);
    eng::Engine::Current().StepFrames(1);
    return picture;
}
