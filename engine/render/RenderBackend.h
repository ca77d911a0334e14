#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace eng {

class Mesh;
class Texture;
class RenderTexture;

// One vertex as the GPU gets it (meshes and per-frame geometry alike).
struct DrawVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    uint32_t color;  // RGBA8, red in the lowest byte
};

uint32_t PackColor(const Vector4& rgba);

// Everything a draw needs besides its geometry.
struct DrawState {
    const Texture* texture = nullptr;              // null (and no render texture): white
    const RenderTexture* renderTexture = nullptr;  // wins over `texture`
    Vector4 color{1, 1, 1, 1};
    bool lit = false;
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = true;
    bool depthWrite = true;
    bool cullBack = true;
    float alphaClip = 0.0f;
    Vector4 scissor{0, 0, -1, -1};  // pixels of the target, origin bottom left; width < 0: none

    bool operator==(const DrawState& o) const;
};

struct DrawItem {
    const Mesh* mesh = nullptr;  // null: a range of the pass's own vertices and indices
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    Matrix4 model{1.0f};
    DrawState state;
};

// One camera (or overlay) drawn into one target, in order.
struct RenderPass {
    std::shared_ptr<RenderTexture> target;  // null: the window or offscreen surface
    Vector4 viewport{0, 0, 0, 0};           // pixels, origin bottom left
    bool clearColor = false;
    bool clearDepth = false;
    Vector4 clearValue{0, 0, 0, 1};
    Matrix4 viewProjection{1.0f};
    std::vector<DrawItem> items;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
};

// The fixed light of every lit material: a sun and an ambient term.
struct Lighting {
    Vector3 sunDirection{0.35f, 0.85f, -0.40f};  // towards the sun, world space
    Vector3 sunColor{0.48f, 0.48f, 0.46f};
    Vector3 ambient{0.56f, 0.57f, 0.60f};
};

// What the GPU holds for the engine: uploaded textures and render targets (colour and
// depth), in bytes as allocated.
struct GpuMemoryUse {
    int textures = 0;
    size_t textureBytes = 0;
    int renderTargets = 0;
    size_t renderTargetBytes = 0;
};

// What the render system needs of a GPU. The only implementation is gl/GlBackend;
// nothing outside engine/render/gl includes GL headers.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Starts a frame on the surface; clears all of it to black when asked (the parts no
    // camera covers would otherwise keep old pixels).
    virtual void BeginFrame(int surfaceWidth, int surfaceHeight, bool clearSurface) = 0;
    virtual void Execute(const RenderPass& pass, const Lighting& lighting) = 0;
    // Finishes the frame's commands; the surface keeps the picture until the next frame.
    virtual void EndFrame() = 0;
    // RGBA8 rows from the bottom up of (x, y, width, height), y from the bottom.
    // Target null: the surface. False (and zeros) when there is nothing to read.
    virtual bool ReadPixels(const RenderTexture* target, int x, int y, int width, int height,
                            std::vector<uint8_t>& rgba) = 0;
    // Binds the frame's surface with its full viewport, for drawing the engine does not
    // own (the debug overlay) after EndFrame; the backend sets its own state again at
    // its next pass.
    virtual void BindSurface() = 0;
    virtual GpuMemoryUse memoryUse() const = 0;
    virtual int drawCalls() const = 0;  // in the last frame
    virtual std::string description() const = 0;
};

}  // namespace eng
