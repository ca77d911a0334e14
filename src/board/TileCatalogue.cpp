/*
 * Parses the tile catalogue from JSON and holds the shared copy that the rest of the game looks
 * tiles up in. Shared loads the default resource through Load and FromJson, which runs ReadTile on
 * each entry and refuses the whole catalogue at the first error. Error texts gain their place on
 * the way up, from the field to the list item to the tile. A generation counter rises with each
 * successful shared load, so that caches built from the catalogue can tell when they are stale.
 */
#include "src/board/TileCatalogue.h"

#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/storage/JsonRead.h"
#include "engine/storage/ResourceLoader.h"
#include "src/board/JsonVector.h"

namespace {

using nlohmann::json;

// Both numbers must lie in 0 to size - 1: a tile of size 2 accepts [1, 1] and refuses [2, 0].
// `out` is written only on success.
bool ReadCell(const json& object, const char* key, int size, Vector2Int& out, std::string& error) {
    const json* array = nullptr;
    if (!eng::ReadArray(object, key, array, error)) return false;
    Vector2Int cell{0, 0};
    if (array->size() != 2 || !eng::AsInt((*array)[0], cell.x, error) ||
        !eng::AsInt((*array)[1], cell.y, error)) {
        error = std::string("field \"") + key + "\": expected [column, row]";
        return false;
    }
    if (cell.x < 0 || cell.y < 0 || cell.x >= size || cell.y >= size) {
        error = std::string("field \"") + key + "\": the cell lies outside the tile";
        return false;
    }
    out = cell;
    return true;
}

// The text must equal an AzimuthName exactly, including case; `out` keeps its value on failure.
bool ReadSide(const json& object, AZIMUTH& out, std::string& error) {
    std::string side;
    if (!eng::ReadString(object, "side", side, error)) return false;
    for (const AZIMUTH a : {AZIMUTH::East, AZIMUTH::West, AZIMUTH::North, AZIMUTH::South}) {
        if (side == AzimuthName(a)) {
            out = a;
            return true;
        }
    }
    error = "field \"side\": \"" + side + "\" is not East, West, North or South";
    return false;
}

// Position of a side in the required anchor order, or -1 for another letter, which ReadTile
// reports as a bad name.
int SideRank(char letter) {
    switch (letter) {
        case 'L':
            return 0;
        case 'R':
            return 1;
        case 'T':
            return 2;
        case 'B':
            return 3;
        default:
            return -1;
    }
}

// Fills the tile as it reads, so a failed call leaves it half filled and the caller must drop it.
// Size is read before exits and anchors because their cells are checked against it.
bool ReadTile(const json& object, TileCatalogue::Tile& tile, std::string& error) {
    if (!eng::ReadString(object, "name", tile.name, error)) return false;
    if (tile.name.empty()) {
        error = "field \"name\": a tile needs a name";
        return false;
    }
    std::string type = "Panel";
    if (!eng::ReadString(object, "type", type, error, eng::JsonField::Optional)) return false;
    if (type == "Panel") {
        tile.type = PanelBreed::ePanelType::Panel;
    } else if (type == "DrawArea") {
        tile.type = PanelBreed::ePanelType::DrawArea;
    } else {
        error = "field \"type\": \"" + type + "\" is not Panel or DrawArea";
        return false;
    }
    if (!eng::ReadIntInRange(object, "size", 1, 4, tile.size, error)) return false;
    // Half a cell (5 units) per extra cell leads from the placing cell's centre to the tile's
    // centre. Size 3 gives (10, 0, -10); z is negative because the tile extends south. The entry
    // may override this.
    const float span = static_cast<float>(tile.size - 1) * 5.0f;
    tile.offsetPos2x2 = eng::Vector3(span, 0.0f, -span);
    if (!ReadVector3(object, "offsetPos2x2", tile.offsetPos2x2, error, eng::JsonField::Optional))
        return false;

    const json* tracks = nullptr;
    if (!eng::ReadArray(object, "tracks", tracks, error, eng::JsonField::Optional)) return false;
    for (size_t i = 0; tracks && i < tracks->size(); ++i) {
        const json& item = (*tracks)[i];
        TileCatalogue::Track track;
        const json* points = nullptr;
        if (!eng::ReadString(item, "name", track.name, error) ||
            !eng::ReadArray(item, "points", points, error)) {
            error = "tracks[" + std::to_string(i) + "]: " + error;
            return false;
        }
        // TileLooks picks a middle point from the first track without testing for an empty list,
        // so at least one point is required here.
        if (points->empty() || points->size() > 255) {
            error = "tracks[" + std::to_string(i) + "]: a track holds 1 to 255 points";
            return false;
        }
        for (size_t k = 0; k < points->size(); ++k) {
            // ReadVector3 reads a named field, so the bare array is wrapped in an object with the
            // single key "p".
            const json wrapped = {{"p", (*points)[k]}};
            eng::Vector3 point;
            if (!ReadVector3(wrapped, "p", point, error)) {
                error =
                    "tracks[" + std::to_string(i) + "].points[" + std::to_string(k) + "]: expected [x, y, z]";
                return false;
            }
            track.points.push_back(point);
        }
        tile.tracks.push_back(std::move(track));
    }

    const json* exits = nullptr;
    if (!eng::ReadArray(object, "exits", exits, error, eng::JsonField::Optional)) return false;
    for (size_t i = 0; exits && i < exits->size(); ++i) {
        BigPanelData exit;
        if (!ReadSide((*exits)[i], exit._ApproachAzi, error) ||
            !ReadCell((*exits)[i], "offset", tile.size, exit._OffsetNum, error)) {
            error = "exits[" + std::to_string(i) + "]: " + error;
            return false;
        }
        tile.exits.push_back(exit);
    }

    const json* anchors = nullptr;
    if (!eng::ReadArray(object, "anchors", anchors, error, eng::JsonField::Optional)) return false;
    int lastRank = 0;
    for (size_t i = 0; anchors && i < anchors->size(); ++i) {
        const json& item = (*anchors)[i];
        TileCatalogue::Anchor anchor;
        if (!eng::ReadString(item, "name", anchor.name, error) ||
            !ReadVector3(item, "position", anchor.position, error) ||
            !ReadCell(item, "offset", tile.size, anchor.offset, error)) {
            error = "anchors[" + std::to_string(i) + "]: " + error;
            return false;
        }
        // The prefix is 7 characters long, so the length test must come before reading name[7].
        // "Anchor_L2" yields 'L' and rank 0; "Anchor_" alone yields -1.
        const int rank =
            anchor.name.rfind("Anchor_", 0) == 0 && anchor.name.size() > 7 ? SideRank(anchor.name[7]) : -1;
        if (rank < 0) {
            error = "anchors[" + std::to_string(i) + "]: \"" + anchor.name +
                    "\" is not \"Anchor_\" + L, R, T or B";
            return false;
        }
        // The stage's anchor masks are read in the order L, R, T, B.
        if (rank < lastRank) {
            error = "anchors[" + std::to_string(i) + "]: \"" + anchor.name +
                    "\" breaks the side order L, R, T, B";
            return false;
        }
        lastRank = rank;
        tile.anchors.push_back(std::move(anchor));
    }

    // Checked last, as it needs both the type and the complete anchor list.
    if (tile.type == PanelBreed::ePanelType::DrawArea) {
        if (!eng::ReadIntInRange(object, "slots", 1, 3, tile.slots, error)) return false;
        if (tile.anchors.size() < 2) {
            error = "a draw area needs at least two anchors";
            return false;
        }
    } else if (object.contains("slots") || !tile.anchors.empty()) {
        error = "only draw areas have anchors and slots";
        return false;
    }
    return true;
}

std::unique_ptr<TileCatalogue>& SharedSlot() {
    static std::unique_ptr<TileCatalogue> shared;
    return shared;
}

// Counts successful shared loads. ResetShared does not lower it, so a reloaded catalogue gets a
// new number.
uint64_t& Generation() {
    static uint64_t generation = 0;
    return generation;
}

}  // namespace

