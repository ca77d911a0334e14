/*
 * Builds a small sample scene in code, without asset files. The solids and the rails are mesh
 * objects made by MeshObject, while the line, sprite and particles use their own renderer
 * components. The camera is placed first because the sprite is later turned relative to its
 * position. The returned struct hands out pointers to the created objects so that the caller can
 * find them again.
 */
#include "engine/render/RenderDemoScene.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

std::shared_ptr<Sprite> MakeBadgeSprite() {
    // A white disc with a blue rim, drawn here so the demo needs no asset files.
    constexpr int kSize = 64;
    auto tex = std::make_shared<Texture>(kSize, kSize, "demo_badge");
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Measures from the pixel's centre, so the disc is symmetric: columns 31 and 32 lie at
            // -0.5 and +0.5.
            const float dx = (static_cast<float>(x) + 0.5f) - kSize / 2.0f;
            const float dy = (static_cast<float>(y) + 0.5f) - kSize / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Pixels outside the disc are not written and keep what the new texture holds.
            if (d > kSize / 2.0f) continue;
            // The radius is 32, so the rim covers distances above 25.
            tex->SetPixel(x, y, d > kSize / 2.0f - 7 ? Vector4(0.15f, 0.45f, 0.95f, 1) : Vector4(1, 1, 1, 1));
        }
    }
    return Sprite::Create(tex, Vector2(0.5f, 0.5f), 48.0f);
}

GameObject* MeshObject(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                       const Vector3& position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    AddMesh(go, std::move(mesh), std::move(material));
    return go;
}

}  // namespace

