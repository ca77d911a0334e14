#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/PassBuilder.h"
#include "engine/render/RenderBackend.h"

namespace eng {

class Camera;
class Renderer;
class ParticleSystem;
class Texture;
struct UiDrawList;

// The engine's rendering module. Cameras and renderers register themselves while they
// are enabled on active objects. Every frame it steps the particle systems (animation
// phase, headless too) and, when a backend is attached and the engine is not headless,
// draws: cameras with a target texture first, then the screen's cameras, each by
// ascending depth; then screen-overlay canvases by sorting order; then the fade.
class RenderSystem : public System {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // Late in every phase, so systems that prepare drawing (the UI) run before.
    int Order() const override { return 1000; }
    void Animate() override;
    void Render() override;
    void OnSceneUnloaded() override;

    // The GPU to draw with; held weakly, so the window or offscreen context that owns
    // it decides its lifetime. Null detaches.
    void SetBackend(const std::shared_ptr<RenderBackend>& backend);
    std::shared_ptr<RenderBackend> backend() const { return backend_.lock(); }
    bool hasBackend() const { return !backend_.expired(); }

    // The UI's batches, read during Render; the list must outlive its use (null: none).
    void SetUiDrawList(const UiDrawList* list) { uiDrawList_ = list; }
    const UiDrawList* uiDrawList() const { return uiDrawList_; }

    void SetFade(const Vector3& rgb, float alpha);
    Vector3 fadeColor() const { return fadeColor_; }
    float fadeAlpha() const { return fadeAlpha_; }
    Lighting& lighting() { return lighting_; }

    // The passes Render would draw this frame, built without a GPU (tests, tools).
    std::vector<RenderPass> BuildFrame();
    // Draws one camera into its target now (Camera::Render); no-op without a backend.
    void RenderCameraNow(Camera& camera);
    // The surface as it was last drawn, row 0 at the top; null without a backend.
    std::shared_ptr<Texture> ReadFrame();
    // Writes the last frame to a PNG; false (logged) without a backend or on failure.
    bool SaveFramePng(const std::filesystem::path& file);
    const RenderStats& stats() const { return builder_.stats(); }

    void RegisterCamera(Camera* camera);
    void UnregisterCamera(Camera* camera);
    void RegisterRenderer(Renderer* renderer);
    void UnregisterRenderer(Renderer* renderer);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() {
        CompactRenderers();
        return renderers_;
    }

    // Seeds for particle systems: repeatable for the engine's seed, apart per system.
    uint32_t NextParticleSeed();
    const std::shared_ptr<Texture>& DefaultParticleTexture();

    // Passes into a target texture that were not drawn because they were the same as the
    // camera's last one (the target still holds that picture), in the last frame.
    int skippedTargetPasses() const { return skippedTargetPasses_; }

private:
    std::vector<Camera*> SortedCameras() const;
    // True when `pass` is what `camera` last drew into its target texture and nothing else
    // draws there: drawing it again would give the same pixels. Otherwise remembers it.
    bool SameAsLastTargetDraw(const Camera& camera, const RenderPass& pass,
                              const std::vector<Camera*>& cameras);

    std::weak_ptr<RenderBackend> backend_;
    bool warnedNoBackend_ = false;
    std::vector<Camera*> cameras_;
    void CompactRenderers();
    std::vector<Renderer*> renderers_;
    bool renderersHaveHoles_ = false;
    std::vector<ParticleSystem*> particles_;
    const UiDrawList* uiDrawList_ = nullptr;
    Vector3 fadeColor_{0, 0, 0};
    float fadeAlpha_ = 0.0f;
    Lighting lighting_;
    PassBuilder builder_;
    RenderPass pass_;
    uint32_t particleSeedCounter_ = 0;
    std::shared_ptr<Texture> particleTexture_;
    struct TargetDraw {
        uint64_t target = 0;
        uint64_t hash = 0;
    };
    std::unordered_map<const Camera*, TargetDraw> lastTargetDraws_;
    int skippedTargetPasses_ = 0;
};

}  // namespace eng
