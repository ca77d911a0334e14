/*
 * Turns touch positions into rail lines held in a fixed set of slots, and answers where a car on
 * this tile can go. A stroke runs StartPos, AddPos, EndPos: the first claims a slot and ties it to
 * an anchor, the second appends points, the third finishes the line or drops it. Lines refer to
 * anchors by name, and _DrawLineDataList keeps the finished slots in the order they were
 * completed. AnchorFeedback and ConnectCheck then derive the look of the anchors and the connected
 * flag from the slots. Awake and Start must have run before touches arrive, and while the area is
 * locked strokes and removals are ignored. Fading and retracting lines are coroutines that compare
 * a ticket number to notice when they have been replaced.
 */
#include "src/drawing/DrawArea.h"

#include <limits>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/board/TileBuilder.h"
#include "src/common/ConstDefine.h"
#include "src/media/AudioManager.h"
#include "src/media/ParticleBase.h"
#include "src/media/ParticleManager.h"
#include "src/media/VibrationManager.h"
#include "src/shell/GlobalFunctionManager.h"

namespace {

using Status = DrawArea::LineData::DrawStatus;
using Arrow = AnchorData::eAnchorArrowAnimType;
using Anim = AnchorData::eAnimType;

void PlaySe() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::cursor7, 1.0f, 1);
}

void Vibrate(VibrationManager::eVIBRATION_LONG length) {
    if (VibrationManager* vibration = VibrationManager::Instance()) vibration->CallNativeVibration(length);
}

void Effect(ParticleManager::ePARTICLE_TYPE type, const eng::Vector3& at) {
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->CreateParticle(type, nullptr, at, 300, "Particle3D");
}

// Ignores height, so a point on a car and an anchor mark can be compared even though they lie at
// different y values.
float PlaneDistance(const eng::Vector3& a, const eng::Vector3& b) {
    return glm::distance(eng::Vector2(a.x, a.z), eng::Vector2(b.x, b.z));
}

}  // namespace

void DrawArea::Awake() {
    IsDrawArea = true;
    if (!_AnchorsNode) {
        if (eng::Transform* node = transform()->Find(TileBuilder::AnchorsNodeName)) _AnchorsNode = node;
    }
    // Emptied first so that a second Awake does not list anchors twice. The order of the children
    // becomes the order of this list, and InitAnchorSetting matches its mask against that order.
    m_cAnchorsData.clear();
    if (eng::Transform* node = _AnchorsNode.Get()) {
        for (eng::Transform* child : node->children()) {
            if (AnchorData* anchor = child->gameObject()->GetComponent<AnchorData>())
                m_cAnchorsData.push_back(anchor);
        }
    }
}

void DrawArea::Start() {
    // The enum value is the slot count itself. None is -1 and becomes 0 slots, an area that
    // ConnectCheck does not report as connected.
    const int slots = std::max(0, static_cast<int>(_DrawLineNum));
    // A mismatch is only logged. Slots without a renderer still work as data, which is why the
    // drawing code tests the renderer before each use.
    if (slots != static_cast<int>(_LineRendererArray.size())) {
        eng::Log::Error("2つの設定に差異があります。name:" + gameObject()->name());
        eng::Log::Error("_DrawLineNum:" + std::to_string(static_cast<int>(_DrawLineNum)) +
                        " _LineRendererArray.Length" + std::to_string(_LineRendererArray.size()));
    }
    _DrawLineArray.assign(slots, LineData{});
    for (int i = 0; i < slots; ++i) {
        // The ID equals the index in _DrawLineArray. StartPos relies on that when it uses an ID
        // from _DrawLineDataList as an index.
        _DrawLineArray[i]._LineID = static_cast<uint8_t>(i);
        if (i < static_cast<int>(_LineRendererArray.size()))
            _DrawLineArray[i].m_cLineRenderer = _LineRendererArray[i];
    }
    const eng::Vector3 bl = m_cDrawRectAnchorBL ? m_cDrawRectAnchorBL->position() : transform()->position();
    const eng::Vector3 tr = m_cDrawRectAnchorTR ? m_cDrawRectAnchorTR->position() : transform()->position();
    // Sorting the corners lets the two markers be placed either way round and keeps each minimum
    // at or below its maximum, which std::clamp in Clamp requires. The rectangle's y values hold
    // world z.
    m_cDrawRect =
        DrawRect{std::min(bl.x, tr.x), std::min(bl.z, tr.z), std::max(bl.x, tr.x), std::max(bl.z, tr.z)};
    for (const auto& anchor : m_cAnchorsData) {
        if (anchor) anchor->AnchorArrowPlayAnim(Arrow::HideWait);
    }
}

