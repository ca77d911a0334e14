/*
 * Builds the draw lists that a backend executes. BuildCamera refills a pass in one go: it splits
 * the renderers into big opaque meshes, per-material groups of small ones and transparent things,
 * then emits them in that order. Geometry made on the fly goes into the pass's own vertex and
 * index arrays through PushDynamic, which extends the previous draw where it can. MergedFor keeps
 * merged meshes across frames, and the frame counter ages both that cache and the stillness
 * tracking held in the renderers. So BeginFrame comes before a frame's BuildCamera and BuildScreen
 * calls, and EndFrame after them.
 */
#include "engine/render/PassBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiDrawList.h"

namespace eng {

namespace {

// One shared instance means one material id, so small meshes without a material land in the same
// group and merge together.
const Material& DefaultMeshMaterial() {
    static const Material material("Default-Material", Vector4(1));
    return material;
}

// The state borrows raw texture pointers, so the material's textures must stay alive until the
// pass has been executed. Depth test and scissor keep their defaults.
DrawState StateFor(const Material& m) {
    DrawState s;
    s.texture = m.mainTexture.get();
    s.renderTexture = m.renderTexture.get();
    s.color = m.color;
    s.lit = !m.unlit;
    s.blend = m.blend;
    s.depthWrite = !m.transparent();
    s.cullBack = !m.doubleSided;
    s.alphaClip = m.alphaClip;
    return s;
}

// Used for quads, strips and billboards. Depth is not written, so these draws never hide what
// comes after them. Opaque is turned into Alpha, so a line whose material is left opaque still
// blends.
DrawState TransparentState(const Texture* texture, BlendMode blend) {
    DrawState s;
    s.texture = texture;
    s.blend = blend == BlendMode::Opaque ? BlendMode::Alpha : blend;
    s.depthWrite = false;
    s.cullBack = false;
    return s;
}

struct Frustum {
    std::array<Vector4, 6> planes;
    explicit Frustum(const Matrix4& m) {
        // glm indexes columns first, so row i is gathered from all four columns. Inside means -w
        // <= x <= w in clip space, which gives row 3 plus and minus row 0; y and z work the same
        // way. The planes are not normalised, since only the sign of the distance is used.
        auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                  row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    }
    bool Sees(const Bounds& b) const {
        for (const Vector4& p : planes) {
            const Vector3 n(p);
            // Tests just the corner farthest along the plane normal: if that one is behind, the
            // whole box is. With normal (1, 0, 0) and p.w 5, a box at x = -7 with extent 1 reaches
            // -6 and is rejected; with extent 3 it reaches -4 and stays. A box outside near a
            // frustum edge can still pass, which costs a draw but loses nothing.
            const Vector3 corner = b.center + b.extents * glm::sign(n);
            if (glm::dot(n, corner) + p.w < 0) return false;
        }
        return true;
    }
};

// Compares bits, not values: the slightest change counts as movement, and a matrix holding NaN
// still equals itself, so it does not look changed each frame.
bool SameMatrix(const Matrix4& a, const Matrix4& b) { return std::memcmp(&a, &b, sizeof(Matrix4)) == 0; }

// Appends geometry to the pass and joins it to the previous draw when the state matches.
void PushDynamic(RenderPass& pass, uint32_t firstIndex, const DrawState& state) {
    const uint32_t count = static_cast<uint32_t>(pass.indices.size()) - firstIndex;
    if (count == 0) return;
    if (!pass.items.empty()) {
        DrawItem& last = pass.items.back();
        // Joining needs a streamed draw directly before this one, touching index ranges and equal
        // state. A last draw of 6 indices from 0 joins new ones starting at 6. A mesh draw in
        // between blocks the join, which keeps the draw order intact.
        if (!last.mesh && last.indexStart + last.indexCount == firstIndex && last.state == state) {
            last.indexCount += count;
            return;
        }
    }
    DrawItem item;
    // The model matrix stays identity because streamed vertices are already in the space that
    // viewProjection expects.
    item.indexStart = firstIndex;
    item.indexCount = count;
    item.state = state;
    pass.items.push_back(item);
}

Vector4 ToViewport(const Camera& camera) {
    const Vector4 r = camera.pixelRect();
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    // Rounds the edges and subtracts, instead of rounding the size, so neighbouring cameras meet
    // without gap or overlap. Halves of an 801 pixel window become 0 to 401 and 401 to 801;
    // rounding both widths of 400.5 would give 802 pixels.
    return Vector4(x0, y0, std::round(r.x + r.z) - x0, std::round(r.y + r.w) - y0);
}

}  // namespace

// The mesh version makes an edited mesh miss the cache even when nothing moved. The cheap ids are
// compared before the 64 byte matrix.
bool PassBuilder::SigEntry::operator==(const SigEntry& o) const {
    return renderer == o.renderer && mesh == o.mesh && meshVersion == o.meshVersion && subMesh == o.subMesh &&
           SameMatrix(matrix, o.matrix);
}

PassBuilder::PassBuilder() = default;
PassBuilder::~PassBuilder() = default;

// Call once per frame: stillness and cache age are both counted in these steps. The counts start
// from zero here and then add up over all passes of the frame.
void PassBuilder::BeginFrame() {
    ++frame_;
    stats_ = RenderStats{};
}

void PassBuilder::EndFrame() {
    for (auto it = merges_.begin(); it != merges_.end();) {
        // A merge survives two frames without use: in frame 10 those last used in frame 8 stay and
        // those from frame 7 go.
        std::erase_if(it->second, [&](const CachedMerge& m) { return m.lastUsed < frame_ - 2; });
        it = it->second.empty() ? merges_.erase(it) : std::next(it);
    }
}

// Draw items point at cached meshes without owning them, so passes built earlier must not be
// executed after this.
void PassBuilder::ClearCaches() { merges_.clear(); }

// Finds or builds the merged mesh for exactly this list of parts; the order of the parts counts
// too. Both vectors run in parallel. On a miss the signature is moved into the cache, so the
// caller must not read it afterwards.
const Mesh* PassBuilder::MergedFor(uint64_t materialId, std::vector<SigEntry>& signature,
                                   const std::vector<const Mesh*>& meshes) {
    // One material can hold several merges at once, since cameras with different culling masks
    // collect different parts.
    std::vector<CachedMerge>& entries = merges_[materialId];
    for (CachedMerge& e : entries) {
        if (e.signature == signature) {
            e.lastUsed = frame_;
            return e.mesh.get();
        }
    }
    std::vector<MeshBuilder::MergePart> parts;
    parts.reserve(signature.size());
    for (size_t i = 0; i < signature.size(); ++i) {
        parts.push_back(
            MeshBuilder::MergePart{meshes[i], signature[i].matrix, Vector4(1), signature[i].subMesh});
    }
    CachedMerge merged;
    merged.mesh = MeshBuilder::Merge(parts, "StaticBatch");
    merged.signature = std::move(signature);
    merged.lastUsed = frame_;
    entries.push_back(std::move(merged));
    stats_.mergeRebuilds += 1;
    // The cache owns the mesh. Growing the vector moves the shared pointer, not the mesh, so
    // pointers handed out earlier stay valid.
    return entries.back().mesh.get();
}

void PassBuilder::BuildCamera(const Camera& camera, const std::vector<Renderer*>& renderers,
                              const UiDrawList* ui, const Texture* defaultParticleTexture, RenderPass& pass) {
    // clear() keeps the capacity, so a pass reused from frame to frame soon stops allocating.
    pass.items.clear();
    pass.vertices.clear();
    pass.indices.clear();
    pass.target = camera.targetTexture;
    pass.viewport = ToViewport(camera);
    pass.clearColor = camera.clearFlags == CameraClearFlags::SolidColor;
    pass.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
    pass.clearValue = camera.backgroundColor;
    pass.viewProjection = camera.viewProjectionMatrix();
    stats_.passes += 1;

    const Transform* camTransform = camera.transform();
    const Vector3 camPos = camTransform ? camTransform->position() : Vector3(0);
    const Quaternion camRot = camTransform ? camTransform->rotation() : Quaternion(1, 0, 0, 0);
    const Vector3 camForward = camRot * kForward, camRight = camRot * kRight, camUp = camRot * kUp;
    const Frustum frustum(pass.viewProjection);

    // Small opaque parts that share a material. Each entry vector runs in parallel with its mesh
    // vector.
    struct Group {
        const Material* material;
        std::vector<SigEntry> still;
        std::vector<const Mesh*> stillMeshes;
        std::vector<SigEntry> moving;
        std::vector<const Mesh*> movingMeshes;
    };
    std::vector<Group> groups;
    // Holds positions, not pointers, because groups may reallocate as it grows. Drawing walks the
    // vector, so the order follows first sight and not the hash map.
    std::unordered_map<uint64_t, size_t> groupIndex;
    std::vector<DrawItem> singles;
    // Either renderer or ui is set, never both; a set ui marks a canvas batch.
    struct Transparent {
        int order;
        float depth;
        Renderer* renderer;
        int subMesh;
        const UiDrawBatch* ui;
    };
    std::vector<Transparent> transparents;

    for (Renderer* r : renderers) {
        if (!r->isActiveAndEnabled()) continue;
        if (!LayerMask::Contains(camera.cullingMask, r->gameObject()->layer())) continue;
        if (r->kind() != Renderer::Kind::Mesh) {
            const Bounds b = r->bounds();
            if (!frustum.Sees(b)) {
                stats_.culledRenderers += 1;
                continue;
            }
            stats_.visibleRenderers += 1;
            // Depth is the distance along the view direction, not the straight distance to the
            // camera.
            transparents.push_back({r->sortingOrder, glm::dot(b.center - camPos, camForward), r, 0, nullptr});
            continue;
        }
        auto* mr = static_cast<MeshRenderer*>(r);
        const Mesh* mesh = mr->mesh();
        if (!mesh || mesh->indices.empty()) continue;
        const Matrix4 matrix = r->transform()->localToWorldMatrix();
        // Runs before the frustum test, so a mesh is tracked even while out of view. The record
        // lives in the renderer and is shared by all cameras; a second camera in the same frame
        // finds the matrix unchanged and leaves lastChangeFrame alone.
        Renderer::Tracking& track = r->tracking();
        // A mesh id of 0 marks a renderer not tracked before.
        if (track.meshId == 0) {
            track.lastChangeFrame = -kStillFrames - 1;  // first sight counts as still
        } else if (!SameMatrix(track.matrix, matrix) || track.meshId != mesh->id() ||
                   track.meshVersion != mesh->version()) {
            track.lastChangeFrame = frame_;
        }
        track.matrix = matrix;
        track.meshId = mesh->id();
        track.meshVersion = mesh->version();
        // A mesh that last changed in frame 100 is still moving in frame 130 and counts as still
        // from 131. The wait avoids rebuilding a merge on each frame of a movement.
        const bool still = frame_ - track.lastChangeFrame > kStillFrames;
        // Counts the vertices of the whole mesh, even if a submesh uses few of them.
        const bool small = mesh->vertexCount() <= kMergeVertexLimit;

        bool counted = false, culledChecked = false, visible = true;
        const auto& materials = r->sharedMaterials();
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            // With fewer materials than submeshes the last one is reused: with 2 materials,
            // submesh 3 takes index 1.
            const Material* mat =
                materials.empty() ? nullptr
                                  : materials[std::min(static_cast<size_t>(sub), materials.size() - 1)].get();
            if (!mat) mat = &DefaultMeshMaterial();
            const SubMesh range = mesh->GetSubMesh(sub);
            if (range.indexCount == 0) continue;
            // Small opaque parts skip the frustum test on purpose. Dropping them as they leave the
            // view would change the group's signature and force a rebuild whenever the camera
            // turns. The others are tested once per renderer and the result is kept for its
            // remaining submeshes.
            if (mat->transparent() || !small) {
                if (!culledChecked) {
                    visible = frustum.Sees(mesh->bounds().Transformed(matrix));
                    culledChecked = true;
                }
                if (!visible) continue;
            }
            counted = true;
            if (mat->transparent()) {
                // Depth is taken at the object's origin, so submeshes of one mesh tie and the
                // stable sort leaves them in submesh order.
                transparents.push_back(
                    {r->sortingOrder, glm::dot(Vector3(matrix[3]) - camPos, camForward), r, sub, nullptr});
            } else if (!small) {
                DrawItem item;
                item.mesh = mesh;
                item.indexStart = range.indexStart;
                item.indexCount = range.indexCount;
                item.model = matrix;
                item.state = StateFor(*mat);
                singles.push_back(item);
            } else {
                // The candidate index is groups.size(), which is right only if the group is pushed
                // at once when the key is new.
                auto [it, added] = groupIndex.try_emplace(mat->id(), groups.size());
                if (added) groups.push_back(Group{mat, {}, {}, {}, {}});
                Group& g = groups[it->second];
                const SigEntry entry{r->GetInstanceID(), mesh->id(), mesh->version(), sub, matrix};
                if (still) {
                    g.still.push_back(entry);
                    g.stillMeshes.push_back(mesh);
                } else {
                    g.moving.push_back(entry);
                    g.movingMeshes.push_back(mesh);
                }
            }
        }
        // One queued submesh makes the renderer visible, and small opaque ones count without a
        // test. A mesh with nothing but empty submeshes enters neither count.
        if (counted) {
            stats_.visibleRenderers += 1;
        } else if (culledChecked && !visible) {
            stats_.culledRenderers += 1;
        }
    }

