/*
 * At set-up this collects the draw areas under the board's parent and ties area i to render
 * texture i, plane material i and anchor mask i. From then on DrawAreaManagerUpdate reads the
 * touch: _IsAnchorTouch tells a line in progress from an idle finger, m_vPrevPos holds the last
 * recorded point, and the tap fields wait to see whether a press was a tap. RayHit finds the
 * point, which goes on to the current DrawArea. InitSetting must run before DrawAreaAnchorSetting
 * and AnchorSetting, since both walk the list it fills. A connected board stops the update until a
 * reset clears _AllConnectFlag.
 */
#include "src/drawing/DrawAreaManager.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "src/common/GameLayers.h"
#include "src/drawing/DrawAreaTemplates.h"
#include "src/drawing/InputManager.h"

namespace {

// World units along one cell's side. DrawAreaTemplates.cpp declares the same value for itself, so
// the two must change together or colliders and dead-end markers stop matching the areas.
constexpr float kCell = 10.0f;
// A one-cell area gets a 256 x 256 texture and a 2x2 area 512 x 512, so lines look equally sharp
// on both.
constexpr int kTexturePixelsPerCell = 256;
constexpr const char* kHitColliderName = "HitCollider";

// Draw areas (and any other tile) under the board's parent, in hierarchy order.
std::vector<PanelData*> TilesUnder(const eng::Transform* parent) {
    if (!parent) return {};
    return parent->gameObject()->GetComponentsInChildren<PanelData>();
}

}  // namespace

// Without a main camera the ray length keeps its default of 200.
void DrawAreaManager::Start() {
    if (const eng::Camera* camera = eng::Camera::main()) _RAYCAST_DISTANCE = camera->farClipPlane;
}

void DrawAreaManager::OnApplicationPause(bool paused) {
    // Resuming, or pausing with no line in progress, changes nothing. With one in progress,
    // EndDrawing runs even if the area is already gone, so no half-drawn state is left for the
    // resume.
    if (!paused || !_IsAnchorTouch) return;
    if (DrawArea* area = m_cCurrentDrawArea.Get()) area->EndPos(m_vPrevPos);
    EndDrawing();
}

void DrawAreaManager::InitSetting(std::function<void()> noResponseTouch, std::function<void()> hideTutorial) {
    // A second call is ignored as a whole, including the callbacks it brings.
    if (m_bIsSetup) return;
    m_cDrawAreas.clear();
    for (PanelData* tile : TilesUnder(m_cPanelParent.Get())) {
        if (auto* area = dynamic_cast<DrawArea*>(tile)) m_cDrawAreas.emplace_back(area);
    }
    m_iLayerMaskPanel = 1 << GameLayers::Panel;
    // Has to follow the loop above, because it reaches the anchors through m_cDrawAreas.
    AllAnchorPlayAnim(AnchorData::eAnimType::loop);
    _NoResponseTouchOperation = std::move(noResponseTouch);
    _HideTutorial = std::move(hideTutorial);
    AddMissingHitColliders();

    // The lines show through their areas' textures only.
    if (eng::Camera* main = eng::Camera::main())
        main->cullingMask &= ~(1 << DrawAreaTemplates::DrawLineLayer);
    // A material wired in the scene is kept. Whichever is used, all areas' drawing lines share
    // this one instance, so a colour set on it shows on each of them.
    if (!_DrawLineMtr) _DrawLineMtr = eng::Material::Create("DrawLine", _DrawAreaLineColor, true);
    for (size_t i = 0; i < m_cDrawAreas.size(); ++i) {
        DrawArea* area = m_cDrawAreas[i].Get();
        const int cells = area->GetPanelBreed().CellsPerSide();
        // Textures and materials already in the arrays are kept and only gaps are filled. With one
        // wired texture and three areas, the array grows to 2 and then 3, and entry 0 stays as it
        // was.
        if (i >= _RenderTexArray.size() || !_RenderTexArray[i]) {
            _RenderTexArray.resize(std::max(_RenderTexArray.size(), i + 1));
            _RenderTexArray[i] =
                eng::RenderTexture::Create(cells * kTexturePixelsPerCell, cells * kTexturePixelsPerCell, 24,
                                           "DrawLineTexture" + std::to_string(i));
        }
        if (i >= _matRenderTexLineArray.size() || !_matRenderTexLineArray[i]) {
            _matRenderTexLineArray.resize(std::max(_matRenderTexLineArray.size(), i + 1));
            auto material = eng::Material::Create("DrawLinePlane" + std::to_string(i), eng::Vector4(1), true);
            // The line camera clears to fully transparent, so alpha blending lets the tile show
            // wherever no line is drawn.
            material->blend = eng::BlendMode::Alpha;
            material->renderTexture = _RenderTexArray[i];
            _matRenderTexLineArray[i] = material;
        }
        if (eng::Camera* camera = area->proLineCamera()) {
            camera->targetTexture = _RenderTexArray[i];
            camera->SetEnabled(true);
        }
        area->setRenderTexMat(_matRenderTexLineArray[i]);
        for (const auto& line : area->_LineRendererArray) {
            if (line) line->SetSharedMaterial(_DrawLineMtr);
        }
    }
    m_bIsSetup = true;
}