void DrawArea::InitSetting(MaterialPtr material) {
    if (eng::MeshRenderer* surface = _PanelBreed._MeshRen.Get())
        surface->SetSharedMaterial(std::move(material));
    _InitEndFlg = true;
    AllAnchorPlayAnim(Anim::loop);
}

// Height passes through unchanged. With xMin -5 and xMax 5, an x of 7 becomes 5.
eng::Vector3 DrawArea::Clamp(const eng::Vector3& p) const {
    return eng::Vector3(std::clamp(p.x, m_cDrawRect.xMin, m_cDrawRect.xMax), p.y,
                        std::clamp(p.z, m_cDrawRect.yMin, m_cDrawRect.yMax));
}

AnchorData* DrawArea::GetNearAnchor(const eng::Vector3& position) const {
    for (const auto& ref : m_cAnchorsData) {
        AnchorData* anchor = ref.Get();
        // Measures in three dimensions, so height counts. StartPos and EndPos set y to
        // AnchorFixedPosy before asking, while IsAnchorTouch passes the position as it came.
        if (anchor && glm::distance(anchor->Position(), position) < anchor->TouchRadius()) return anchor;
    }
    return nullptr;
}

bool DrawArea::IsAnchorTouch(const eng::Vector3& position) const {
    return GetNearAnchor(position) != nullptr;
}

bool DrawArea::IsMyCollider(const eng::Collider* collider) const {
    // The null test comes first because an unset margin collider also yields null and would
    // otherwise match a ray that hit nothing.
    return collider && (collider == m_cHitCollider.Get() || collider == m_cHitMarginCollider.Get());
}

// Looks at names and not at the line's status, so the start anchor of a stroke still being drawn
// already counts as taken. Anchors of one area therefore need distinct, non-empty names, since a
// free slot holds empty ones.
bool DrawArea::IsTakenAnchor(const AnchorData& anchor) const {
    const std::string& name = anchor.Name();
    for (const LineData& line : _DrawLineArray) {
        if (line._AnchorNameStart == name || line._AnchorNameEnd == name) return true;
    }
    return false;
}

DrawArea::LineData* DrawArea::CurrentLine() {
    for (LineData& line : _DrawLineArray) {
        if (line._DrawStatus == Status::CurrentDraw) return &line;
    }
    return nullptr;
}

// Returns a slot to the free state: anchors released, points and renderer emptied, and the ID
// taken out of the reuse order. It does nothing while the area is locked, so callers that must
// clear have to unlock first.
void DrawArea::DrawLineClear(LineData& line) {
    if (isLock_) return;
    // The anchors are looked up before the names are cleared below, because the names are the only
    // link from the line to its anchors.
    for (const auto& ref : m_cAnchorsData) {
        AnchorData* anchor = ref.Get();
        if (!anchor) continue;
        if (anchor->Name() == line._AnchorNameStart || anchor->Name() == line._AnchorNameEnd) {
            anchor->SetRangeShown(true);
            anchor->ShowTaken(false);
        }
    }
    line._AnchorNameStart.clear();
    line._AnchorNameEnd.clear();
    line.m_cLinePoint.clear();
    if (eng::LineRenderer* renderer = line.m_cLineRenderer.Get()) renderer->SetPositionCount(0);
    line._DrawStatus = Status::None;
    std::erase(_DrawLineDataList, line._LineID);
}

// Keeps an anchor down to one line: StartPos and EndPos call this before they attach a new one.
void DrawArea::ClearLinesAt(const AnchorData& anchor) {
    const std::string name = anchor.Name();
    for (LineData& line : _DrawLineArray) {
        if (line._AnchorNameStart == name || line._AnchorNameEnd == name) DrawLineClear(line);
    }
}

void DrawArea::PlayTouchEffect(const eng::Vector3& at, bool flash) {
    GlowAt(at);
    if (flash) Effect(ParticleManager::ePARTICLE_TYPE::FLASH_03, at);
}