    // Opaque: big meshes by material, then one merged draw per material.
    std::stable_sort(singles.begin(), singles.end(), [](const DrawItem& a, const DrawItem& b) {
        // Equal textures and meshes end up side by side. std::less orders unrelated pointers
        // reliably, which a plain < does not promise.
        if (a.state.texture != b.state.texture)
            return std::less<const Texture*>()(a.state.texture, b.state.texture);
        return std::less<const Mesh*>()(a.mesh, b.mesh);
    });
    for (const DrawItem& item : singles) pass.items.push_back(item);
    for (Group& g : groups) {
        const DrawState state = StateFor(*g.material);
        // A lone part is drawn from its own mesh with its own matrix, which saves building and
        // caching a copy.
        if (g.still.size() == 1) {
            DrawItem item;
            item.mesh = g.stillMeshes[0];
            const SubMesh range = item.mesh->GetSubMesh(g.still[0].subMesh);
            item.indexStart = range.indexStart;
            item.indexCount = range.indexCount;
            item.model = g.still[0].matrix;
            item.state = state;
            pass.items.push_back(item);
        } else if (g.still.size() > 1) {
            DrawItem item;
            // Do not read g.still after this call, as a cache miss empties it. The part matrices
            // went into the merge, so the item's model stays identity.
            item.mesh = MergedFor(g.material->id(), g.still, g.stillMeshes);
            item.indexCount = static_cast<uint32_t>(item.mesh->indices.size());
            item.state = state;
            pass.items.push_back(item);
            stats_.mergedBatches += 1;
        }
        if (!g.moving.empty()) {
            // Moving parts go through the per-frame stream, already in world space.
            Mesh scratch;
            for (size_t i = 0; i < g.moving.size(); ++i) {
                MeshBuilder::AppendTransformed(
                    scratch, MeshBuilder::MergePart{g.movingMeshes[i], g.moving[i].matrix, Vector4(1),
                                                    g.moving[i].subMesh});
            }
            const uint32_t base = static_cast<uint32_t>(pass.vertices.size());
            const uint32_t firstIndex = static_cast<uint32_t>(pass.indices.size());
            // Reads four arrays with one index, so normals, uv and colors must be as long as
            // vertices.
            for (size_t v = 0; v < scratch.vertices.size(); ++v) {
                pass.vertices.push_back(DrawVertex{scratch.vertices[v], scratch.normals[v], scratch.uv[v],
                                                   PackColor(scratch.colors[v])});
            }
            // Scratch indices count from 0 and are shifted past what the pass already holds: with
            // 40 vertices before them, index 3 becomes 43.
            for (uint32_t idx : scratch.indices) pass.indices.push_back(base + idx);
            PushDynamic(pass, firstIndex, state);
        }
    }