RenderDemoObjects BuildRenderDemoScene() {
    RenderDemoObjects out;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(Vector3(0, 10, -10));
    cam->transform()->LookAt(Vector3(0, 0, 0));
    out.camera = cam->AddComponent<Camera>();
    out.camera->backgroundColor = Vector4(0.56f, 0.80f, 0.96f, 1);
    out.camera->fieldOfView = 60;
    out.camera->farClipPlane = 200;

    out.ground = MeshObject("Ground", MeshBuilder::Plane(30, 30),
                            Material::Create("green", {0.47f, 0.80f, 0.38f, 1}), Vector3(0));
    // The y positions are half the heights, so the shapes rest on the ground at y = 0: the box of
    // size 2 sits at 1, the one of 1.5 at 0.75.
    out.redBox = MeshObject("Red Box", MeshBuilder::Box(Vector3(2)),
                            Material::Create("red", {0.93f, 0.26f, 0.24f, 1}), Vector3(-2.2f, 1, 1.5f));
    out.orangeBox =
        MeshObject("Orange Box", MeshBuilder::Box(Vector3(1.5f)),
                   Material::Create("orange", {1.0f, 0.62f, 0.18f, 1}), Vector3(2.2f, 0.75f, 2.5f));
    out.orangeBox->transform()->SetEulerAngles(Vector3(0, 30, 0));
    out.cylinder = MeshObject("Cylinder", MeshBuilder::Cylinder(1, 3, 12),
                              Material::Create("blue", {0.25f, 0.50f, 0.95f, 1}), Vector3(0, 1.5f, 6));
    out.sphere = MeshObject("Sphere", MeshBuilder::Sphere(0.8f, 12, 8),
                            Material::Create("yellow", {1, 0.88f, 0.2f, 1}), Vector3(-2.4f, 0.8f, -1.2f));

    // Two rails and sleepers along a gentle curve, merged into one mesh.
    std::vector<Vector3> centre;
    // Gives 17 points from x = -6 to 6. The sine bends the track: z is -4.5 at the ends and -2.5
    // in the middle, at i = 8.
    for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) / 16.0f;
        centre.push_back(Vector3(-6 + 12 * t, 0, -4.5f + 2.0f * std::sin(t * 3.14159f)));
    }
    const std::vector<Vector2> railSection = {{-0.08f, 0}, {0.08f, 0}, {0.08f, 0.2f}, {-0.08f, 0.2f}};
    std::vector<MeshBuilder::MergePart> parts;
    // The parts hold raw mesh pointers, so the rail meshes must be kept alive here until Merge has
    // run.
    std::vector<std::shared_ptr<Mesh>> keep;
    for (float offset : {-0.6f, 0.6f}) {
        std::vector<Vector2> section;
        // Moves the section 0.6 to one side and up by 0.1, so a rail spans y 0.1 to 0.3 and lies
        // on top of the sleepers.
        for (const Vector2& p : railSection) section.push_back(p + Vector2(offset, 0.1f));
        keep.push_back(
            MeshBuilder::ExtrudePath(section, centre, {true, true, kUp, 1.0f, {0.25f, 0.25f, 0.3f, 1}}));
        parts.push_back({keep.back().get(), Matrix4(1.0f), Vector4(1), -1});
    }
    auto sleeper = MeshBuilder::Box(Vector3(1.8f, 0.1f, 0.35f), Vector4(0.95f, 0.9f, 0.8f, 1));
    // One sleeper per segment, 16 in all, each at the segment's middle and turned along it.
    // Stopping one short keeps centre[i + 1] in range.
    for (size_t i = 0; i + 1 < centre.size(); ++i) {
        const Vector3 mid = (centre[i] + centre[i + 1]) * 0.5f;
        const Vector3 dir = glm::normalize(centre[i + 1] - centre[i]);
        Matrix4 m = glm::mat4_cast(LookRotation(dir));
        // The rotation leaves the last column free for the position. Raised by 0.05, a sleeper 0.1
        // high spans y 0 to 0.1.
        m[3] = Vector4(mid + Vector3(0, 0.05f, 0), 1);
        parts.push_back({sleeper.get(), m, Vector4(1), -1});
    }
    // The rail and sleeper colours are in the vertices, so the one material they share is white.
    out.rails = MeshObject("Rails", MeshBuilder::Merge(parts, "Rails"), Material::Create("rail", Vector4(1)),
                           Vector3(0));

    out.line = GameObject::Create("Line");
    auto* line = out.line->AddComponent<LineRenderer>();
    line->SetPositions({{-3.5f, 0.3f, 9}, {-1.5f, 0.3f, 10.5f}, {0.5f, 0.3f, 9.5f}, {2.5f, 0.3f, 11}});
    line->startWidth = line->endWidth = 0.35f;
    line->startColor = Vector4(1, 1, 1, 1);
    line->endColor = Vector4(1, 0.4f, 0.7f, 1);

    out.sprite = GameObject::Create("Sprite");
    // Also used for the LookAt target, the camera's position mirrored through the sprite: from (0,
    // 10, -10) that is (4.8, -5.6, 8.4).
    const Vector3 spriteAt(2.4f, 2.2f, -0.8f);
    out.sprite->transform()->SetPosition(spriteAt);
    // Its face looks along -z: turn the back away from the camera.
    out.sprite->transform()->LookAt(spriteAt + (spriteAt - cam->transform()->position()));
    // Sorting order is compared before depth, so the badge is drawn after transparent things of
    // lower order, even nearer ones.
    out.sprite->AddComponent<SpriteRenderer>(MakeBadgeSprite())->sortingOrder = 10;

    GameObject* smoke = GameObject::Create("Particles");
    smoke->transform()->SetPosition(Vector3(-2.2f, 2.1f, 1.5f));
    smoke->transform()->SetEulerAngles(Vector3(-90, 0, 0));  // the cone emits along +z: point it up
    out.particles = smoke->AddComponent<ParticleSystem>();
    out.particles->main.startLifetime = {1.2f, 1.8f};
    out.particles->main.startSpeed = {1.5f, 2.5f};
    out.particles->main.startSize = {0.4f, 0.7f};
    out.particles->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    out.particles->emission.rateOverTime = 20;
    out.particles->shape.angle = 15;
    out.particles->shape.radius = 0.3f;
    out.particles->colorOverLifetime.enabled = true;
    // Alpha falls to 0 at the last key, so a puff has faded out by the end of its life.
    out.particles->colorOverLifetime.color.keys = {{0, Vector4(1, 1, 1, 0.9f)}, {1, Vector4(1, 1, 1, 0)}};
    out.particles->sizeOverLifetime.enabled = true;
    // The size keys rise from 0.6 to 1.6, so puffs spread while they fade.
    out.particles->sizeOverLifetime.size.keys = {{0, 0.6f}, {1, 1.6f}};
    return out;
}

}  // namespace eng