void DrawArea::StartPos(eng::Vector3 p) {
    eng::Log::Info("StartPos");
    if (isLock_) return;
    GlowAt(eng::Vector3(p.x, p.y + TouchParticleOffSet, p.z));
    Effect(ParticleManager::ePARTICLE_TYPE::FLASH_03, p);

    // The effects above use the raw touch point. From here on the point is held inside the drawing
    // rectangle, so a touch slightly outside can still reach an anchor at the edge.
    p = Clamp(p);
    AnchorData* a = GetNearAnchor(eng::Vector3(p.x, AnchorFixedPosy, p.z));
    if (a) {
        a->SetRangeShown(false);
        ClearLinesAt(*a);
        LineData* slot = nullptr;
        for (LineData& line : _DrawLineArray) {
            if (line._DrawStatus == Status::None) {
                slot = &line;
                break;
            }
        }
        // No free slot: the oldest finished line gives its slot up. (Only for a touch that
        // really starts a line, so a stray call never costs the player a line.)
        if (!slot && !_DrawLineDataList.empty()) {
            // Taken by value because DrawLineClear erases this entry from the list. If slot 1 was
            // finished before slot 0, the list is {1, 0}; a new stroke then takes slot 1 and
            // leaves {0}.
            const uint8_t oldest = _DrawLineDataList.front();
            if (oldest < _DrawLineArray.size()) {
                DrawLineClear(_DrawLineArray[oldest]);
                slot = &_DrawLineArray[oldest];
            }
        }
        if (slot) {
            if (eng::Transform* mark = a->_cAnchor.Get()) {
                eng::Vector3 at = mark->position();
                at.y = AnchorFixedPosy;
                mark->SetPosition(at);
            }
            // Set before the loop over the anchors below, so that IsTakenAnchor skips the start
            // anchor and only the possible targets pulse and show arrows.
            slot->_AnchorNameStart = a->Name();
            const eng::Vector3 from = a->Position();
            const eng::Vector3 to(p.x, AnchorFixedPosy, p.z);
            // The line has two points from the outset, the anchor and the finger. AddPos extends
            // only a line that already has points.
            slot->m_cLinePoint = {from, to};
            if (eng::LineRenderer* renderer = slot->m_cLineRenderer.Get()) renderer->SetPositions({from, to});
            ApplyLineLook(*slot, false);
            slot->_DrawStatus = Status::CurrentDraw;
            for (const auto& ref : m_cAnchorsData) {
                AnchorData* anchor = ref.Get();
                if (!anchor || IsTakenAnchor(*anchor)) continue;
                anchor->PlayAnim(Anim::draw);
                anchor->AnchorArrowPlayAnim(Arrow::FadeIn);
            }
        }
    }
    // The sound plays at once, so the interval that AddPos counts starts from zero here. This
    // happens for a touch that missed the anchors too.
    _DrawTimeCnt = 0.0f;
    PlaySe();
    Vibrate(VibrationManager::eVIBRATION_LONG::LONG);
}

void DrawArea::AddPos(eng::Vector3 p) {
    eng::Log::Info("AddPos");
    if (isLock_) return;
    p = Clamp(p);
    LineData* slot = CurrentLine();
    if (!slot) {
        eng::Log::Info("描画中のラインは無いです。");
        eng::Log::Info("配列外エラー");
        return;
    }
    if (!slot->m_cLinePoint.empty()) {
        GlowAt(eng::Vector3(p.x, 1.8f, p.z));
        const eng::Vector3 point(p.x, AnchorFixedPosy, p.z);
        slot->m_cLinePoint.push_back(point);
        if (eng::LineRenderer* renderer = slot->m_cLineRenderer.Get()) {
            // One point is added to the renderer for each one stored, which keeps both in step.
            // There is no minimum spacing, so a finger at rest adds points as well.
            renderer->SetPositionCount(renderer->positionCount() + 1);
            renderer->SetPosition(renderer->positionCount() - 1, point);
        }
    }
    // Adds a whole frame's time per call, so the interval is right only with one call per frame.
    // With frames of 0.25 s the fourth call reaches 1.0, which is not above the limit; the fifth
    // reaches 1.25, plays the sound and drops the remainder.
    _DrawTimeCnt += eng::Time::DeltaTime();
    if (_DrawTimeCnt > DrawSeIntervalTime) {
        PlaySe();
        Vibrate(VibrationManager::eVIBRATION_LONG::MIDDLE);
        _DrawTimeCnt = 0.0f;
    }
}

void DrawArea::AddPosAnchorSetting() {
    for (const auto& ref : m_cAnchorsData) {
        AnchorData* anchor = ref.Get();
        if (anchor && !IsTakenAnchor(*anchor)) anchor->AnchorArrowPlayAnim(Arrow::FadeOut, Arrow::FadeIn);
    }
}