void DrawAreaManager::AddMissingHitColliders() {
    // Fixed tiles take touch rays too, so a finger sliding off a draw area keeps feeding
    // it (clamped to its edge). The board's templates carry none of their own.
    for (PanelData* tile : TilesUnder(m_cPanelParent.Get())) {
        // The name test makes a repeated call harmless: a tile that already has the child gets no
        // second one. Draw areas are skipped because their template builds its own colliders.
        if (tile->IsDrawArea || tile->transform()->Find(kHitColliderName)) continue;
        const float span = tile->GetPanelBreed().CellsPerSide() * kCell;
        eng::Vector3 centre(0, 0, 0);
        // A tile's origin is the centre of its first cell, not of the whole tile, so a larger tile
        // takes its middle from offsetPos2x2, turned from world into local space. A one-cell tile
        // keeps (0, 0, 0).
        if (tile->GetPanelBreed().CellsPerSide() > 1 && tile->offsetPos2x2)
            centre = tile->transform()->InverseTransformPoint(tile->offsetPos2x2->position());
        eng::GameObject* hit = eng::GameObject::Create(kHitColliderName, tile->transform());
        // With a height of 1, a centre at -0.5 puts the top face at y 0. A draw area's own face
        // lies at 0.05, so a ray from above meets the draw area first wherever the boxes overlap.
        hit->transform()->SetLocalPosition(eng::Vector3(centre.x, -0.5f, centre.z));
        hit->SetLayer(GameLayers::Panel);
        hit->AddComponent<eng::BoxCollider>()->SetSize(eng::Vector3(span, 1.0f, span));
    }
}

void DrawAreaManager::DrawAreaAnchorSetting(const std::vector<DrawAreaAnchor>& masks) {
    if (_DrawLineMtr) _DrawLineMtr->color = _DrawAreaLineColor;
    // A mismatch is logged but set-up goes on: surplus masks are ignored, and areas without one
    // take the branch below that keeps their anchors.
    if (masks.size() != m_cDrawAreas.size()) {
        eng::Log::Error("DrawAreaManager: " + std::to_string(masks.size()) + " anchor masks for " +
                        std::to_string(m_cDrawAreas.size()) + " draw areas");
    }
    for (size_t i = 0; i < m_cDrawAreas.size(); ++i) {
        DrawArea* area = m_cDrawAreas[i].Get();
        if (!area) continue;
        if (i < masks.size()) {
            area->InitAnchorSetting(masks[i]);
        } else {
            // No mask: every anchor stays, so the area can still be drawn on.
            DrawAreaAnchor all;
            all.m_cAnchorL.assign(area->m_cAnchorsData.size(), true);
            area->InitAnchorSetting(all);
        }
        area->DrawAreaLineSetting(_DrawAreaLineColor, _DrawLineSize);
    }
}

void DrawAreaManager::AnchorSetting() {
    // The markers are built on the first call only, and before the areas' routines start, so the
    // anchors' sensors can meet them. Calls after their removal just run the area routines again.
    if (!conneCollisionBuilt_) {
        conneCollisionBuilt_ = true;
        BuildConneCollisions();
    }
    for (const auto& ref : m_cDrawAreas) {
        if (DrawArea* area = ref.Get()) StartRoutine(area->AnchorSettingRoutine());
    }
    // With no dead end on the board there is no root object, and so nothing to wait for or remove.
    if (conneCollisionRoot_) StartRoutine(RemoveConneCollisionsRoutine());
}