    // Camera and world canvases join the sorted transparent things.
    if (ui) {
        for (const UiDrawBatch& batch : ui->batches) {
            // Screen-camera batches without a camera match nothing here and are left to
            // BuildScreen.
            const bool mine = (batch.mode == UiDrawBatch::Mode::ScreenCamera && batch.camera == &camera) ||
                              (batch.mode == UiDrawBatch::Mode::World &&
                               LayerMask::Contains(camera.cullingMask, batch.layer));
            if (!mine) continue;
            // The canvas middle stands for the whole batch when sorting: an 800 by 600 canvas is
            // measured at (400, 300, 0).
            const Vector3 centre(batch.canvasToWorld * Vector4(batch.canvasSize * 0.5f, 0, 1));
            transparents.push_back(
                {batch.sortingOrder, glm::dot(centre - camPos, camForward), nullptr, 0, &batch});
        }
    }
    std::stable_sort(transparents.begin(), transparents.end(),
                     [](const Transparent& a, const Transparent& b) {
                         // Sorting order beats depth. Entries (order 0, depth 5), (0, 12) and (1,
                         // 20) are drawn as 12, 5, 20.
                         if (a.order != b.order) return a.order < b.order;
                         return a.depth > b.depth;
                     });
    for (const Transparent& t : transparents) {
        if (t.ui) {
            AppendUiBatch(*t.ui, t.ui->canvasToWorld, pass.viewProjection, pass.viewport, true, pass);
            continue;
        }
        Renderer* r = t.renderer;
        const uint32_t firstIndex = static_cast<uint32_t>(pass.indices.size());
        switch (r->kind()) {
            case Renderer::Kind::Mesh: {
                auto* mr = static_cast<MeshRenderer*>(r);
                const Mesh* mesh = mr->mesh();
                const auto& materials = r->sharedMaterials();
                // Must clamp the same way as the collecting loop, so that the submesh gets the
                // material it was sorted by.
                const Material* mat =
                    materials[std::min(static_cast<size_t>(t.subMesh), materials.size() - 1)].get();
                const SubMesh range = mesh->GetSubMesh(t.subMesh);
                DrawItem item;
                item.mesh = mesh;
                item.indexStart = range.indexStart;
                item.indexCount = range.indexCount;
                item.model = r->transform()->localToWorldMatrix();
                item.state = StateFor(*mat);
                pass.items.push_back(item);
                break;
            }
            case Renderer::Kind::Sprite: {
                auto* sr = static_cast<SpriteRenderer*>(r);
                if (!sr->sprite) break;
                sr->AppendQuad(pass.vertices, pass.indices);
                DrawState s = TransparentState(sr->sprite->texture.get(), BlendMode::Alpha);
                // A sprite takes only its colour from the material; texture and blending do not
                // come from there.
                if (const auto m = r->sharedMaterial()) s.color = m->color;
                PushDynamic(pass, firstIndex, s);
                break;
            }
            case Renderer::Kind::Line: {
                auto* lr = static_cast<LineRenderer*>(r);
                lr->AppendStrip(camPos, pass.vertices, pass.indices);
                const auto m = r->sharedMaterial();
                DrawState s =
                    TransparentState(m ? m->mainTexture.get() : nullptr, m ? m->blend : BlendMode::Alpha);
                if (m) s.color = m->color;
                PushDynamic(pass, firstIndex, s);
                break;
            }
            case Renderer::Kind::Particles: {
                auto* ps = static_cast<ParticleSystem*>(r);
                ps->AppendBillboards(camPos, camRight, camUp, pass.vertices, pass.indices);
                const auto m = r->sharedMaterial();
                // The system's own texture wins, then the material's, then the default. The
                // material's colour is not applied to particles.
                const Texture* tex = ps->texture             ? ps->texture.get()
                                     : (m && m->mainTexture) ? m->mainTexture.get()
                                                             : defaultParticleTexture;
                PushDynamic(pass, firstIndex, TransparentState(tex, ps->blend));
                break;
            }
        }
    }
    stats_.drawItems += static_cast<int>(pass.items.size());
    stats_.dynamicVertices += static_cast<int>(pass.vertices.size());
}