void DrawArea::EndPos(eng::Vector3 p) {
    eng::Log::Info("EndPos");
    if (isLock_) return;
    p = Clamp(p);
    AnchorData* a = GetNearAnchor(eng::Vector3(p.x, AnchorFixedPosy, p.z));
    if (a) {
        GlowAt(eng::Vector3(p.x, 1.8f, p.z));
        // Frees the target anchor from an older line. If the finger comes back to the anchor it
        // started from, this clears the current stroke itself, so CurrentLine finds nothing below
        // and the early return handles that release.
        ClearLinesAt(*a);
    }
    EndGlow();
    LineData* slot = CurrentLine();
    if (!slot) {
        eng::Log::Info("描画中のラインデータを取得できませんでした。");
        AnchorFeedback();
        ConnectCheck();
        return;
    }
    if (!slot->m_cLinePoint.empty()) {
        if (a && a->Name() != slot->_AnchorNameStart) {
            slot->_AnchorNameEnd = a->Name();
            const eng::Vector3 release(p.x, AnchorFixedPosy, p.z);
            const eng::Vector3 at = a->Position();
            const eng::Vector3 end(at.x, AnchorFixedPosy, at.z);
            // The stored points end exactly on the anchor, with the release point before it, so
            // that a car following them reaches the mark.
            slot->m_cLinePoint.push_back(release);
            slot->m_cLinePoint.push_back(end);
            if (eng::LineRenderer* renderer = slot->m_cLineRenderer.Get()) {
                // The renderer gets the anchor first and the release point last (the
                // strip only looks at the order for its width and colour ramps).
                const int n = renderer->positionCount();
                renderer->SetPositionCount(n + 2);
                renderer->SetPosition(n, end);
                renderer->SetPosition(n + 1, release);
            }
            // From here the slot counts for ConnectCheck and can be tapped away by RemoveLineAt.
            slot->_DrawStatus = Status::EndDraw;
            ApplyLineLook(*slot, true);
            // Adds the line as the newest in the reuse order; the size test keeps the list no
            // longer than the number of slots.
            if (static_cast<int>(_DrawLineDataList.size()) < static_cast<int>(_DrawLineNum))
                _DrawLineDataList.push_back(slot->_LineID);
            for (const auto& ref : m_cAnchorsData) {
                AnchorData* anchor = ref.Get();
                if (anchor &&
                    (anchor->Name() == slot->_AnchorNameStart || anchor->Name() == slot->_AnchorNameEnd))
                    Effect(ParticleManager::ePARTICLE_TYPE::FLASH_03, anchor->Position());
            }
        } else {
            // Must run before DrawLineClear, which empties the points that the shrinking copy is
            // made from.
            Retract(*slot);
            DrawLineClear(*slot);
        }
    }
    // ConnectCheck has to come second: once all lines are finished it sets every anchor to
    // waiting, which overrides the loop animation given here to anchors that stayed free.
    AnchorFeedback();
    ConnectCheck();
    Vibrate(VibrationManager::eVIBRATION_LONG::LONG);
}

void DrawArea::AnchorFeedback() {
    for (const auto& ref : m_cAnchorsData) {
        if (AnchorData* anchor = ref.Get()) {
            anchor->PlayAnim(IsTakenAnchor(*anchor) ? Anim::wait : Anim::loop);
            anchor->ShowTaken(IsTakenAnchor(*anchor));
        }
    }
    for (const auto& ref : m_cAnchorsData) {
        if (AnchorData* anchor = ref.Get()) anchor->AnchorArrowFadeOutFunc();
    }
}

void DrawArea::ConnectCheck() {
    // all_of is true for an empty range, so an area without slots needs the extra test. With two
    // slots, one finished and one free, the area is not connected.
    isConnect_ = !_DrawLineArray.empty() &&
                 std::all_of(_DrawLineArray.begin(), _DrawLineArray.end(),
                             [](const LineData& l) { return l._DrawStatus == Status::EndDraw; });
    for (const auto& ref : m_cAnchorsData) {
        AnchorData* anchor = ref.Get();
        if (!anchor) continue;
        if (isConnect_) {
            anchor->SetRangeShown(false);
            anchor->PlayAnim(Anim::wait);
        } else {
            anchor->SetRangeShown(!IsTakenAnchor(*anchor));
        }
    }
}

// Unlike GetNearAnchor, this ignores height and uses one fixed distance, limit included, instead
// of each anchor's touch radius. It serves the track queries, not the touches.
AnchorData* DrawArea::AnchorNear(const eng::Vector3& p) const {
    for (const auto& ref : m_cAnchorsData) {
        AnchorData* anchor = ref.Get();
        if (anchor && PlaneDistance(anchor->Position(), p) <= ConstDefine::LinePanelDistance) return anchor;
    }
    return nullptr;
}

std::optional<PanelData::Points> DrawArea::GetAnchors(const eng::Vector3& p) {
    const AnchorData* k = AnchorNear(p);
    if (!k) {
        eng::Log::Error("正しい要素番号が出せませんでした。");
        return std::nullopt;
    }
    // The first slot stands in when no line ends at the anchor found. The distance test further
    // down then rejects that line unless one of its ends lies close enough to p.
    const LineData* slot = _DrawLineArray.empty() ? nullptr : &_DrawLineArray.front();
    for (const LineData& line : _DrawLineArray) {
        if (line._AnchorNameStart == k->Name() || line._AnchorNameEnd == k->Name()) {
            slot = &line;
            break;
        }
    }
    if (!slot || slot->m_cLinePoint.empty()) return std::nullopt;
    Points points = GetAnchors(GetVect(p, slot->m_cLinePoint), slot->m_cLinePoint);
    // The track must begin near the point asked about; otherwise a car would jump to the start of
    // a distant line.
    if (PlaneDistance(points.front(), p) > ConstDefine::LinePanelDistance) return std::nullopt;
    return points;
}

