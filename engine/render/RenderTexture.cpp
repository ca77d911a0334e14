/*
 * Implements GPU render targets, their read-back into a Texture and a small pool for reusing
 * temporary ones. ReadPixels finds the backend through the current engine's RenderSystem and flips
 * rows to top-first order. GetTemporary takes a target out of the pool and ReleaseTemporary puts
 * it back, both working on one process-wide list without locking.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {
std::atomic<uint64_t> g_nextRenderTextureId{1};

// The pool holds owning pointers, so a released target stays alive until it is reused and let go,
// or evicted.
std::vector<std::shared_ptr<RenderTexture>>& TemporaryPool() {
    static std::vector<std::shared_ptr<RenderTexture>> pool;
    return pool;
}
}  // namespace

// Sizes below 1 are raised to 1, so a target is never empty.
RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      depthBits_(depthBits),
      name_(std::move(name)),
      id_(g_nextRenderTextureId++) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits, std::string name) {
    return std::make_shared<RenderTexture>(width, height, depthBits, std::move(name));
}

std::shared_ptr<Texture> RenderTexture::ReadPixels(int x, int y, int width, int height) const {
    x = std::clamp(x, 0, width_);
    y = std::clamp(y, 0, height_);
    // Limits the size to what remains after the clamped origin: in a target 100 wide, x = 80 and
    // width = 50 leave 20. An origin past the edge leaves 0, and the backend is not asked.
    width = std::clamp(width, 0, width_ - x);
    height = std::clamp(height, 0, height_ - y);
    auto out = std::make_shared<Texture>(width, height, name_);
    Engine* engine = Engine::TryCurrent();
    RenderSystem* system = engine ? engine->FindSystem<RenderSystem>() : nullptr;
    std::shared_ptr<RenderBackend> backend = system ? system->backend() : nullptr;
    if (backend && width > 0 && height > 0) {
        // GPU rows count from the bottom.
        std::vector<uint8_t> raw;
        // Converts a top-based y to the lowest row of the rectangle: with height_ = 100, y = 10
        // and height = 20 it is 70.
        if (backend->ReadPixels(this, x, height_ - y - height, width, height, raw)) {
            const size_t rowBytes = static_cast<size_t>(width) * 4;
            for (int row = 0; row < height; ++row) {
                std::copy_n(raw.begin() + static_cast<long>(static_cast<size_t>(height - 1 - row) * rowBytes),
                            rowBytes,
                            out->pixels().begin() + static_cast<long>(static_cast<size_t>(row) * rowBytes));
            }
            out->MarkChanged();
        }
    }
    return out;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    auto& pool = TemporaryPool();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        if ((*it)->width() == width && (*it)->height() == height && (*it)->depthBits() == depthBits) {
            auto found = *it;
            // Removing the entry makes the caller its only user until release; the earlier
            // contents are not cleared here.
            pool.erase(it);
            return found;
        }
    }
    return Create(width, height, depthBits, "TempBuffer");
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    auto& pool = TemporaryPool();
    // A second release of the same target is ignored; listed twice, it could be handed to two
    // callers at once.
    if (std::find(pool.begin(), pool.end(), texture) != pool.end()) return;
    pool.push_back(texture);
    // A pool that only grows would hold GPU memory for sizes long gone.
    if (pool.size() > 8) pool.erase(pool.begin());
}

}  // namespace eng
