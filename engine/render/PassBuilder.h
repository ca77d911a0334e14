#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace eng {

class Camera;
class Renderer;
class Mesh;
class Texture;
struct UiDrawList;
struct UiDrawBatch;

// Counts of the last frame, for tests, benchmarks and the debug overlay.
struct RenderStats {
    int passes = 0;
    int drawItems = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int mergedBatches = 0;    // cached merges drawn
    int mergeRebuilds = 0;    // cached merges built this frame
    int dynamicVertices = 0;  // streamed this frame
};

// Turns cameras, renderers and UI batches into render passes, CPU only. Opaque meshes
// are grouped by material; small ones that have not moved for a while are merged into
// one cached mesh per material, small moving ones are merged per frame, big ones drawn
// on their own. Transparent things are sorted by sorting order, then back to front,
// and consecutive ones with the same state share one draw.
class PassBuilder {
public:
    static constexpr size_t kMergeVertexLimit = 600;
    static constexpr int64_t kStillFrames = 30;

    PassBuilder();
    ~PassBuilder();

    void BeginFrame();
    void BuildCamera(const Camera& camera, const std::vector<Renderer*>& renderers, const UiDrawList* ui,
                     const Texture* defaultParticleTexture, RenderPass& pass);
    // Screen-overlay canvases (and camera canvases without a camera), then the fade.
    void BuildScreen(const UiDrawList* ui, int screenWidth, int screenHeight, const Vector4& fade,
                     RenderPass& pass);
    // Forgets merges no camera used in the last frames.
    void EndFrame();
    void ClearCaches();

    RenderStats& stats() { return stats_; }
    const RenderStats& stats() const { return stats_; }

private:
    struct SigEntry {
        uint64_t renderer;
        uint64_t mesh;
        uint64_t meshVersion;
        int subMesh;
        Matrix4 matrix;
        bool operator==(const SigEntry& o) const;
    };
    struct CachedMerge {
        std::vector<SigEntry> signature;
        std::shared_ptr<Mesh> mesh;
        int64_t lastUsed = 0;
    };

    const Mesh* MergedFor(uint64_t materialId, std::vector<SigEntry>& signature,
                          const std::vector<const Mesh*>& meshes);
    void AppendUiBatch(const UiDrawBatch& batch, const Matrix4& toWorld, const Matrix4& viewProjection,
                       const Vector4& viewport, bool depthTest, RenderPass& pass);

    int64_t frame_ = 0;
    std::unordered_map<uint64_t, std::vector<CachedMerge>> merges_;
    RenderStats stats_;
};

}  // namespace eng