PanelData::AZIMUTH DrawArea::GetConnectAzimuth(const eng::Vector3& p) {
    const AnchorData* k = AnchorNear(p);
    if (!k) {
        eng::Log::Error("正しい要素番号が出せませんでした。");
        return AZIMUTH::None;
    }
    const std::string& name = k->Name();
    // rfind with position 0 tests for a prefix, so a name such as Anchor_T2 gives North. The side
    // therefore depends on how the anchors are named.
    if (name.rfind("Anchor_T", 0) == 0) return AZIMUTH::North;
    if (name.rfind("Anchor_B", 0) == 0) return AZIMUTH::South;
    if (name.rfind("Anchor_L", 0) == 0) return AZIMUTH::West;
    if (name.rfind("Anchor_R", 0) == 0) return AZIMUTH::East;
    eng::Log::Error("該当の方向検出不可");
    return AZIMUTH::None;
}

Vector2Int DrawArea::GetEndAnchorOffSet(const eng::Vector3& p) {
    const AnchorData* k = AnchorNear(p);
    return k ? k->_OffSet : Vector2Int(0, 0);
}

// The mask is flattened in the order left, right, top, bottom, and entry n decides over anchor n.
// With two entries per side, entry 4 is the first top one, so the anchor objects must be ordered
// the same way under their node.
void DrawArea::InitAnchorSetting(const DrawAreaAnchor& mask) {
    if (InitAnchorFlg) return;
    std::vector<bool> keep;
    for (const std::vector<bool>* side :
         {&mask.m_cAnchorL, &mask.m_cAnchorR, &mask.m_cAnchorT, &mask.m_cAnchorB})
        keep.insert(keep.end(), side->begin(), side->end());
    if (keep.size() != m_cAnchorsData.size()) {
        eng::Log::Warning(gameObject()->name() + ": the anchor mask has " + std::to_string(keep.size()) +
                          " entries for " + std::to_string(m_cAnchorsData.size()) + " anchors");
    }
    std::vector<eng::Ref<AnchorData>> kept;
    for (size_t n = 0; n < m_cAnchorsData.size(); ++n) {
        AnchorData* anchor = m_cAnchorsData[n].Get();
        // A missing anchor is skipped, but n still advances, so the following anchors keep their
        // own mask entries.
        if (!anchor) continue;
        if (n >= keep.size()) {
            // Not in the mask: out of play, but left in the scene.
            anchor->gameObject()->SetActive(false);
        } else if (keep[n]) {
            kept.push_back(anchor);
        } else {
            eng::Destroy(anchor->gameObject());
        }
    }
    m_cAnchorsData = std::move(kept);
    // Besides blocking a second run, this flag releases AnchorSettingRoutine, which waits for it.
    InitAnchorFlg = true;
}

eng::Routine DrawArea::AnchorSettingRoutine() {
    // A weak handle to the area, tested again after waiting because the area can be destroyed
    // between frames. The loop over the anchors has no suspension inside, so one test before it is
    // enough.
    const eng::Ref<DrawArea> self(this);
    while (self && !self->InitAnchorFlg) co_await eng::NextFrame{};
    for (int i = 0; i < 4; ++i) co_await eng::NextFrame{};
    if (!self) co_return;
    std::vector<eng::Ref<AnchorData>> kept;
    for (const auto& ref : self->m_cAnchorsData) {
        AnchorData* anchor = ref.Get();
        if (!anchor) continue;
        if (anchor->_HideFlg) {
            eng::Destroy(anchor->gameObject());
        } else {
            kept.push_back(anchor);
            // The sensor has done its job; cars must not meet it later.
            if (AnchorCollision* sensor = anchor->_AnchorCollison.Get())
                sensor->gameObject()->SetActive(false);
        }
    }
    // The list is replaced before the flag is raised a frame later, so whoever waits for
    // IsAnchorSettingEnd sees only the anchors that remain.
    self->m_cAnchorsData = std::move(kept);
    co_await eng::NextFrame{};
    if (self) self->anchorSettingEnd_ = true;
}

