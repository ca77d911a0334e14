/*
 * Keeps the registered cameras and renderers and turns them, with the UI list and a screen fade,
 * into the picture of each frame. Animate steps the particle systems; Render sorts the cameras,
 * has the pass builder plan a pass for each and executes the passes on the backend, the screen
 * pass last. A camera that draws into a texture is skipped when its pass hashes the same as its
 * last one, because the texture still holds that picture. Anything that replaces the backend or
 * draws over a target must therefore drop the matching records. BuildFrame plans the same passes
 * without a GPU.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// FNV-1a over everything a pass draws with, so two passes with one hash draw one picture.
class PassHash {
public:
    // Hashes the raw bytes of the value, so padding would let stray bytes into the hash. HashPass
    // feeds DrawState field by field, which keeps the gaps after its bools out.
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    // The length goes in first, so an element moved from the end of one array to the start of the
    // next still changes the hash.
    template <class T>
    void AddAll(const std::vector<T>& values) {
        Add(values.size());
        if (!values.empty()) Bytes(values.data(), values.size() * sizeof(T));
    }
    uint64_t value() const { return hash_; }

private:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 1099511628211ull;
        }
    }
    uint64_t hash_ = 1469598103934665603ull;
};

// Leaves out the pass's target, which SameAsLastTargetDraw compares separately by id.
uint64_t HashPass(const RenderPass& pass, const Lighting& lighting) {
    PassHash h;
    h.Add(pass.viewport);
    h.Add(pass.clearColor);
    h.Add(pass.clearDepth);
    h.Add(pass.clearValue);
    h.Add(pass.viewProjection);
    h.Add(lighting.sunDirection);
    h.Add(lighting.sunColor);
    h.Add(lighting.ambient);
    h.Add(pass.items.size());
    for (const DrawItem& item : pass.items) {
        // A mesh counts by id and version, not by content, so a change to its data shows up here
        // only through a new version. Without a mesh both are 0, and the geometry is covered by
        // the pass's own vertices and indices hashed below.
        h.Add(item.mesh ? item.mesh->id() : 0);
        h.Add(item.mesh ? item.mesh->version() : 0);
        h.Add(item.indexStart);
        h.Add(item.indexCount);
        h.Add(item.model);
        const DrawState& s = item.state;
        h.Add(s.texture ? s.texture->id() : 0);
        h.Add(s.texture ? s.texture->version() : 0);
        h.Add(s.renderTexture ? s.renderTexture->id() : 0);
        h.Add(s.color);
        h.Add(s.lit);
        h.Add(s.blend);
        h.Add(s.depthTest);
        h.Add(s.depthWrite);
        h.Add(s.cullBack);
        h.Add(s.alphaClip);
        h.Add(s.scissor);
    }
    h.AddAll(pass.vertices);
    h.AddAll(pass.indices);
    return h.value();
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : System(engine) {}
RenderSystem::~RenderSystem() = default;

// The backend is held weakly: the caller keeps it alive, and users lock it for the length of a
// call. Forgetting the target draws makes the new backend draw every target once, even where the
// pass has not changed.
void RenderSystem::SetBackend(const std::shared_ptr<RenderBackend>& backend) {
    backend_ = backend;
    warnedNoBackend_ = false;
    builder_.ClearCaches();
    lastTargetDraws_.clear();
}

void RenderSystem::SetFade(const Vector3& rgb, float alpha) {
    fadeColor_ = rgb;
    fadeAlpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

void RenderSystem::RegisterCamera(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

// The draw records are keyed by camera address. Left behind, one could be taken for that of a
// later camera created at the same address, whose first draw might then be skipped.
void RenderSystem::UnregisterCamera(Camera* camera) {
    std::erase(cameras_, camera);
    lastTargetDraws_.erase(camera);
}

// Needs a camera with a target texture. On false the new hash is already stored, so the caller has
// to execute the pass or the record will not match the target.
bool RenderSystem::SameAsLastTargetDraw(const Camera& camera, const RenderPass& pass,
                                        const std::vector<Camera*>& cameras) {
    const uint64_t target = camera.targetTexture->id();
    const bool shared = std::count_if(cameras.begin(), cameras.end(), [&](const Camera* c) {
                            return c->targetTexture && c->targetTexture->id() == target;
                        }) > 1;
    // With several cameras on one texture, each one's hash says nothing about what the others drew
    // over it, so all of them draw. Erasing the record also forces a draw in the first frame after
    // the sharing ends.
    if (shared) {
        lastTargetDraws_.erase(&camera);
        return false;
    }
    const TargetDraw now{target, HashPass(pass, lighting_)};
    auto [it, added] = lastTargetDraws_.try_emplace(&camera, now);
    if (!added && it->second.target == now.target && it->second.hash == now.hash) return true;
    it->second = now;
    return false;
}

void RenderSystem::RegisterRenderer(Renderer* renderer) {
    // A renderer registers once per enable (it remembers its system), so no search.
    renderer->tracking().registryIndex = static_cast<int>(renderers_.size());
    renderers_.push_back(renderer);
    if (renderer->kind() == Renderer::Kind::Particles)
        particles_.push_back(static_cast<ParticleSystem*>(renderer));
}

void RenderSystem::UnregisterRenderer(Renderer* renderer) {
    // Leave a hole and close it before the next frame is planned: building a board
    // enables and disables thousands of renderers, so no walk per call.
    const int index = renderer->tracking().registryIndex;
    // The slot must still hold this renderer, so a repeated call or an index of -1 changes nothing
    // in the list.
    if (index >= 0 && index < static_cast<int>(renderers_.size()) && renderers_[static_cast<size_t>(index)] == renderer) {
        renderers_[static_cast<size_t>(index)] = nullptr;
        renderersHaveHoles_ = true;
    }
    renderer->tracking().registryIndex = -1;
    if (renderer->kind() == Renderer::Kind::Particles)
        std::erase(particles_, static_cast<ParticleSystem*>(renderer));
}

// Closes the holes in order and renumbers: [A, null, C] becomes [A, C] and C's index goes from 2
// to 1. With the old index, UnregisterRenderer would fail its slot check and leave C in the list.
void RenderSystem::CompactRenderers() {
    if (!renderersHaveHoles_) return;
    std::erase(renderers_, nullptr);
    for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->tracking().registryIndex = static_cast<int>(i);
    renderersHaveHoles_ = false;
}

// The result depends only on the engine seed and how many seeds were handed out before, so
// creating systems in the same order repeats their seeds. The 64-bit arithmetic wraps by design.
uint32_t RenderSystem::NextParticleSeed() {
    // SplitMix-style mix of the engine seed and a counter.
    uint64_t z = (static_cast<uint64_t>(engine().options().seed) << 32) +
                 (++particleSeedCounter_) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

// Built on the first call and shared from then on.
const std::shared_ptr<Texture>& RenderSystem::DefaultParticleTexture() {
    if (!particleTexture_) {
        // A soft round dot: full in the middle, fading to nothing at the rim.
        constexpr int kSize = 32;
        particleTexture_ = std::make_shared<Texture>(kSize, kSize, "Default-Particle");
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Sampling at pixel centres keeps the dot symmetric: x = 0 gives -0.96875 and x =
                // 31 gives 0.96875.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Doubling the squared falloff and capping it gives a solid core: alpha is 1 up to
                // about 0.29 of the radius, 0.5 at half the radius and 0 at the rim. The colour
                // stays white throughout.
                particleTexture_->SetPixel(x, y, Vector4(1, 1, 1, std::min(1.0f, a * a * 2.0f)));
            }
        }
    }
    return particleTexture_;
}

void RenderSystem::Animate() {
    // Walks a copy, so a system that registers or unregisters during Simulate does not invalidate
    // the loop.
    const std::vector<ParticleSystem*> systems = particles_;
    const TimeState& t = engine().time();
    for (ParticleSystem* ps : systems) {
        if (!ps->isActiveAndEnabled()) continue;
        ps->Simulate(static_cast<float>(ps->main.useUnscaledTime ? t.unscaledDelta : t.delta));
    }
}

void RenderSystem::OnSceneUnloaded() { builder_.ClearCaches(); }

// Cameras with a target texture come first, so screen cameras can show what was drawn this frame;
// within each group lower depth draws earlier. A screen camera at 0, a texture camera at 5 and a
// screen camera at -1 run as 5, -1, 0. Ties keep registration order.
std::vector<Camera*> RenderSystem::SortedCameras() const {
    std::vector<Camera*> out;
    for (Camera* c : cameras_) {
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    return out;
}

void RenderSystem::Render() {
    std::shared_ptr<RenderBackend> gpu = backend_.lock();
    if (!gpu) {
        // Warns once, not every frame, until SetBackend resets the flag.
        if (!warnedNoBackend_) Log::Warning("RenderSystem: no GPU backend attached; frames are not drawn");
        warnedNoBackend_ = true;
        return;
    }
    const Texture* dot = DefaultParticleTexture().get();
    builder_.BeginFrame();
    const std::vector<Camera*> cameras = SortedCameras();
    // Skip the black clear when a screen camera paints the whole screen anyway.
    bool covered = false;
    for (const Camera* c : cameras) {
        const Vector4 r = c->pixelRect();
        // One camera has to cover the screen by itself: on a 720 x 1280 screen a solid 720 x 1280
        // rectangle counts, while two halves side by side still get the black clear.
        covered = covered || (!c->targetTexture && c->clearFlags == CameraClearFlags::SolidColor &&
                              r.x <= 0 && r.y <= 0 && r.z >= static_cast<float>(Screen::Width()) &&
                              r.w >= static_cast<float>(Screen::Height()));
    }
    gpu->BeginFrame(Screen::Width(), Screen::Height(), !covered);
    skippedTargetPasses_ = 0;
    for (Camera* camera : cameras) {
        // All cameras share pass_, so each pass must be executed or skipped before the next one is
        // built.
        builder_.BuildCamera(*camera, renderers(), uiDrawList_, dot, pass_);
        if (camera->targetTexture && SameAsLastTargetDraw(*camera, pass_, cameras)) {
            ++skippedTargetPasses_;
            continue;
        }
        gpu->Execute(pass_, lighting_);
    }
    builder_.BuildScreen(uiDrawList_, Screen::Width(), Screen::Height(), Vector4(fadeColor_, fadeAlpha_),
                         pass_);
    if (!pass_.items.empty()) gpu->Execute(pass_, lighting_);
    gpu->EndFrame();
    builder_.EndFrame();
}

// Follows the order of Render but lists target cameras even when unchanged, and leaves the records
// of target draws alone.
std::vector<RenderPass> RenderSystem::BuildFrame() {
    const Texture* dot = DefaultParticleTexture().get();
    std::vector<RenderPass> passes;
    builder_.BeginFrame();
    for (Camera* camera : SortedCameras()) {
        passes.emplace_back();
        builder_.BuildCamera(*camera, renderers(), uiDrawList_, dot, passes.back());
    }
    passes.emplace_back();
    builder_.BuildScreen(uiDrawList_, Screen::Width(), Screen::Height(), Vector4(fadeColor_, fadeAlpha_),
                         passes.back());
    if (passes.back().items.empty()) passes.pop_back();
    builder_.EndFrame();
    return passes;
}

// Draws at once, outside the backend's BeginFrame and EndFrame, and without asking whether the
// camera is enabled or its pass unchanged.
void RenderSystem::RenderCameraNow(Camera& camera) {
    std::shared_ptr<RenderBackend> gpu = backend_.lock();
    if (!gpu) return;
    RenderPass pass;
    builder_.BuildCamera(camera, renderers(), uiDrawList_, DefaultParticleTexture().get(), pass);
    gpu->Execute(pass, lighting_);
    // Whatever the target held before is gone: the next frame draws every camera on it.
    if (camera.targetTexture) {
        const uint64_t target = camera.targetTexture->id();
        // Matches by target, not by camera: if camera A was recorded on this texture and B is
        // drawn here, A's unchanged pass would otherwise be skipped and B's picture would stay.
        std::erase_if(lastTargetDraws_,
                      [target](const auto& entry) { return entry.second.target == target; });
    }
}

// Null without a backend or when the read fails.
std::shared_ptr<Texture> RenderSystem::ReadFrame() {
    std::shared_ptr<RenderBackend> gpu = backend_.lock();
    if (!gpu) return nullptr;
    const int w = Screen::Width(), h = Screen::Height();
    std::vector<uint8_t> raw;
    if (!gpu->ReadPixels(nullptr, 0, 0, w, h, raw)) return nullptr;
    auto out = std::make_shared<Texture>(w, h, "Frame");
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    for (int row = 0; row < h; ++row) {
        // ReadPixels delivers the bottom row first, so the rows are turned over: with h = 1280,
        // output row 0 comes from raw row 1279.
        std::copy_n(raw.begin() + static_cast<long>(static_cast<size_t>(h - 1 - row) * rowBytes), rowBytes,
                    out->pixels().begin() + static_cast<long>(static_cast<size_t>(row) * rowBytes));
    }
    return out;
}

bool RenderSystem::SaveFramePng(const std::filesystem::path& file) {
    std::shared_ptr<RenderBackend> gpu = backend_.lock();
    if (!gpu) {
        Log::Error("Screenshot not written (no GPU backend): " + file.string());
        return false;
    }
    const int w = Screen::Width(), h = Screen::Height();
    std::vector<uint8_t> raw;
    if (!gpu->ReadPixels(nullptr, 0, 0, w, h, raw)) {
        Log::Error("Screenshot not written (the frame could not be read): " + file.string());
        return false;
    }
    // The rows go over as read, since this writer takes them bottom up; its result is the return
    // value.
    return ImageFile::SavePngBottomUp(raw, w, h, file);
}

}  // namespace eng