// "ConneCollision" marks a dead end next to a draw area: a trigger just beyond each
// outer side of a draw-area cell whose neighbour is off the board, or is a fixed tile
// without a track point on the shared edge (blank tiles, or a track that turns away).
// Sides facing another draw area stay open. An anchor whose sensor touches one hides.
// They only serve the anchor set-up and go once every area has finished it.
void DrawAreaManager::BuildConneCollisions() {
    const std::vector<PanelData*> tiles = TilesUnder(m_cPanelParent.Get());
    // Maps each covered cell to its tile. A 2x2 tile at (1, 0) is entered under (1, 0), (2, 0),
    // (1, 1) and (2, 1), so a neighbour is found whichever of its cells touches the area.
    std::map<std::pair<int, int>, PanelData*> cells;
    int width = 0, height = 0;
    for (PanelData* tile : tiles) {
        const int k = tile->GetPanelBreed().CellsPerSide();
        for (int i = 0; i < k; ++i) {
            for (int j = 0; j < k; ++j) cells[{tile->PanelPos.x + i, tile->PanelPos.y + j}] = tile;
        }
        // The board's size comes from the tiles themselves: the furthest covered column and row,
        // plus one.
        width = std::max(width, tile->PanelPos.x + k);
        height = std::max(height, tile->PanelPos.y + k);
    }
    struct Side {
        int dx, dy;
        eng::Vector3 out;
    };
    // Rows grow southwards (-z).
    const Side sides[] = {{-1, 0, {-1, 0, 0}}, {1, 0, {1, 0, 0}}, {0, -1, {0, 0, 1}}, {0, 1, {0, 0, -1}}};

    for (const auto& ref : m_cDrawAreas) {
        DrawArea* area = ref.Get();
        if (!area) continue;
        const int k = area->GetPanelBreed().CellsPerSide();
        const eng::Vector3 origin = area->transform()->position();
        for (int i = 0; i < k; ++i) {
            for (int j = 0; j < k; ++j) {
                // The area's origin is its north-west cell's centre, so cell (1, 1) of a 2x2 area
                // lies 10 units east and 10 south of it.
                const eng::Vector3 cellCentre = origin + eng::Vector3(i * kCell, 0, -j * kCell);
                for (const Side& side : sides) {
                    const int ni = i + side.dx, nj = j + side.dy;
                    if (ni >= 0 && ni < k && nj >= 0 && nj < k) continue;  // inside the area
                    const int nx = area->PanelPos.x + ni, ny = area->PanelPos.y + nj;
                    // The middle of the shared side, 5 units out from the cell's centre. Tracks
                    // are matched against this point.
                    const eng::Vector3 edge = cellCentre + side.out * (kCell * 0.5f);
                    bool deadEnd = nx < 0 || ny < 0 || nx >= width || ny >= height;
                    if (!deadEnd) {
                        const auto it = cells.find({nx, ny});
                        // A hole in the board, with no tile at that cell, counts as a dead end
                        // just like the board's rim.
                        const PanelData* neighbour = it == cells.end() ? nullptr : it->second;
                        if (!neighbour) {
                            deadEnd = true;
                        } else if (!neighbour->IsDrawArea) {
                            deadEnd = true;
                            for (const RoadAnchorData& track : neighbour->GetRoadAnchorArray()) {
                                for (const eng::Vector3& p : track._AnchoerPoses) {
                                    // Only x and z are compared, so a track point's height does
                                    // not matter. One point within 1 unit of the side's middle is
                                    // enough to open it.
                                    if (glm::distance(eng::Vector2(p.x, p.z), eng::Vector2(edge.x, edge.z)) <
                                        1.0f)
                                        deadEnd = false;
                                }
                            }
                        }
                    }
                    if (!deadEnd) continue;
                    if (!conneCollisionRoot_)
                        conneCollisionRoot_ = eng::GameObject::Create("ConneCollisions", transform());
                    eng::GameObject* blocker =
                        eng::GameObject::Create("ConneCollision", conneCollisionRoot_->transform());
                    blocker->SetTag(AnchorData::ConneCollisionTag);
                    // The box is 1 unit thick and centred 1 unit beyond the edge, so it spans 0.5
                    // to 1.5 units outside the cell. Being 6 wide on a 10-unit side, it stops 2
                    // units short of each corner and stays clear of the sides round the corner.
                    blocker->transform()->SetPosition(edge + side.out * 1.0f);
                    auto* box = blocker->AddComponent<eng::BoxCollider>();
                    box->SetIsTrigger(true);
                    box->SetSize(side.dx != 0 ? eng::Vector3(1.0f, 2.0f, 6.0f)
                                              : eng::Vector3(6.0f, 2.0f, 1.0f));
                }
            }
        }
    }
}