void DrawArea::DrawAreaLineSetting(const eng::Vector4& color, float width) {
    // Stored as well as applied, because ApplyLineLook needs these values when a slot goes back
    // from track to stroke, and Retract uses them for the shrinking copy.
    strokeColour_ = color;
    strokeWidth_ = width;
    for (const auto& ref : _LineRendererArray) {
        eng::LineRenderer* renderer = ref.Get();
        if (!renderer) continue;
        renderer->startColor = color;
        renderer->endColor = color;
        renderer->startWidth = width;
        renderer->endWidth = width;
    }
}

void DrawArea::ResetDrawLine() {
    EndGlow();
    for (const auto& ref : m_cAnchorsData) {
        if (AnchorData* anchor = ref.Get()) anchor->ShowTaken(false);
    }
    // A running RetractRoutine stops when its ticket is out of date, but leaves the copy's points
    // alone, so they are removed on the next line.
    ++retractTicket_;
    if (eng::LineRenderer* ghost = _RetractLine.Get()) ghost->SetPositionCount(0);
    // The slots are cleared by hand because DrawLineClear refuses to work while the area is
    // locked, and the lock is lifted only at the end.
    for (LineData& line : _DrawLineArray) {
        line.m_cLinePoint.clear();
        if (eng::LineRenderer* renderer = line.m_cLineRenderer.Get()) renderer->SetPositionCount(0);
        line._AnchorNameStart.clear();
        line._AnchorNameEnd.clear();
        line._DrawStatus = Status::None;
    }
    // The reuse order starts afresh with the lines drawn after the reset.
    _DrawLineDataList.clear();
    for (const auto& ref : m_cAnchorsData) {
        AnchorData* anchor = ref.Get();
        if (!anchor) continue;
        anchor->PlayAnim(Anim::loop);
        anchor->AnchorArrowPlayAnim(Arrow::HideWait);
        anchor->SetRangeShown(true);
    }
    isConnect_ = false;
    isLock_ = false;
}

namespace {

// Distance in the ground plane from a point to a drawn polyline.
float DistanceToLine(const eng::Vector3& p, const std::vector<eng::Vector3>& points) {
    const eng::Vector2 q(p.x, p.z);
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const eng::Vector2 a(points[i].x, points[i].z);
        const eng::Vector2 b(points[i + 1].x, points[i + 1].z);
        const eng::Vector2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Clamping t keeps the nearest spot on the segment instead of its extension. A segment of
        // zero length, as two equal points give, would divide by zero and uses its start.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::distance(q, a + ab * t));
    }
    if (points.size() == 1) best = glm::distance(q, eng::Vector2(points[0].x, points[0].z));
    return best;
}

}  // namespace

bool DrawArea::RemoveLineAt(const eng::Vector3& position) {
    if (isLock_) return false;
    LineData* nearest = nullptr;
    // Starting at the reach limit rules out farther lines without a separate test. A line exactly
    // 1.5 away still counts, and on a tie the later slot wins.
    float nearestDistance = UndoReach;
    for (LineData& line : _DrawLineArray) {
        if (line._DrawStatus != Status::EndDraw) continue;
        const float d = DistanceToLine(position, line.m_cLinePoint);
        if (d <= nearestDistance) {
            nearestDistance = d;
            nearest = &line;
        }
    }
    if (!nearest) return false;
    TakeBack(*nearest);
    return true;
}

namespace {

bool Joins(const DrawArea::LineData& line, const std::string& from, const std::string& to) {
    return line._DrawStatus == DrawArea::LineData::DrawStatus::EndDraw &&
           ((line._AnchorNameStart == from && line._AnchorNameEnd == to) ||
            (line._AnchorNameStart == to && line._AnchorNameEnd == from));
}

}  // namespace

bool DrawArea::HasLineBetween(const std::string& from, const std::string& to) const {
    return std::any_of(_DrawLineArray.begin(), _DrawLineArray.end(),
                       [&](const LineData& line) { return Joins(line, from, to); });
}

bool DrawArea::RemoveLineBetween(const std::string& from, const std::string& to) {
    if (isLock_) return false;
    for (LineData& line : _DrawLineArray) {
        if (!Joins(line, from, to)) continue;
        TakeBack(line);
        return true;
    }
    return false;
}

void DrawArea::TakeBack(LineData& line) {
    eng::LineRenderer* renderer = line.m_cLineRenderer.Get();
    std::vector<eng::Vector3> shown;
    if (renderer) {
        // The points are copied first because DrawLineClear sets the renderer's count to 0; they
        // are put back afterwards only for the fade.
        for (int i = 0; i < renderer->positionCount(); ++i) shown.push_back(renderer->GetPosition(i));
    }
    DrawLineClear(line);
    AnchorFeedback();
    ConnectCheck();
    PlaySe();
    // The slot is free at once; its renderer keeps the old line a moment to fade it out.
    if (renderer && !shown.empty()) {
        renderer->SetPositions(std::move(shown));
        StartRoutine(FadeLineRoutine(line._LineID, ++fadeTicket_));
    }
}

