/*
 * Builds what a tile needs to be drawn on: anchors with their marks, touch colliders, line
 * renderers, and a camera that films the lines for a plane on the tile. Register hands Build to
 * TileBuilder, so it must run before the board's tiles are built. Build then fills the tile's root
 * and returns a DrawArea wired to the parts. The sprites and line materials are made on first use
 * and shared by all areas, so a change to one shows on every area. The line camera starts disabled
 * and the plane invisible, until DrawAreaManager gives them a texture and a material.
 */
#include "src/drawing/DrawAreaTemplates.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "src/board/TileBuilder.h"
#include "src/common/GameLayers.h"
#include "src/drawing/DrawArea.h"

namespace {

constexpr float kCell = 10.0f;
constexpr int kSpritePixels = 64;
constexpr float kMarkWidth = 2.5f;   // touch radius 2.0 once the range is hidden
constexpr float kRangeWidth = 4.5f;  // touch radius 3.6: adjacent anchors stay apart
constexpr float kArrowWidth = 2.0f;
constexpr float kArrowInset = 2.4f;
constexpr float kSensorRadius = 1.0f;
// Units by which the lower touch collider reaches past each side of the area.
constexpr float kHitMargin = 2.0f;

enum class Shape { Disc, Diamond, Arrow };

// Small white sprites drawn here, tinted by their renderers.
std::shared_ptr<eng::Sprite> MakeSprite(Shape shape, float worldWidth) {
    auto texture = std::make_shared<eng::Texture>(kSpritePixels, kSpritePixels, "DrawAnchorSprite");
    const float half = kSpritePixels * 0.5f;
    for (int y = 0; y < kSpritePixels; ++y) {
        for (int x = 0; x < kSpritePixels; ++x) {
            // Maps pixel centres to the range -1 to 1, so the shapes below do not depend on the
            // texture's size. With 64 pixels, x 0 gives -0.984 and x 63 gives 0.984, symmetric
            // about the middle.
            const float dx = (x + 0.5f - half) / half;
            const float dy = (half - (y + 0.5f)) / half;  // up is +1
            float alpha = 0.0f;
            switch (shape) {
                case Shape::Disc: {
                    // Only the rim: a filled disc would wash out the mark it surrounds.
                    const float r = std::sqrt(dx * dx + dy * dy);
                    // At a width of 4.5 the radius is 2.25, so the ring runs from about 1.94 to
                    // 2.25 units: a rim some 0.3 units thick.
                    alpha = r <= 1.0f && r >= 0.86f ? 0.8f : 0.0f;
                    break;
                }
                case Shape::Diamond: {
                    // A square on its corner, so that an anchor never reads as a coin.
                    const float d = std::abs(dx) + std::abs(dy);
                    // An opaque border around a half-transparent inside. The middle, at d 0, gets
                    // 0.5; a point at d 0.8 gets 1; the texture's corners, near d 2, stay empty.
                    alpha = d <= 1.0f ? (d >= 0.68f ? 1.0f : 0.5f) : 0.0f;
                    break;
                }
                case Shape::Arrow:
                    // A triangle pointing up (+y), which lies north before the node turns.
                    alpha = (dy >= -0.8f && dy <= 0.8f && std::abs(dx) <= (0.8f - dy) * 0.6f) ? 1.0f : 0.0f;
                    break;
            }
            texture->SetPixel(x, y, eng::Vector4(1, 1, 1, alpha));
        }
    }
    texture->MarkChanged();
    // The last argument is pixels per world unit: 64 / 2.5 gives 25.6 for the mark, so the sprite
    // comes out 2.5 units wide whatever kSpritePixels is.
    return eng::Sprite::Create(texture, {0.5f, 0.5f}, kSpritePixels / worldWidth);
}

struct Sprites {
    std::shared_ptr<eng::Sprite> mark = MakeSprite(Shape::Diamond, kMarkWidth);
    std::shared_ptr<eng::Sprite> range = MakeSprite(Shape::Disc, kRangeWidth);
    std::shared_ptr<eng::Sprite> arrow = MakeSprite(Shape::Arrow, kArrowWidth);
};

const Sprites& SharedSprites() {
    // Created on the first call and not at program start, then reused by each anchor on the board.
    static const Sprites sprites;
    return sprites;
}

eng::GameObject* Node(const char* name, eng::Transform* parent, const eng::Vector3& local) {
    eng::GameObject* node = eng::GameObject::Create(name, parent);
    node->transform()->SetLocalPosition(local);
    return node;
}

// A sprite lying flat on the board, facing up; yaw turns it about the vertical.
eng::SpriteRenderer* FlatSprite(eng::GameObject* node, std::shared_ptr<eng::Sprite> sprite,
                                const eng::Vector4& tint, float yaw = 0.0f) {
    node->transform()->SetLocalEulerAngles(eng::Vector3(90.0f, yaw, 0.0f));
    auto* renderer = node->AddComponent<eng::SpriteRenderer>(std::move(sprite));
    renderer->color = tint;
    return renderer;
}

// Which way the arrow points: into the tile, away from the anchor's side.
float ArrowYaw(const std::string& name, eng::Vector3& inward) {
    // The eighth character of the anchor's name decides the side. A shorter name, or any letter
    // other than L, R or T, falls to the default and points north.
    const char side = name.size() > 7 ? name[7] : '?';
    switch (side) {
        case 'L':
            inward = eng::Vector3(1, 0, 0);
            return 90.0f;
        case 'R':
            inward = eng::Vector3(-1, 0, 0);
            return -90.0f;
        case 'T':
            inward = eng::Vector3(0, 0, -1);
            return 180.0f;
        default:
            inward = eng::Vector3(0, 0, 1);
            return 0.0f;
    }
}

// Hangs the visible parts and the sensor under an existing anchor node and stores them in its
// AnchorData. The entry may be null when the catalogue has no anchor of that name; _OffSet then
// keeps its default.
void BuildAnchor(eng::GameObject& anchorObject, const TileCatalogue::Anchor* entry) {
    const Sprites& sprites = SharedSprites();
    eng::Transform* at = anchorObject.transform();
    auto* anchor = anchorObject.AddComponent<AnchorData>();
    if (entry) anchor->_OffSet = entry->offset;

    // The three sprites lie at slightly different heights, ring lowest, mark 0.01 above it and
    // arrow 0.02 above that, so that they do not fight over the same depth.
    eng::GameObject* range = Node("Range", at, eng::Vector3(0, DrawArea::AnchorFixedPosy - 0.01f, 0));
    FlatSprite(range, sprites.range, AnchorData::RangeColor);
    anchor->_cAnchorRange = range->transform();

    eng::GameObject* point = Node("Point", at, eng::Vector3(0, DrawArea::AnchorFixedPosy, 0));
    FlatSprite(point, sprites.mark, AnchorData::FreeColor);
    auto* pointAnim = point->AddComponent<eng::Animator>();
    pointAnim->LoadController("Anim/DrawAnchor");
    anchor->_cAnchor = point->transform();
    anchor->_myAnim = pointAnim;

    eng::Vector3 inward;
    const float yaw = ArrowYaw(anchorObject.name(), inward);
    eng::GameObject* arrow =
        Node("Arrow", at, inward * kArrowInset + eng::Vector3(0, DrawArea::AnchorFixedPosy + 0.02f, 0));
    FlatSprite(arrow, sprites.arrow, eng::Vector4(1.0f, 1.0f, 1.0f, 1.0f), yaw);
    auto* arrowAnim = arrow->AddComponent<eng::Animator>();
    arrowAnim->LoadController("Anim/DrawAnchorArrow");
    anchor->_ArrowAnim = arrowAnim;

    eng::GameObject* sensor = Node("Sensor", at, eng::Vector3(0, 0, 0));
    auto* sphere = sensor->AddComponent<eng::SphereCollider>();
    sphere->SetRadius(kSensorRadius);
    // As a trigger the sensor is skipped by the manager's touch rays, yet can still meet the
    // dead-end markers.
    sphere->SetIsTrigger(true);
    anchor->_AnchorCollison = sensor->AddComponent<AnchorCollision>();
}

std::shared_ptr<eng::Material> PlaceholderPlaneMaterial() {
    static const std::shared_ptr<eng::Material> material = [] {
        // Alpha 0 keeps the plane unseen until the manager puts the area's own material on it. The
        // instance is shared, so it must not be changed for a single area.
        auto m = eng::Material::Create("DrawLinePlaneEmpty", eng::Vector4(1, 1, 1, 0), true);
        m->blend = eng::BlendMode::Alpha;
        return m;
    }();
    return material;
}

// The plain stroke. Build puts it on the drawing lines, on the retract line and in
// _StrokeMaterial; the manager's InitSetting later replaces it on the drawing lines.
std::shared_ptr<eng::Material> DefaultLineMaterial() {
    static const std::shared_ptr<eng::Material> material = [] {
        auto m = eng::Material::Create("DrawLineStroke", eng::Vector4(1, 1, 1, 1), true);
        m->blend = eng::BlendMode::Alpha;
        return m;
    }();
    return material;
}

// A finished line is track like the fixed tiles' (rails over sleepers), drawn light so
// that it reads on the dark pad. One texture repeat is one line width along the line.
std::shared_ptr<eng::Material> TrackLineMaterial() {
    static const std::shared_ptr<eng::Material> material = [] {
        constexpr int kSize = 32;
        auto texture = std::make_shared<eng::Texture>(kSize, kSize, "DrawLineTrack");
        const eng::Vector4 rail(0.88f, 0.90f, 0.95f, 1.0f);
        const eng::Vector4 sleeper(0.93f, 0.77f, 0.52f, 1.0f);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float v = (y + 0.5f) / kSize;
                const float u = (x + 0.5f) / kSize;
                eng::Vector4 c(0, 0, 0, 0);
                // Covers columns 8 to 21 of 32, so the sleepers stay apart when the texture
                // repeats. Pixels that are neither sleeper nor rail stay transparent.
                if (u > 0.25f && u < 0.7f && v > 0.04f && v < 0.96f) c = sleeper;
                // Comes after the sleeper so that the rails lie on top. They depend on v alone,
                // rows 5 to 9 and 22 to 26, so they run on unbroken from one repeat to the next.
                if ((v > 0.17f && v < 0.31f) || (v > 0.69f && v < 0.83f)) c = rail;
                texture->SetPixel(x, y, c);
            }
        }
        // A line is longer than it is wide, so the pattern has to repeat along it.
        texture->wrapRepeat = true;
        texture->MarkChanged();
        auto m = eng::Material::Create("DrawLineTrack", eng::Vector4(1, 1, 1, 1), true);
        m->mainTexture = texture;
        m->blend = eng::BlendMode::Alpha;
        return m;
    }();
    return material;
}

}  // namespace