eng::Routine DrawAreaManager::RemoveConneCollisionsRoutine() {
    // The routine outlives single frames, so it holds a checked reference instead of relying on
    // this. If the manager is destroyed during a wait, the loop ends and nothing of it is touched.
    const eng::Ref<DrawAreaManager> self(this);
    while (self) {
        bool done = true;
        for (const auto& ref : self->m_cDrawAreas) {
            // A destroyed area counts as finished; otherwise it would keep the markers alive for
            // good.
            if (const DrawArea* area = ref.Get(); area && !area->IsAnchorSettingEnd()) done = false;
        }
        if (done) break;
        co_await eng::NextFrame{};
    }
    if (!self) co_return;
    if (eng::GameObject* root = self->conneCollisionRoot_.Get()) eng::Destroy(root);
    self->conneCollisionRoot_.Reset();
}

bool DrawAreaManager::RayHit(eng::RaycastHit& hit) const {
    const InputManager* input = InputManager::Instance();
    const eng::Camera* camera = eng::Camera::main();
    if (!input || !camera) return false;
    const eng::Ray ray = camera->ScreenPointToRay(input->TouchCurrentPos());
    // Ignoring triggers keeps anchor sensors and dead-end markers from catching the finger's ray.
    // Before InitSetting the mask is 0, so nothing is hit.
    return eng::Physics::Raycast(ray, hit, _RAYCAST_DISTANCE, m_iLayerMaskPanel,
                                 eng::QueryTriggerInteraction::Ignore);
}

DrawArea* DrawAreaManager::GetDrawArea(const eng::Collider* collider) const {
    for (const auto& ref : m_cDrawAreas) {
        DrawArea* area = ref.Get();
        if (area && area->IsMyCollider(collider)) return area;
    }
    return nullptr;
}

// Drops the line on the manager's side only. A caller that wants the area to finish its line must
// call EndPos first, while m_vPrevPos is still valid. The tap fields are left alone.
void DrawAreaManager::EndDrawing() {
    m_cCurrentDrawArea.Reset();
    m_vPrevPos = eng::Vector3(0, 0, 0);
    _IsAnchorTouch = false;
}

void DrawAreaManager::DrawAreaManagerUpdate() {
    // These gates come before any state is read, so a line in progress is neither fed nor ended
    // while input is locked.
    if (_AllConnectFlag || !m_bIsSetup || _InputLockFlg) return;
    const InputManager* input = InputManager::Instance();
    if (!input) return;
    eng::RaycastHit hit;

    if (_IsAnchorTouch) {
        DrawArea* area = m_cCurrentDrawArea.Get();
        // The area was destroyed under the finger, so there is nobody to call EndPos on.
        if (!area) {
            EndDrawing();
            return;
        }
        if (input->IsTouchUp()) {
            if (RayHit(hit)) {
                area->EndPos(hit.point);
            } else {
                // The finger was lifted off the tiles: the line ends at its last recorded point,
                // and the touch counts towards the tutorial.
                area->EndPos(m_vPrevPos);
                ShowTutorialSystem();
            }
            EndDrawing();
        } else if (input->IsTouch()) {
            if (RayHit(hit)) {
                // Runs on each frame that hits a tile, even when the finger has hardly moved.
                // AddPos below waits until it is 0.4 units from the last recorded point: 0.3 is
                // skipped and m_vPrevPos stays, so slow movement still adds up to a new point.
                area->AddPosAnchorSetting();
                if (glm::distance(hit.point, m_vPrevPos) >= _RECORD_DISTANCE) {
                    m_vPrevPos = hit.point;
                    area->AddPos(hit.point);
                }
            }
        } else {
            // The finger vanished without a lift (input reset): end where it was last seen.
            area->EndPos(m_vPrevPos);
            EndDrawing();
        }
        return;
    }

    if (input->IsTouch() && RayHit(hit)) {
        DrawArea* area = GetDrawArea(hit.collider);
        m_cCurrentDrawArea = area;
        if (!area) {
            tapCandidate_ = false;
            return;
        }
        m_vPrevPos = hit.point;
        // Tested on every frame of an idle touch, not just the first, so a finger that slides onto
        // an anchor starts a line too.
        if (area->IsAnchorTouch(hit.point)) {
            tapCandidate_ = false;
            _IsAnchorTouch = true;
            area->StartPos(hit.point);
            if (_HideTutorial) _HideTutorial();
            _NoResponceTouchNum = 0;
        } else if (input->IsTouchDown()) {
            // Maybe a tap on a finished line, to take it back.
            tapCandidate_ = true;
            tapArea_ = area;
            tapPos_ = hit.point;
        } else if (tapCandidate_ && glm::distance(hit.point, tapPos_) > DrawArea::UndoReach) {
            tapCandidate_ = false;  // a slide, not a tap
        }
    } else if (input->IsTouchUp()) {
        const bool tapped = tapCandidate_;
        tapCandidate_ = false;
        // The line is looked up at the point of the press, not of the release. If nothing is
        // removed there, the touch counts as one without a line.
        if (DrawArea* area = tapArea_.Get(); tapped && area && area->RemoveLineAt(tapPos_)) {
            if (_HideTutorial) _HideTutorial();
            _NoResponceTouchNum = 0;
            return;
        }
        ShowTutorialSystem();
    }
}