void DrawArea::KeepLinesForRetry() {
    EndGlow();
    // Unlocked before the loop, since DrawLineClear would otherwise leave the unfinished line in
    // place.
    isLock_ = false;
    ++retractTicket_;
    if (eng::LineRenderer* ghost = _RetractLine.Get()) ghost->SetPositionCount(0);
    for (LineData& line : _DrawLineArray) {
        if (line._DrawStatus == Status::CurrentDraw) DrawLineClear(line);
    }
    AnchorFeedback();
    ConnectCheck();
}

eng::Routine DrawArea::FadeLineRoutine(uint8_t slot, uint32_t ticket) {
    if (slot >= _DrawLineArray.size()) co_return;
    eng::Ref<eng::LineRenderer> ref = _DrawLineArray[slot].m_cLineRenderer;
    eng::LineRenderer* renderer = ref.Get();
    if (!renderer) co_return;
    // The look before the fade is remembered, because the fade changes the renderer's own width
    // and alpha and the slot's renderer is used again for later lines.
    const float startWidth = renderer->startWidth;
    const float endWidth = renderer->endWidth;
    const eng::Vector4 startColor = renderer->startColor;
    const eng::Vector4 endColor = renderer->endColor;
    auto restore = [&](eng::LineRenderer* r) {
        r->startWidth = startWidth;
        r->endWidth = endWidth;
        r->startColor = startColor;
        r->endColor = endColor;
    };
    float elapsed = 0.0f;
    while (elapsed < UndoFadeSeconds) {
        co_await eng::NextFrame{};
        // Fetched anew after every wait, since the renderer may have been destroyed between
        // frames.
        renderer = ref.Get();
        if (!renderer) co_return;
        // A new line took the slot meanwhile: it has its own look already.
        if (_DrawLineArray[slot]._DrawStatus != Status::None) co_return;
        if (ticket != fadeTicket_) {
            restore(renderer);
            co_return;
        }
        elapsed += eng::Time::DeltaTime();
        // Falls from 1 to 0 over the fade: after 0.05 s of 0.2 s it is 0.75, so width and alpha
        // stand at three quarters of their starting values.
        const float left = std::clamp(1.0f - elapsed / UndoFadeSeconds, 0.0f, 1.0f);
        renderer->startWidth = startWidth * left;
        renderer->endWidth = endWidth * left;
        renderer->startColor.a = startColor.a * left;
        renderer->endColor.a = endColor.a * left;
    }
    // The points go first, and the full look returns only when nothing is left to show.
    renderer->SetPositionCount(0);
    restore(renderer);
}

void DrawArea::AllAnchorPlayAnim(AnchorData::eAnimType type) {
    for (const auto& ref : m_cAnchorsData) {
        if (AnchorData* anchor = ref.Get()) anchor->PlayAnim(type);
    }
}

void DrawArea::ConspicuousAnchor() {
    for (const auto& ref : m_cAnchorsData) {
        AnchorData* anchor = ref.Get();
        if (!anchor) continue;
        if (IsTakenAnchor(*anchor)) {
            anchor->PlayAnim(Anim::wait);
            continue;
        }
        anchor->PlayAnim(Anim::conspicuous);
        anchor->AnchorArrowPlayAnim(Arrow::FadeIn);
        // The callback runs later, when the anchor may be gone, so it holds a handle that it tests
        // and not a raw pointer.
        const eng::Ref<AnchorData> target(anchor);
        StartRoutine(GlobalFunctionManager::ChangeAnimCheckRoutine(anchor->_myAnim, "conspicuous", [target] {
            if (AnchorData* a = target.Get()) a->AnchorArrowFadeOutFunc();
        }));
    }
}

void DrawArea::setRenderTexMat(std::shared_ptr<eng::Material> material) {
    if (eng::MeshRenderer* plane = _RenderPlane.Get()) plane->SetSharedMaterial(std::move(material));
}

void DrawArea::ApplyLineLook(LineData& line, bool track) {
    eng::LineRenderer* renderer = line.m_cLineRenderer.Get();
    if (!renderer) return;
    // The stroke keeps whatever material the area was given for its lines.
    const std::shared_ptr<eng::Material> current = renderer->sharedMaterial();
    if (track && _TrackMaterial) {
        // Remembers the stroke material only when the renderer is not already showing track, so
        // the track material cannot be stored as the stroke. The one remembered material serves
        // all slots of the area.
        if (current != _TrackMaterial) strokeMaterial_ = current;
        renderer->SetSharedMaterial(_TrackMaterial);
    } else if (!track && current == _TrackMaterial) {
        renderer->SetSharedMaterial(strokeMaterial_ ? strokeMaterial_ : _StrokeMaterial);
    }
    // The track texture carries its own colours.
    const eng::Vector4 colour = track && _TrackMaterial ? eng::Vector4(1) : strokeColour_;
    renderer->startColor = renderer->endColor = colour;
    const float width = track && _TrackMaterial ? _TrackWidth : strokeWidth_;
    renderer->startWidth = renderer->endWidth = width;
    renderer->textureMode =
        track ? eng::LineRenderer::TextureMode::Tile : eng::LineRenderer::TextureMode::Stretch;
}

