#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "src/board/DrawAreaAnchor.h"
#include "src/board/PanelData.h"
#include "src/drawing/AnchorData.h"

// A blank tile on which the player draws rail lines between anchors on its edges. It
// holds one to three line slots, is connected once every slot holds a finished line,
// and gives cars the drawn line as their track. Lines are line renderers that its own
// camera draws into a texture shown on its plane.
class DrawArea : public PanelData {
public:
    enum class eDrawLineNum : int8_t {
        None = -1,
        Draw_1Line = 1,
        Draw_2Line = 2,
        Draw_3Line = 3,
        Line_MaxType = 4
    };

    // Drawing rectangle in the ground plane: x along x, y along z.
    struct DrawRect {
        float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    };

    // One line slot.
    class LineData {
    public:
        enum class DrawStatus { None = -1, CurrentDraw = 0, EndDraw = 1 };

        eng::Ref<eng::LineRenderer> m_cLineRenderer;
        std::vector<eng::Vector3> m_cLinePoint;
        DrawStatus _DrawStatus = DrawStatus::None;
        uint8_t _LineID = 0;
        std::string _AnchorNameStart;
        std::string _AnchorNameEnd;
    };

    static constexpr float AnchorFixedPosy = 0.3f;
    static constexpr float DrawSeIntervalTime = 1.0f;
    static constexpr float AnchorRangeCorre = AnchorData::AnchorRangeCorre;
    static constexpr float TouchParticleOffSet = 1.5f;

    eng::Ref<eng::Collider> m_cHitCollider;
    // Optional wider, lower face around the tile that counts as this area too.
    eng::Ref<eng::Collider> m_cHitMarginCollider;
    eng::Ref<eng::Transform> m_cDrawRectAnchorTR;
    eng::Ref<eng::Transform> m_cDrawRectAnchorBL;
    std::vector<eng::Ref<eng::LineRenderer>> _LineRendererArray;
    eDrawLineNum _DrawLineNum = eDrawLineNum::None;
    std::vector<uint8_t> _DrawLineDataList;
    eng::Ref<eng::Camera> _LineCamera;
    eng::Ref<eng::MeshRenderer> _RenderPlane;
    DrawRect m_cDrawRect;
    std::vector<LineData> _DrawLineArray;
    std::vector<eng::Ref<AnchorData>> m_cAnchorsData;
    float _DrawTimeCnt = 0.0f;
    bool InitAnchorFlg = false;
    // Looks of a line: a bright stroke while the finger draws it, track once it is finished.
    std::shared_ptr<eng::Material> _StrokeMaterial;
    std::shared_ptr<eng::Material> _TrackMaterial;
    float _TrackWidth = 2.6f;
    // Shows a stroke released short of an anchor shrinking back to where it began.
    eng::Ref<eng::LineRenderer> _RetractLine;
    static constexpr float RetractSeconds = 0.3f;

    void Awake() override;
    // Builds the line slots and the drawing rectangle; every arrow hides.
    void Start() override;

    // Board: surface material, ready flag, anchors pulse; a draw area has no fixed track.
    void InitSetting(MaterialPtr material) override;
    // Exit side at the anchor within 3.0 of position (by its side letter); None without one.
    AZIMUTH GetConnectAzimuth(const eng::Vector3& position) override;
    // Cell offset of the anchor within 3.0 of position; (0, 0) without one.
    Vector2Int GetEndAnchorOffSet(const eng::Vector3& position) override;
    using PanelData::GetAnchors;
    // The drawn line through the anchor near position, nearest end first; none when no
    // anchor or line end lies within 3.0.
    std::optional<Points> GetAnchors(const eng::Vector3& position) override;

