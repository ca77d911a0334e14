#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "src/board/Azimuth.h"
#include "src/board/BigPanelData.h"
#include "src/board/PanelBreed.h"
#include "src/board/RoadAnchorData.h"
#include "src/common/Vector2Int.h"

// A tile of the board: its tracks as ordered world points, and the rules that pick a
// track and its running direction for a car. Draw areas derive from it.
class PanelData : public eng::Component {
public:
    using AZIMUTH = ::AZIMUTH;
    enum class VECT { Start = 0, End = 1 };
    using Points = std::vector<eng::Vector3>;
    using MaterialPtr = std::shared_ptr<eng::Material>;

    PanelBreed _PanelBreed;
    eng::Ref<eng::Transform> _AnchorsNode;
    std::vector<BigPanelData> _PanelMoveOffSet;
    eng::Ref<eng::Transform> offsetPos2x2;
    std::vector<RoadAnchorData> _RoadAnchorArray;
    Vector2Int PanelPos{0, 0};
    bool IsDrawArea = false;
    bool _InitEndFlg = false;
    // Overridable operations, in this order (a draw area replaces InitSetting and
    // GetConnectAzimuth, and reports its own exit offset). A subclass that overrides one
    // GetAnchors form must bring the others back with `using PanelData::GetAnchors;`.

    // Sets the surface material, collects the tracks and marks the tile ready.
    virtual void InitSetting(MaterialPtr material);
    // Running direction of the first track for a car at position.
    virtual VECT GetVect(const eng::Vector3& position);
    // The first track's points, reversed for End; none without a track.
    virtual std::optional<Points> GetAnchors(VECT vect);
    // The first track's points oriented for a car at position; none without a track.
    virtual std::optional<Points> GetAnchors(const eng::Vector3& position);
    // The side of the tile that position lies on, seen from the tile's centre.
    virtual AZIMUTH GetConnectAzimuth(const eng::Vector3& position);
    // Cell offset (from PanelPos) of the cell a car leaves through at position; only
    // draw areas have one.
    virtual Vector2Int GetEndAnchorOffSet(const eng::Vector3& position);

    // Rebuilds _RoadAnchorArray from the groups under _AnchorsNode.
    void SetupAnchor();
    VECT GetVect(const eng::Vector3& position, const Points& points) const;
    Points GetAnchors(VECT vect, const Points& points) const;
    // The track a car entering at position, travelling trainAzimuth, runs on.
    std::optional<Points> GetAnchors(const eng::Vector3& position, AZIMUTH trainAzimuth);

    PanelBreed& GetPanelBreed() { return _PanelBreed; }
    const PanelBreed& GetPanelBreed() const { return _PanelBreed; }
    const std::vector<BigPanelData>& GetPanelMoveOffSet() const { return _PanelMoveOffSet; }
    const std::vector<RoadAnchorData>& GetRoadAnchorArray() const { return _RoadAnchorArray; }
    bool InitEndFlg() const { return _InitEndFlg; }

    // The side rule on an offset from the centre (exact at the 45-degree boundaries).
    static AZIMUTH AzimuthOf(const eng::Vector3& offsetFromCentre);

protected:
    bool NameContains(const char* text) const;
};