void DrawArea::Retract(const LineData& line) {
    eng::LineRenderer* ghost = _RetractLine.Get();
    // RetractRoutine reads the first and last entries of the points, so they must not be empty;
    // fewer than two would leave nothing to shrink.
    if (!ghost || line.m_cLinePoint.size() < 2) return;
    if (const auto stroke = strokeMaterial_ ? strokeMaterial_ : _StrokeMaterial)
        ghost->SetSharedMaterial(stroke);
    ghost->startWidth = ghost->endWidth = strokeWidth_;
    ghost->startColor = ghost->endColor = strokeColour_;
    ghost->SetPositions(line.m_cLinePoint);
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::cancel2, 0.4f, 1);
    // The routine gets its own copy of the points, because EndPos clears the line right after this
    // call. Raising the ticket ends an earlier retraction that still uses the same renderer.
    StartRoutine(RetractRoutine(line.m_cLinePoint, ++retractTicket_));
}

eng::Routine DrawArea::RetractRoutine(std::vector<eng::Vector3> points, uint32_t ticket) {
    // along[i] is the length of the stroke from its start to point i, so the visible part can be
    // cut by distance whatever the spacing of the points.
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + glm::distance(points[i], points[i - 1]);
    const float total = along.back();
    float elapsed = 0.0f;
    // When a newer ticket exists, the loop ends without touching the renderer, which by then
    // belongs to the newer retraction or has been emptied by a reset.
    while (ticket == retractTicket_) {
        eng::LineRenderer* ghost = _RetractLine.Get();
        if (!ghost) co_return;
        const float t = std::min(elapsed / RetractSeconds, 1.0f);
        if (t >= 1.0f) {
            ghost->SetPositionCount(0);
            co_return;
        }
        // The stroke runs back to the anchor it left, fading as it goes.
        const float keep = total * (1.0f - t) * (1.0f - t);
        std::vector<eng::Vector3> shown{points.front()};
        for (size_t i = 1; i < points.size(); ++i) {
            if (along[i] <= keep) {
                shown.push_back(points[i]);
                continue;
            }
            const float segment = along[i] - along[i - 1];
            // Cuts the segment in which the remaining length ends. Points that almost coincide
            // would make the division unstable, so the segment's start is used for them.
            const float f = segment > 1e-6f ? (keep - along[i - 1]) / segment : 0.0f;
            shown.push_back(points[i - 1] + (points[i] - points[i - 1]) * f);
            break;
        }
        ghost->SetPositions(std::move(shown));
        ghost->startColor = ghost->endColor =
            eng::Vector4(strokeColour_.r, strokeColour_.g, strokeColour_.b, strokeColour_.a * (1.0f - t));
        co_await eng::NextFrame{};
        elapsed += eng::Time::DeltaTime();
    }
}

void DrawArea::GlowAt(const eng::Vector3& at) {
    ParticleManager* particles = ParticleManager::Instance();
    if (!particles) return;
    using Type = ParticleManager::ePARTICLE_TYPE;
    ParticleBase* glow = glowIndex_ >= 0 ? particles->GetParticle(Type::eff_light, glowIndex_) : nullptr;
    // An effect that is no longer active is not moved; a new one is created and its index replaces
    // the old one.
    if (glow && glow->gameObject()->activeSelf()) {
        glow->transform()->SetPosition(at);
        return;
    }
    glowIndex_ = particles->CreateParticle(Type::eff_light, nullptr, at, 300, "Particle3D");
}

void DrawArea::EndGlow() {
    ParticleManager* particles = ParticleManager::Instance();
    if (particles && glowIndex_ >= 0) {
        if (ParticleBase* glow =
                particles->GetParticle(ParticleManager::ePARTICLE_TYPE::eff_light, glowIndex_))
            glow->EndParticleCreate();
    }
    // Forgetting the index makes the next GlowAt create a new effect, so the old one can fade
    // where the finger lifted.
    glowIndex_ = -1;
}

// A stroke cut off by disabling the object gets no EndPos, so the glow is ended here.
void DrawArea::OnDisable() { EndGlow(); }