    // Drawing, fed by the draw area manager with world positions on the board.
    void StartPos(eng::Vector3 position);
    void AddPos(eng::Vector3 position);
    void EndPos(eng::Vector3 position);
    // Arrows that were fading out fade back in while the finger is down.
    void AddPosAnchorSetting();
    // Whether position (unclamped, at its own height) lies in some anchor's touch range.
    bool IsAnchorTouch(const eng::Vector3& position) const;
    // Whether a touch ray that hit this collider touched this area.
    bool IsMyCollider(const eng::Collider* collider) const;
    // Applies the stage's anchor mask once: false entries destroy their anchor.
    void InitAnchorSetting(const DrawAreaAnchor& mask);
    void DrawAreaLineSetting(const eng::Vector4& color, float width);
    // Clears every line and unlocks the area.
    void ResetDrawLine();
    // Another attempt on the lines drawn: the finished ones stay, a line the finger had
    // not finished goes, and the area is unlocked.
    void KeepLinesForRetry();
    // A tap on a finished line takes just that line back; it fades out over
    // UndoFadeSeconds. False when no finished line passes within UndoReach of the point
    // (or the area is locked).
    bool RemoveLineAt(const eng::Vector3& position);
    // Takes back the finished line between the two anchors (either way round), fading it
    // like a tap does; false without one (or when the area is locked).
    bool RemoveLineBetween(const std::string& from, const std::string& to);
    // Whether a finished line joins the two anchors, either way round.
    bool HasLineBetween(const std::string& from, const std::string& to) const;
    static constexpr float UndoReach = 1.5f;
    static constexpr float UndoFadeSeconds = 0.2f;
    void AllAnchorPlayAnim(AnchorData::eAnimType type);
    // Draws attention to the free anchors (a touch missed them).
    void ConspicuousAnchor();
    // Waits for the mask, lets the sensors see four frames of physics, then removes the
    // anchors that face a dead end. Safe to run on another object: it ends if this area goes.
    eng::Routine AnchorSettingRoutine();
    void setRenderTexMat(std::shared_ptr<eng::Material> material);
    eng::Camera* proLineCamera() const { return _LineCamera.Get(); }

    bool IsConnect() const { return isConnect_; }
    bool IsLock() const { return isLock_; }
    void SetLock(bool lock) { isLock_ = lock; }
    // True once AnchorSettingRoutine has removed the dead-end anchors.
    bool IsAnchorSettingEnd() const { return anchorSettingEnd_; }

    // The first anchor (list order) whose mark is closer to position than its radius.
    AnchorData* GetNearAnchor(const eng::Vector3& position) const;
    bool IsTakenAnchor(const AnchorData& anchor) const;
    eng::Vector3 Clamp(const eng::Vector3& position) const;

private:
    AnchorData* AnchorNear(const eng::Vector3& position) const;
    void DrawLineClear(LineData& line);
    // Frees a finished line's slot at once and fades the line out.
    void TakeBack(LineData& line);
    void ClearLinesAt(const AnchorData& anchor);
    LineData* CurrentLine();
    void AnchorFeedback();
    void ConnectCheck();
    eng::Routine FadeLineRoutine(uint8_t slot, uint32_t ticket);
    void PlayTouchEffect(const eng::Vector3& at, bool flash);
    void ApplyLineLook(LineData& line, bool track);
    void Retract(const LineData& line);
    eng::Routine RetractRoutine(std::vector<eng::Vector3> points, uint32_t ticket);
    // The glow under the finger: one effect that follows the finger and fades when it lifts.
    void GlowAt(const eng::Vector3& at);
    void EndGlow();
    void OnDisable() override;

    bool isConnect_ = false;
    bool isLock_ = false;
    bool anchorSettingEnd_ = false;
    uint32_t fadeTicket_ = 0;
    eng::Vector4 strokeColour_{1.0f, 0.93f, 0.55f, 1.0f};
    float strokeWidth_ = 1.2f;
    uint32_t retractTicket_ = 0;
    std::shared_ptr<eng::Material> strokeMaterial_;
    int glowIndex_ = -1;
};