void DrawAreaTemplates::Register() {
    GameLayers::Register();
    GameLayers::Register();
    // TileBuilder calls this for a draw-area tile and gets back the DrawArea as its PanelData.
    TileBuilder::SetDrawAreaFactory([](eng::GameObject& root, const TileCatalogue::Tile& tile) -> PanelData* {
        return Build(root, tile);
    });
}

DrawArea* DrawAreaTemplates::Build(eng::GameObject& root, const TileCatalogue::Tile& tile) {
    eng::Transform* rootTransform = root.transform();
    // A size of 0 or less is built as one cell, so the span is never zero.
    const int cells = std::max(1, tile.size);
    const float span = cells * kCell;
    // The root stands on the first cell's centre. A larger tile takes its middle from the
    // catalogue, and the colliders, corners, camera and plane are all placed around it.
    const eng::Vector3 centre = cells > 1 ? tile.offsetPos2x2 : eng::Vector3(0, 0, 0);

    if (eng::Transform* anchors = rootTransform->Find(TileBuilder::AnchorsNodeName)) {
        for (eng::Transform* child : anchors->children()) {
            const TileCatalogue::Anchor* entry = nullptr;
            for (const TileCatalogue::Anchor& a : tile.anchors) {
                // The search does not stop at a match, so if a name occurs twice the last entry
                // wins. With no match the entry stays null, which BuildAnchor accepts.
                if (a.name == child->gameObject()->name()) entry = &a;
            }
            BuildAnchor(*child->gameObject(), entry);
        }
    }

    // Touch rays stop on the tile's top face, raised a hair over the board. A lower
    // margin reaches over the neighbours, so a finger on the outer half of an edge
    // anchor's range still lands on this area, while a neighbouring draw area's own face
    // stays above that margin.
    eng::GameObject* hit = Node("HitCollider", rootTransform, eng::Vector3(centre.x, -0.45f, centre.z));
    hit->SetLayer(GameLayers::Panel);
    auto* box = hit->AddComponent<eng::BoxCollider>();
    box->SetSize(eng::Vector3(span, 1.0f, span));
    eng::GameObject* margin = Node("HitMargin", rootTransform, eng::Vector3(centre.x, -0.48f, centre.z));
    margin->SetLayer(GameLayers::Panel);
    auto* marginBox = margin->AddComponent<eng::BoxCollider>();
    // A one-cell area gets a 14 x 14 margin and a 2x2 area 24 x 24. Its top is at -0.48 + 0.5 =
    // 0.02: below the face at 0.05, above the colliders at 0 that the manager gives fixed tiles.
    marginBox->SetSize(eng::Vector3(span + 2.0f * kHitMargin, 1.0f, span + 2.0f * kHitMargin));

    // Opposite corners of the area, north-east and south-west. For one cell they lie at (5, 0, 5)
    // and (-5, 0, -5) from its centre.
    eng::GameObject* tr =
        Node("DrawRectAnchorTR", rootTransform, centre + eng::Vector3(span * 0.5f, 0, span * 0.5f));
    eng::GameObject* bl =
        Node("DrawRectAnchorBL", rootTransform, centre - eng::Vector3(span * 0.5f, 0, span * 0.5f));

    std::vector<eng::Ref<eng::LineRenderer>> lines;
    for (int i = 0; i < tile.slots; ++i) {
        eng::GameObject* lineObject =
            Node(("DrawLine_" + std::to_string(i)).c_str(), rootTransform, eng::Vector3(0, 0, 0));
        // This layer is the only one the line camera films, and the manager takes it out of the
        // main camera's mask. A line left on another layer would miss the texture.
        lineObject->SetLayer(DrawLineLayer);
        auto* line = lineObject->AddComponent<eng::LineRenderer>();
        // The manager passes on hit points in world space, so the line must not add the tile's own
        // position to them.
        line->useWorldSpace = true;
        line->SetSharedMaterial(DefaultLineMaterial());
        lines.emplace_back(line);
    }
    eng::GameObject* retractObject = Node("RetractLine", rootTransform, eng::Vector3(0, 0, 0));
    retractObject->SetLayer(DrawLineLayer);
    auto* retract = retractObject->AddComponent<eng::LineRenderer>();
    retract->useWorldSpace = true;
    retract->SetSharedMaterial(DefaultLineMaterial());

    // Looks straight down on the area, north up, so the texture maps onto the plane's uv.
    eng::GameObject* cameraObject = Node("LineCamera", rootTransform, centre + eng::Vector3(0, 20.0f, 0));
    cameraObject->transform()->SetLocalEulerAngles(eng::Vector3(90.0f, 0, 0));
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->orthographic = true;
    // Half the height of the view: 5 for one cell, 10 for a 2x2 area. With the aspect of 1 set
    // below, the camera sees exactly the square that the plane covers, and a line appears right
    // where the finger drew it.
    camera->orthographicSize = span * 0.5f;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 40.0f;
    camera->cullingMask = 1 << DrawLineLayer;
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    camera->backgroundColor = eng::Vector4(0, 0, 0, 0);
    camera->depth = -10.0f;
    camera->SetAspect(1.0f);
    // Off until the manager gives it a texture: it must never draw onto the screen.
    camera->SetEnabled(false);

    eng::GameObject* plane = Node("RenderPlane", rootTransform, centre + eng::Vector3(0, 0.09f, 0));
    // One-cell areas share a single mesh. Larger ones each build their own to fit the span.
    static const std::shared_ptr<eng::Mesh> planeMesh1 = eng::MeshBuilder::Plane(kCell, kCell);
    const std::shared_ptr<eng::Mesh> planeMesh =
        cells == 1 ? planeMesh1 : eng::MeshBuilder::Plane(span, span);
    eng::MeshRenderer* planeRenderer = eng::AddMesh(plane, planeMesh, PlaceholderPlaneMaterial());

    auto* area = root.AddComponent<DrawArea>();
    area->m_cHitCollider = box;
    area->m_cHitMarginCollider = marginBox;
    area->m_cDrawRectAnchorTR = tr->transform();
    area->m_cDrawRectAnchorBL = bl->transform();
    area->_LineRendererArray = std::move(lines);
    area->_RetractLine = retract;
    area->_StrokeMaterial = DefaultLineMaterial();
    area->_TrackMaterial = TrackLineMaterial();
    // Only 1 to 3 slots are cast to the enum; any other number, such as 0, becomes None instead of
    // a value outside those cases.
    area->_DrawLineNum = tile.slots >= 1 && tile.slots <= 3 ? static_cast<DrawArea::eDrawLineNum>(tile.slots)
                                                            : DrawArea::eDrawLineNum::None;
    area->_LineCamera = camera;
    area->_RenderPlane = planeRenderer;
    return area;
}
