/*
 * Collects the road anchor points found below a panel's anchors node and hands them out as paths
 * ordered from the end nearer to a given position. SetupAnchor, normally run through InitSetting,
 * fills the track array that GetVect and GetAnchors read; before that GetAnchors returns nullopt.
 * With a train heading, a track is chosen by its group's name first and by distance second. A
 * separate part sorts directions into four quarters around a panel.
 */
#include "src/board/PanelData.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/common/ConstDefine.h"

namespace {

constexpr std::string_view kAnchorPrefix = "Anchor_";

// The decimal index after "Anchor_", or -1 when the name carries none.
int AnchorIndex(const std::string& name) {
    if (name.compare(0, kAnchorPrefix.size(), kAnchorPrefix) != 0) return -1;
    const char* first = name.data() + kAnchorPrefix.size();
    const char* last = name.data() + name.size();
    int index = -1;
    const auto [end, ec] = std::from_chars(first, last, index);
    // The whole rest of the name must be a number: "Anchor_3" gives 3, while "Anchor_" and
    // "Anchor_3b" give -1.
    if (ec != std::errc() || end != last || first == last) return -1;
    return index;
}

bool GroupNameContains(const RoadAnchorData& track, std::string_view a, std::string_view b) {
    const eng::Transform* parent = track._AnchorParent.Get();
    // SetupAnchor sets the parent once a group has a usable point, so a track without points is
    // not matched by name.
    if (!parent) return false;
    const std::string& name = parent->gameObject()->name();
    return name.find(a) != std::string::npos || name.find(b) != std::string::npos;
}

}  // namespace

bool PanelData::NameContains(const char* text) const {
    return gameObject() && gameObject()->name().find(text) != std::string::npos;
}

void PanelData::InitSetting(MaterialPtr material) {
    // A panel without a surface still gets its anchors and is marked as initialised.
    if (eng::MeshRenderer* surface = _PanelBreed._MeshRen.Get())
        surface->SetSharedMaterial(std::move(material));
    SetupAnchor();
    _InitEndFlg = true;
}

void PanelData::SetupAnchor() {
    // Cleared before the node is tested, so a panel without one ends up with no tracks instead of
    // old ones.
    _RoadAnchorArray.clear();
    eng::Transform* node = _AnchorsNode.Get();
    if (!node) return;
    _RoadAnchorArray.resize(node->children().size());
    for (size_t i = 0; i < node->children().size(); ++i) {
        eng::Transform* group = node->children()[i];
        // The point count is an 8-bit number.
        const int count = static_cast<uint8_t>(group->childCount());
        RoadAnchorData& track = _RoadAnchorArray[i];
        // Every child counts, whatever its name: Anchor_0, Anchor_1 and one other child make three
        // slots, and the third stays at zero.
        track._AnchoerPoses.assign(count, eng::Vector3(0, 0, 0));
        for (eng::Transform* child : group->children()) {
            const int index = AnchorIndex(child->gameObject()->name());
            if (index < 0 || index >= count) continue;
            track._AnchorParent = group;
            // The position is copied, so a later move of the anchor shows only after SetupAnchor
            // runs again. Of two children with the same index the later one wins.
            track._AnchoerPoses[index] = child->position();
        }
    }
}

PanelData::VECT PanelData::GetVect(const eng::Vector3& position) {
    if (_RoadAnchorArray.empty()) return VECT::Start;
    return GetVect(position, _RoadAnchorArray.front()._AnchoerPoses);
}

PanelData::VECT PanelData::GetVect(const eng::Vector3& position, const Points& points) const {
    if (points.empty()) return VECT::Start;
    const float d0 = glm::distance(position, points.front());
    const float dn = glm::distance(position, points.back());
    // A tie goes to Start: distances 6 and 4 give End, 5 and 5 give Start.
    return d0 > dn ? VECT::End : VECT::Start;
}

PanelData::Points PanelData::GetAnchors(VECT vect, const Points& points) const {
    switch (vect) {
        case VECT::Start:
            return points;
        case VECT::End:
            // Reversed, so the path begins at the end the caller is nearer to.
            return Points(points.rbegin(), points.rend());
    }
    return Points(points.size(), eng::Vector3(0, 0, 0));
}