void DrawAreaManager::ShowTutorialSystem() {
    ConspicuousPlayAnim();
    ++_NoResponceTouchNum;
    // The count is raised before the test, so from 0 the first two misses hide the tutorial and
    // the third calls the operation.
    if (_NoResponceTouchNum < _NO_TOUCH_MAX_NUM) {
        if (_HideTutorial) _HideTutorial();
    } else {
        if (_NoResponseTouchOperation) _NoResponseTouchOperation();
        _NoResponceTouchNum = -1;
    }
}

// Not a plain query: a true result also stops DrawAreaManagerUpdate. Use AreAllConnected to look
// without that effect.
bool DrawAreaManager::IsAllConnect() {
    if (!AreAllConnected()) return false;
    _AllConnectFlag = true;
    return true;
}

bool DrawAreaManager::AreAllConnected() const {
    // std::all_of is true for an empty range, so without this a board with no draw areas would
    // count as connected. A destroyed area counts as not connected.
    if (m_cDrawAreas.empty()) return false;
    return std::all_of(m_cDrawAreas.begin(), m_cDrawAreas.end(),
                       [](const eng::Ref<DrawArea>& area) { return area && area->IsConnect(); });
}

bool DrawAreaManager::IsTouchDrawArea() const {
    const InputManager* input = InputManager::Instance();
    if (!input || !input->IsTouch()) return false;
    eng::RaycastHit hit;
    if (!RayHit(hit)) return false;
    // The area's face itself: its wider margin only helps a line find an edge anchor,
    // and a finger over the fixed tile beside it may still fast-forward.
    for (const auto& ref : m_cDrawAreas) {
        const DrawArea* area = ref.Get();
        if (area && hit.collider && hit.collider == area->m_cHitCollider.Get()) return true;
    }
    return false;
}

void DrawAreaManager::Reset() {
    if (_HideTutorial) _HideTutorial();
    _AllConnectFlag = false;
    // Lets go of the current area before its lines are cleared, so the next touch starts afresh
    // instead of feeding the old line.
    EndDrawing();
    for (const auto& ref : m_cDrawAreas) {
        if (DrawArea* area = ref.Get()) area->ResetDrawLine();
    }
}

void DrawAreaManager::KeepLinesReset() {
    if (_HideTutorial) _HideTutorial();
    _AllConnectFlag = false;
    EndDrawing();
    tapCandidate_ = false;
    for (const auto& ref : m_cDrawAreas) {
        if (DrawArea* area = ref.Get()) area->KeepLinesForRetry();
    }
}

void DrawAreaManager::AllAnchorPlayAnim(AnchorData::eAnimType type) {
    for (const auto& ref : m_cDrawAreas) {
        if (DrawArea* area = ref.Get()) area->AllAnchorPlayAnim(type);
    }
}

void DrawAreaManager::ConspicuousPlayAnim() {
    for (const auto& ref : m_cDrawAreas) {
        if (DrawArea* area = ref.Get()) area->ConspicuousAnchor();
    }
}

void DrawAreaManager::TouchOperationAppeal() {
    // Calls the tutorial at once and leaves the count of missed touches as it is.
    if (_NoResponseTouchOperation) _NoResponseTouchOperation();
}