void PassBuilder::AppendUiBatch(const UiDrawBatch& batch, const Matrix4& toWorld,
                                const Matrix4& viewProjection, const Vector4& viewport, bool depthTest,
                                RenderPass& pass) {
    const Matrix4 toClip = viewProjection * toWorld;
    for (const UiDrawBatch::Quad& q : batch.quads) {
        DrawState s = TransparentState(q.texture, BlendMode::Alpha);
        s.depthTest = depthTest;
        // A negative clip width means no clipping, the same convention as the scissor it turns
        // into.
        if (q.clip.z >= 0) {
            // The clip rectangle as the screen sees it (its bounding box in pixels).
            Vector2 lo(1e30f), hi(-1e30f);
            const Vector2 corners[4] = {{q.clip.x, q.clip.y},
                                        {q.clip.x + q.clip.z, q.clip.y},
                                        {q.clip.x + q.clip.z, q.clip.y + q.clip.w},
                                        {q.clip.x, q.clip.y + q.clip.w}};
            for (const Vector2& c : corners) {
                const Vector4 clip = toClip * Vector4(c, 0, 1);
                // Keeps the divide finite for a corner lying in the camera plane.
                const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
                // Maps -1..1 to pixels: with viewport x 100 and width 800, a clip position of 0
                // lands at 500.
                const Vector2 px(viewport.x + (clip.x / w + 1) * 0.5f * viewport.z,
                                 viewport.y + (clip.y / w + 1) * 0.5f * viewport.w);
                lo = glm::min(lo, px);
                hi = glm::max(hi, px);
            }
            // A thousandth of a pixel of slack keeps exact edges from growing by one.
            const float x0 = std::floor(lo.x + 1e-3f), y0 = std::floor(lo.y + 1e-3f);
            // An edge at 200.0005 gives 200, while 200.4 gives 201.
            const float x1 = std::ceil(hi.x - 1e-3f), y1 = std::ceil(hi.y - 1e-3f);
            // An empty rectangle must stay at width 0, because a negative width would switch the
            // scissor off and show the quad in full.
            s.scissor = Vector4(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
        const uint32_t base = static_cast<uint32_t>(pass.vertices.size());
        const uint32_t firstIndex = static_cast<uint32_t>(pass.indices.size());
        for (const UiVertex& v : q.v) {
            pass.vertices.push_back(DrawVertex{Vector3(toWorld * Vector4(v.position, 1)), Vector3(0, 0, -1),
                                               v.uv, PackColor(v.color)});
        }
        // Two triangles share the diagonal from corner 0 to corner 2; with base 8 they are 8, 11,
        // 10 and 8, 10, 9.
        pass.indices.insert(pass.indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
        // Quads with the same texture and the same scissor join into one draw; a change in either
        // starts a new one.
        PushDynamic(pass, firstIndex, s);
    }
}

void PassBuilder::BuildScreen(const UiDrawList* ui, int screenWidth, int screenHeight, const Vector4& fade,
                              RenderPass& pass) {
    pass.items.clear();
    pass.vertices.clear();
    pass.indices.clear();
    pass.target = nullptr;
    pass.viewport = Vector4(0, 0, screenWidth, screenHeight);
    // Nothing is cleared, so the cameras' picture stays underneath.
    pass.clearColor = false;
    pass.clearDepth = false;
    // A window of size 0 would make the projection divide by zero.
    const float w = static_cast<float>(std::max(screenWidth, 1)),
                h = static_cast<float>(std::max(screenHeight, 1));
    // One unit is one pixel, with the origin at the bottom left.
    pass.viewProjection = glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
    if (ui) {
        std::vector<const UiDrawBatch*> overlays;
        for (const UiDrawBatch& b : ui->batches) {
            if (b.mode == UiDrawBatch::Mode::ScreenOverlay ||
                (b.mode == UiDrawBatch::Mode::ScreenCamera && b.camera == nullptr)) {
                overlays.push_back(&b);
            }
        }
        std::stable_sort(overlays.begin(), overlays.end(), [](const UiDrawBatch* a, const UiDrawBatch* b) {
            return a->sortingOrder < b->sortingOrder;
        });
        for (const UiDrawBatch* b : overlays) {
            const Vector2 size = glm::max(b->canvasSize, Vector2(1));
            // Stretches the canvas over the screen, each axis on its own: 800 canvas units on 1600
            // pixels scale x by 2.
            const Matrix4 toScreen = glm::scale(Matrix4(1.0f), Vector3(w / size.x, h / size.y, 1.0f));
            AppendUiBatch(*b, toScreen, pass.viewProjection, pass.viewport, false, pass);
        }
    }
    // Comes last with no depth test, so it covers the canvases. The colour sits in the vertices
    // and the state stays white.
    if (fade.a > 0) {
        const uint32_t base = static_cast<uint32_t>(pass.vertices.size());
        const uint32_t firstIndex = static_cast<uint32_t>(pass.indices.size());
        const uint32_t c = PackColor(fade);
        const Vector3 n(0, 0, -1);
        pass.vertices.push_back(DrawVertex{{0, 0, 0}, n, {0, 0}, c});
        pass.vertices.push_back(DrawVertex{{w, 0, 0}, n, {1, 0}, c});
        pass.vertices.push_back(DrawVertex{{w, h, 0}, n, {1, 1}, c});
        pass.vertices.push_back(DrawVertex{{0, h, 0}, n, {0, 1}, c});
        pass.indices.insert(pass.indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
        DrawState s = TransparentState(nullptr, BlendMode::Alpha);
        s.depthTest = false;
        PushDynamic(pass, firstIndex, s);
    }
    // A screen pass with nothing to draw is not counted.
    if (!pass.items.empty()) stats_.passes += 1;
    stats_.drawItems += static_cast<int>(pass.items.size());
    stats_.dynamicVertices += static_cast<int>(pass.vertices.size());
}

}  // namespace eng