std::optional<PanelData::Points> PanelData::GetAnchors(VECT vect) {
    // This overload, like GetVect with a position alone, looks at the first track and no other.
    if (_RoadAnchorArray.empty()) return std::nullopt;
    return GetAnchors(vect, _RoadAnchorArray.front()._AnchoerPoses);
}

std::optional<PanelData::Points> PanelData::GetAnchors(const eng::Vector3& position) {
    if (NameContains("Panel_Brank")) eng::Log::Error("Panel_Brank");
    if (_RoadAnchorArray.empty()) return std::nullopt;
    return GetAnchors(GetVect(position));
}

std::optional<PanelData::Points> PanelData::GetAnchors(const eng::Vector3& position, AZIMUTH trainAzimuth) {
    if (NameContains("Panel_Brank")) eng::Log::Error("Panel_Brank");
    if (_RoadAnchorArray.empty()) return std::nullopt;

    const RoadAnchorData* chosen = nullptr;
    if (trainAzimuth == AZIMUTH::North || trainAzimuth == AZIMUTH::South) {
        for (const RoadAnchorData& track : _RoadAnchorArray) {
            // North and south take the first group named with TB or BT, east and west one with LR
            // or RL. Without a match the search by distance below decides.
            if (GroupNameContains(track, "TB", "BT")) {
                chosen = &track;
                break;
            }
        }
    } else if (trainAzimuth == AZIMUTH::East || trainAzimuth == AZIMUTH::West) {
        for (const RoadAnchorData& track : _RoadAnchorArray) {
            if (GroupNameContains(track, "LR", "RL") && !track._AnchoerPoses.empty()) {
                chosen = &track;
                break;
            }
        }
    }

    eng::Vector3 p = position;
    if (!chosen) {
        // Nearest-in-the-plane search: a curve is found by where the car stands.
        for (const RoadAnchorData& track : _RoadAnchorArray) {
            for (const eng::Vector3& q : track._AnchoerPoses) {
                // Using the point's own height makes this a distance in the x-z plane. The first
                // point within the limit ends the search, in track order, even if a later one is
                // closer.
                if (glm::distance(eng::Vector3(p.x, q.y, p.z), q) <= ConstDefine::LinePanelDistance) {
                    chosen = &track;
                    // GetVect measures in three dimensions; taking over the point's height keeps
                    // the car's own height out of the choice of end.
                    p.y = q.y;
                    break;
                }
            }
            if (chosen) break;
        }
    }
    if (!chosen) return std::nullopt;
    return GetAnchors(GetVect(p, chosen->_AnchoerPoses), chosen->_AnchoerPoses);
}

PanelData::AZIMUTH PanelData::AzimuthOf(const eng::Vector3& d) {
    // The angle from north (0..180), mirrored to 180..360 on the east half, split into
    // quarters at 45/135/225/315. Compared on squares so the boundaries are exact.
    const double dx = d.x;
    const double dz = d.z;
    // Height counts as sideways distance, so a steep offset leans towards east or west.
    const double side2 = dx * dx + static_cast<double>(d.y) * d.y;
    const double dz2 = dz * dz;
    if (side2 == 0.0 && dz == 0.0) return AZIMUTH::North;
    if (dx > 0.0) {
        // Each diagonal belongs to one quarter: with (x, z), (1, 1) is North, (1, -1) East, (-1,
        // -1) South and (-1, 1) West. An x of 0 is handled with the west half below.
        if (dz >= 0.0 && dz2 >= side2) return AZIMUTH::North;
        if (dz < 0.0 && dz2 > side2) return AZIMUTH::South;
        return AZIMUTH::East;
    }
    if (dz > 0.0 && dz2 > side2) return AZIMUTH::North;
    if (dz <= 0.0 && dz2 >= side2) return AZIMUTH::South;
    return AZIMUTH::West;
}

PanelData::AZIMUTH PanelData::GetConnectAzimuth(const eng::Vector3& position) {
    eng::Vector3 reference = transform()->position();
    if (_PanelBreed.CellsPerSide() > 1) {
        // Panels of several cells are measured from their centre node; if it is not set, the
        // panel's own position stays the reference.
        if (const eng::Transform* centre = offsetPos2x2.Get()) reference = centre->position();
    }
    return AzimuthOf(position - reference);
}

Vector2Int PanelData::GetEndAnchorOffSet(const eng::Vector3& /*position*/) { return Vector2Int(0, 0); }