// Gives the first exact match. The pointer leads into `tiles`, so it ends with the catalogue or
// with a change to that vector.
const TileCatalogue::Tile* TileCatalogue::Find(std::string_view name) const {
    for (const Tile& tile : tiles) {
        if (tile.name == name) return &tile;
    }
    return nullptr;
}

int TileCatalogue::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// One bad entry rejects everything: a tile's index is its place in the list, so skipping an entry
// would shift the numbers of those after it.
std::optional<TileCatalogue> TileCatalogue::FromJson(const nlohmann::json& json, std::string& error) {
    const nlohmann::json* tiles = nullptr;
    if (!eng::ReadArray(json, "tiles", tiles, error)) return std::nullopt;
    if (tiles->empty()) {
        error = "the catalogue lists no tiles";
        return std::nullopt;
    }
    TileCatalogue catalogue;
    std::set<std::string> names;
    for (size_t i = 0; i < tiles->size(); ++i) {
        Tile tile;
        if (!ReadTile((*tiles)[i], tile, error)) {
            error = "tiles[" + std::to_string(i) + "]: " + error;
            return std::nullopt;
        }
        // Find stops at the first match, so a second tile of the same name could never be reached
        // by name.
        if (!names.insert(tile.name).second) {
            error = "tiles[" + std::to_string(i) + "]: the name \"" + tile.name + "\" is used twice";
            return std::nullopt;
        }
        catalogue.tiles.push_back(std::move(tile));
    }
    return catalogue;
}

std::optional<TileCatalogue> TileCatalogue::Load(std::string_view resourcePath) {
    const std::optional<nlohmann::json> json = eng::ResourceLoader::LoadJson(resourcePath);
    if (!json) return std::nullopt;
    std::string error;
    std::optional<TileCatalogue> catalogue = FromJson(*json, error);
    if (!catalogue) eng::Log::Error("TileCatalogue " + std::string(resourcePath) + ": " + error);
    return catalogue;
}

// A failed load is not remembered: the slot stays empty, and the next call tries again.
const TileCatalogue* TileCatalogue::Shared() {
    std::unique_ptr<TileCatalogue>& shared = SharedSlot();
    if (!shared) {
        if (std::optional<TileCatalogue> loaded = Load(DefaultPath)) {
            shared = std::make_unique<TileCatalogue>(std::move(*loaded));
            ++Generation();
        }
    }
    return shared.get();
}

// Ends the life of the shared catalogue, so pointers taken from Shared() or from its Find must not
// be used afterwards. The next Shared() call reads the data again.
void TileCatalogue::ResetShared() { SharedSlot().reset(); }

uint64_t TileCatalogue::SharedGeneration() { return Generation(); }
