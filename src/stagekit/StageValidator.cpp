/*
 * Checks one stage at a time, and the tables the stages share, and reports what is wrong as plain
 * sentences instead of stopping at the first mistake. The constructor loads the catalogue and
 * tables once; a table that fails to load leaves its optional empty and one entry in the shared
 * problems, and the checks that need it are then skipped. For each stage text a fresh StageCheck
 * parses the map, lays its tiles out into an owner per cell, and runs the further checks on that
 * layout. Their order matters: the draw areas and goal cells found by earlier steps are read by
 * later ones. The remaining methods compare the tables with each other and with the files on disk.
 */
#include "src/stagekit/StageValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "src/board/FieldItemLayoutBuilder.h"
#include "src/board/MapDataToJson.h"
#include "src/board/StageBackgroundBuilder.h"
#include "src/board/StageIdeas.h"
#include "src/board/StageManager.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCataloguePath = "Tiles/TileCatalogue.json";
constexpr const char* kTablePath = "Tables/StageDataConfig.json";
constexpr const char* kIdeaTablePath = "Tables/StageIdeaData.json";
constexpr const char* kPackTablePath = "Tables/StagePackData.json";
// OneOf compares these words whole. The messages in CheckStart and FindRow spell the same words
// out, so a word added here has to be added to the message too.
constexpr const char* kTrainColours[] = {"青", "緑", "赤", "黄"};
constexpr const char* kTileColours[] = {"緑", "オレンジ", "白", "ピンク"};

// Both numbers count from 0; row 0 is the northern edge and rows grow southward.
std::string Cell(int column, int row) {
    return "column " + std::to_string(column) + ", row " + std::to_string(row);
}

// %g keeps six significant digits and drops trailing zeros, so 5.0 prints as "5" and 12.50 as
// "12.5"; that is far shorter than the buffer.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The plural is made by adding "s", giving "0 anchors", "1 anchor", "2 anchors", so a noun passed
// in has to form its plural that way.
std::string Count(size_t n, const char* noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

std::string Point(const eng::Vector3& p) {
    return "(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")";
}

// The length N is deduced from the array, so a list can grow without a count being changed
// elsewhere. The comparison is by content, since one side is a std::string.
template <size_t N>
bool OneOf(const std::string& word, const char* const (&words)[N]) {
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// Parses a JSON file read in full; the files were size-checked, and the parser builds
// nesting without recursion.
std::optional<nlohmann::json> ParseFile(const fs::path& file, std::string& problem) {
    const std::optional<std::string> text = StageValidator::ReadFile(file, problem);
    if (!text) return std::nullopt;
    // The last argument turns exceptions off: broken text comes back as a discarded value, which
    // the next test turns into a message.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        problem = "the text is not valid JSON";
        return std::nullopt;
    }
    return json;
}

// Direction of a start word on the board's axes: x east, z north.
std::optional<eng::Vector3> StartHeading(const std::string& word) {
    if (word == "上") return eng::Vector3(0, 0, 1);
    if (word == "下") return eng::Vector3(0, 0, -1);
    if (word == "左") return eng::Vector3(-1, 0, 0);
    if (word == "右") return eng::Vector3(1, 0, 0);
    return std::nullopt;
}

// Anchors per side of a draw-area tile, in the record's order L, R, T, B.
std::array<size_t, 4> SlotsPerSide(const TileCatalogue::Tile& tile) {
    std::array<size_t, 4> counts{0, 0, 0, 0};
    for (const TileCatalogue::Anchor& anchor : tile.anchors) {
        // The character at index 7 of the name tells the side. A shorter name becomes '?' and is
        // counted on no side.
        switch (anchor.name.size() > 7 ? anchor.name[7] : '?') {
            case 'L':
                ++counts[0];
                break;
            case 'R':
                ++counts[1];
                break;
            case 'T':
                ++counts[2];
                break;
            case 'B':
                ++counts[3];
                break;
            default:
                break;
        }
    }
    return counts;
}

// One stage's map laid out the way the board builder places it.
struct Layout {
    int width = 0;
    int height = 0;
    // Cells are numbered column + row * width. On a board 8 wide, a 2 x 2 tile placed at column 3,
    // row 1 has placing cell 11, and cells 11, 12, 19 and 20 all hold 11.
    std::vector<int> owner;  // per cell: index of the placing cell of its tile, or -1
    // Where this ends above 1, PlaceTiles sets the owner back to -1, because no single tile can be
    // named for the cell.
    std::vector<int> count;  // per cell: number of tiles covering it

    // There is no range check: a column equal to the width would silently read the next row, so
    // callers test the bounds first.
    int At(int column, int row) const { return owner[column + row * width]; }
};

// Serves one stage and one Run: the layout, area and goal lists gather in the members, and Run
// moves the problems out at its end. It keeps only a reference to the validator, which has to
// outlive it.
class StageCheck {
public:
    StageCheck(const StageValidator& validator, std::string stageName)
        : v_(validator), name_(std::move(stageName)) {}

    // The name, the table row and the two resource files are checked even when the map cannot be
    // read, so one broken part does not hide problems in the others.
    std::vector<std::string> Run(std::string_view text) {
        CheckName();
        const StageDataConfig::Param* row = FindRow();
        const bool mapOk = ReadMap(text);
        // Tile numbers mean nothing without the catalogue. PlaceTiles has to come first, as it
        // fills layout_; CheckDrawAreas fills areas_ for CheckLargeTracks, and CheckAttributes
        // fills goalCells_ for CheckBackground.
        if (mapOk && v_.catalogue()) {
            PlaceTiles();
            CheckDrawAreas();
            CheckLargeTracks();
            CheckAttributes(row);
            CheckIdeaCard();
        }
        // The goal comparison needs layout_ and goalCells_, which exist only if the block above
        // ran. CheckItems needs just the board's size, so a readable map is enough for it.
        CheckBackground(mapOk && v_.catalogue());
        CheckItems(mapOk);
        return std::move(problems_);
    }

private:
    void Add(std::string text) { problems_.push_back(std::move(text)); }

    // Turns the digits into a number and that number back into a name, and accepts only an exact
    // match. "Stage07" gives 7 and passes if StageName(7) is "Stage07"; another spelling of the
    // same number fails.
    void CheckName() {
        int number = 0;
        const std::string digits = name_.size() > 5 ? name_.substr(5) : "";
        // Digits only and at most four of them: std::stoi can then neither throw on odd text nor
        // overflow.
        const bool numeric =
            !digits.empty() && digits.size() <= 4 &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (numeric) number = std::stoi(digits);
        if (name_.rfind("Stage", 0) != 0 || !numeric || number < 1 ||
            StageManager::StageName(number) != name_) {
            Add("the game never loads a stage named \"" + name_ + "\" (stages are Stage01, Stage02, ...)");
            return;
        }
        if (const StageDataConfig* table = v_.table()) {
            // Rows past 255 are left out here and in the other walks over the table, in line with
            // the limit the constructor reports.
            const size_t rows = std::min<size_t>(table->Rows().size(), 255);
            if (static_cast<size_t>(number) > rows) {
                Add("stage " + std::to_string(number) + " is never played: the stage table has " +
                    std::to_string(rows) + " rows");
            }
        }
    }

    // The result points into the validator's table and is not owned. Null means either that no
    // table was loaded, which the constructor has already reported, or that no row matches, which
    // is reported here; CheckStart then leaves out the table's part.
    const StageDataConfig::Param* FindRow() {
        const StageDataConfig* table = v_.table();
        if (!table) return nullptr;
        const StageDataConfig::Param* found = nullptr;
        const auto& rows = table->Rows();
        for (size_t i = 0; i < rows.size() && i < 255; ++i) {
            // The loop does not stop at a match, so of several rows with the same name the last
            // one is used.
            if (rows[i].StageName == name_) found = &rows[i];
        }
        if (!found) {
            Add("the stage table has no row named " + name_);
            return nullptr;
        }
        if (!OneOf(found->Stage_Color, kTileColours)) {
            Add("table row: Stage_Color \"" + found->Stage_Color + "\" is not 緑, オレンジ, 白 or ピンク");
        }
        return found;
    }

    // Returns false only if the record cannot be parsed; Run then skips what needs the map. Arrays
    // of the wrong length are reported but still return true, so the other checks go on.
    bool ReadMap(std::string_view text) {
        MapDataJson record;
        std::string error;
        if (!MapDataToJson::ParseRecord(text, record, error)) {
            Add("map: " + error);
            return false;
        }
        // The reader keeps the first width x height cells; longer arrays are a mistake too.
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        // Both factors are widened before the multiplication, so the product is not computed in
        // int.
        const size_t cells = static_cast<size_t>(record.MapWidth) * static_cast<size_t>(record.MapHeight);
        for (const char* key : {"MapData", "AttributeData"}) {
            if (!json.is_object() || !json.contains(key) || !json[key].is_array()) continue;
            // The text is parsed a second time because the record no longer shows the original
            // array lengths. For an 8 x 6 map, both arrays need 48 entries.
            if (json[key].size() != cells) {
                Add(std::string("map: \"") + key + "\" holds " + std::to_string(json[key].size()) +
                    " entries; a " + std::to_string(record.MapWidth) + " x " +
                    std::to_string(record.MapHeight) + " map needs " + std::to_string(cells));
            }
        }
        map_.m_cJsonData = std::move(record);
        map_.InitMapDataJson();
        return true;
    }

    // A stage without a card, or a set without a card table, passes silently. The catalogue is
    // dereferenced without a test, so this may only run inside Run's catalogue branch.
    void CheckIdeaCard() {
        const StageIdeaData::Param* card = v_.ideas() ? v_.ideas()->Find(name_) : nullptr;
        if (card && !StageIdeas::Shows(card->Idea, map_.m_cJsonData, *v_.catalogue())) {
            Add("idea card: the board does not show " + std::string(StageIdeas::Name(card->Idea)) +
                ", which the card explains");
        }
    }

    // The raw number from the map. It may lie outside the catalogue, as it does for a cell that is
    // meant to be covered by a larger tile placed elsewhere.
    int TileNumber(int column, int row) const {
        return map_.m_cJsonData.MapData[column + row * map_.m_cJsonData.MapWidth];
    }
    // Takes a placing cell, not a tile number. Owner values can be passed in directly: -1 gives
    // null, and so does a cell whose number is outside the catalogue.
    const TileCatalogue::Tile* TileAt(int placing) const {
        if (placing < 0) return nullptr;
        const int v = map_.m_cJsonData.MapData[placing];
        const auto& tiles = v_.catalogue()->tiles;
        return v >= 0 && v < static_cast<int>(tiles.size()) ? &tiles[v] : nullptr;
    }
    // The tile covering a cell, or null.
    const TileCatalogue::Tile* Covering(int column, int row) const { return TileAt(layout_.At(column, row)); }

    // Works in two passes: the first stamps each tile over its size x size cells, right and down
    // from its placing cell, and the second judges the finished counts. A count of 0 is a hole, 1
    // is right, and more is an overlap.
    void PlaceTiles() {
        const int width = map_.m_cJsonData.MapWidth;
        const int height = map_.m_cJsonData.MapHeight;
        layout_ =
            Layout{width, height, std::vector<int>(width * height, -1), std::vector<int>(width * height, 0)};
        const auto& tiles = v_.catalogue()->tiles;
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                const int v = TileNumber(c, r);
                // Such a number places nothing and is not reported yet, because the cell may
                // belong to a larger tile; only a count of 0 in the second pass makes it a
                // problem.
                if (v < 0 || v >= static_cast<int>(tiles.size())) continue;
                const int k = tiles[v].size;
                if (r + k > height || c + k > width) {
                    Add(Cell(c, r) + ": " + tiles[v].name + " (" + std::to_string(k) + " x " +
                        std::to_string(k) + ") reaches past the board");
                }
                // The loops stop at the board's edge, so a tile that reaches past it still claims
                // its cells on the board and nothing is written outside the arrays.
                for (int i = 0; i < k && r + i < height; ++i) {
                    for (int j = 0; j < k && c + j < width; ++j) {
                        const int cell = (c + j) + (r + i) * width;
                        ++layout_.count[cell];
                        layout_.owner[cell] = c + r * width;
                    }
                }
            }
        }
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                const int n = layout_.count[c + r * width];
                if (n == 0) {
                    Add(Cell(c, r) + ": tile number " + std::to_string(TileNumber(c, r)) +
                        " is not in the tile catalogue (0 to " + std::to_string(tiles.size() - 1) +
                        ") and no larger tile covers the cell");
                } else if (n > 1) {
                    Add(Cell(c, r) + " is covered by " + std::to_string(n) + " tiles");
                    // While stamping, the later tile overwrites the earlier one's owner. Clearing
                    // it makes later checks skip the cell, so one overlap does not lead to a
                    // string of misleading follow-up messages.
                    layout_.owner[c + r * width] = -1;
                }
            }
        }
    }

    // Pairs the i-th draw area in board order with the i-th anchor record and compares them side
    // by side. With unequal counts the mismatch is reported and the pairs that do exist are still
    // checked.
    void CheckDrawAreas() {
        const int width = layout_.width;
        std::vector<int> areas;  // placing cells in board order
        for (int cell = 0; cell < width * layout_.height; ++cell) {
            const TileCatalogue::Tile* tile = TileAt(cell);
            // TileAt looks at the cell's own number rather than at its owner, so an area covering
            // several cells is listed once, at its placing cell.
            if (tile && tile->type == PanelBreed::ePanelType::DrawArea) areas.push_back(cell);
        }
        // Kept for ContinuesAt, which turns a placing cell back into its record number by its
        // position in this list.
        areas_ = areas;
        const auto& records = map_.m_cJsonData.DrawAreaAnchor;
        if (records.size() != areas.size()) {
            Add("\"DrawAreaAnchor\" holds " + Count(records.size(), "record") + " for " +
                Count(areas.size(), "draw area"));
        }
        // The order L, R, T, B is shared by these names, the counts from SlotsPerSide and the
        // pointers in `sides`; one index s runs through all three, so they can only be reordered
        // together.
        static const char* const sideNames[] = {"m_cAnchorL", "m_cAnchorR", "m_cAnchorT", "m_cAnchorB"};
        for (size_t i = 0; i < areas.size() && i < records.size(); ++i) {
            const TileCatalogue::Tile& tile = *TileAt(areas[i]);
            const std::string where = "\"DrawAreaAnchor\"[" + std::to_string(i) + "] (" + tile.name + " at " +
                                      Cell(areas[i] % width, areas[i] / width) + ")";
            const std::array<size_t, 4> slots = SlotsPerSide(tile);
            const std::vector<bool>* sides[] = {&records[i].m_cAnchorL, &records[i].m_cAnchorR,
                                                &records[i].m_cAnchorT, &records[i].m_cAnchorB};
            size_t kept = 0;
            bool fits = true;
            for (int s = 0; s < 4; ++s) {
                if (sides[s]->size() != slots[s]) {
                    fits = false;
                    Add(where + ": \"" + sideNames[s] + "\" holds " + std::to_string(sides[s]->size()) +
                        " entries; the tile has " + Count(slots[s], "anchor") + " on that side");
                }
                // A true entry is an anchor the map keeps, so this adds up the anchors left over
                // all four sides.
                kept += static_cast<size_t>(std::count(sides[s]->begin(), sides[s]->end(), true));
            }
            // The total is judged only when the lists have the right lengths, since a wrong length
            // is already reported. With L {true, false} and R {true} two are kept and a line fits;
            // with R {false} one is left and the area is reported.
            if (fits && kept < 2) {
                Add(where + " keeps " + Count(kept, "anchor") + "; a line needs two");
            }
        }
    }

    // Where a track end on the rim of a tile leads: the side it crosses and the offset of
    // the cell beyond, from the tile's placing cell. None for a point off the rim.
    struct Rim {
        const char* side;
        // Counted in cells, with dy growing southward like the rows, although z on the board grows
        // northward.
        int dx, dy;
    };
    // Cells are 10 units wide and the origin is the centre of the placing cell, so a tile runs
    // from -5 to size * 10 - 5 in x and the same distance down in z. For size 2 the far edge is
    // 15: the point (15, 0, -10) lies on the east rim in row 1 and gives dx 2, dy 1.
    static std::optional<Rim> RimOf(const eng::Vector3& p, int size) {
        const float far = size * 10.0f - 5.0f;
        // Only used for a north or south end, as the row below is only used for a west or east
        // end. The coordinate lying on the rim itself falls halfway between two cells, and its
        // rounded value is not used.
        const int column = static_cast<int>(std::lround(p.x / 10.0f));
        const int row = static_cast<int>(std::lround(-p.z / 10.0f));
        auto near = [](float a, float b) { return std::abs(a - b) < 0.01f; };
        // The x tests come first, so a point exactly on a corner counts as west or east.
        if (near(p.x, -5.0f)) return Rim{"west", -1, row};
        if (near(p.x, far)) return Rim{"east", size, row};
        if (near(p.z, 5.0f)) return Rim{"north", column, -1};
        if (near(p.z, -far)) return Rim{"south", column, size};
        return std::nullopt;
    }

    // Does the tile placed at `placing` carry on a track that meets the point p (local to
    // that tile): a track end there, or a draw-area anchor there that the map keeps?
    bool ContinuesAt(int placing, const eng::Vector3& p, std::string& why) const {
        const TileCatalogue::Tile* tile = TileAt(placing);
        if (!tile) return true;  // reported with the tiles
        for (const TileCatalogue::Track& track : tile->tracks) {
            // Only the two end points count: a track that merely passes through p does not carry
            // the route on.
            if (glm::distance(track.points.front(), p) < 0.01f || glm::distance(track.points.back(), p) < 0.01f)
                return true;
        }
        // A provisional reason, which may be replaced below. It has a meaning only when the method
        // returns false.
        why = "which has no track there";
        if (tile->type != PanelBreed::ePanelType::DrawArea) return false;
        const auto area = std::find(areas_.begin(), areas_.end(), placing);
        const auto& records = map_.m_cJsonData.DrawAreaAnchor;
        // CheckDrawAreas pairs areas and records by the same position, so the index of the placing
        // cell in areas_ is also the number of its record.
        const size_t index = static_cast<size_t>(area - areas_.begin());
        std::array<size_t, 4> seen{0, 0, 0, 0};
        for (const TileCatalogue::Anchor& anchor : tile->anchors) {
            const int s = std::string_view("LRTB").find(anchor.name[7]);
            // The k-th anchor on a side belongs to the k-th flag of that side's list. The counter
            // therefore has to advance before the distance test skips an anchor: the second L
            // anchor has k = 1 and reads m_cAnchorL[1], wherever the first one lies.
            const size_t k = seen[s]++;
            if (glm::distance(anchor.position, p) >= 0.01f) continue;
            if (area == areas_.end() || index >= records.size()) return true;  // reported with the areas
            const std::vector<bool>* sides[] = {&records[index].m_cAnchorL, &records[index].m_cAnchorR,
                                                &records[index].m_cAnchorT, &records[index].m_cAnchorB};
            // A list too short to hold the flag counts as an anchor that is not kept; the wrong
            // length has its own message from CheckDrawAreas.
            if (k < sides[s]->size() && (*sides[s])[k]) return true;
            why = "whose anchor there the map removes";
            return false;
        }
        return false;
    }

    // A large tile's track must lead on: onto the board, and into track or a kept anchor.
    void CheckLargeTracks() {
        const int width = layout_.width, height = layout_.height;
        for (int placing = 0; placing < width * height; ++placing) {
            const TileCatalogue::Tile* tile = TileAt(placing);
            // Single-cell tiles are left out here, and so are draw areas, which only come in as
            // neighbours that a large tile's track leads into.
            if (!tile || tile->size < 2 || tile->type != PanelBreed::ePanelType::Panel) continue;
            const int column = placing % width, row = placing / width;
            // A tile past the edge or over others is reported with the tiles already.
            bool placed = column + tile->size <= width && row + tile->size <= height;
            // Overlapped cells have owner -1, so this also rejects a tile that shares a cell with
            // another. The loops rely on `placed` being false already for a tile past the edge, as
            // At does not check its range.
            for (int j = 0; placed && j < tile->size; ++j)
                for (int i = 0; placed && i < tile->size; ++i) placed = layout_.At(column + i, row + j) == placing;
            if (!placed) continue;
            const std::string where = tile->name + " at " + Cell(column, row);
            for (const TileCatalogue::Track& track : tile->tracks) {
                for (const eng::Vector3& end : {track.points.front(), track.points.back()}) {
                    const std::optional<Rim> rim = RimOf(end, tile->size);
                    // A track may also end inside the tile; such an end crosses no side and has no
                    // neighbour to test.
                    if (!rim) continue;
                    const int nc = column + rim->dx, nr = row + rim->dy;
                    if (nc < 0 || nr < 0 || nc >= width || nr >= height) {
                        Add(where + " leads " + rim->side + " off the board");
                        continue;
                    }
                    // This is the neighbour's placing cell, which need not be the cell just
                    // entered. A 2 x 2 tile at column 2, row 1 with an end at (15, 0, 0) enters
                    // column 4, row 1. If the neighbour is placed there, the point becomes (-5, 0,
                    // 0), on its west rim; if it is placed at column 4, row 0, it becomes (-5, 0,
                    // -10), one row further down.
                    const int next = layout_.At(nc, nr);
                    if (next < 0) continue;  // reported with the tiles
                    // The same point seen from the neighbour's placing cell.
                    const eng::Vector3 there =
                        end + eng::Vector3((column - next % width) * 10.0f, 0.0f, (next / width - row) * 10.0f);
                    std::string why;
                    if (!ContinuesAt(next, there, why)) {
                        Add(where + " leads " + rim->side + " into " + TileAt(next)->name + " at " +
                            Cell(nc, nr) + ", " + why);
                    }
                }
            }
        }
    }

    // Track a train can stand on: a fixed tile with at least one track.
    static bool HasTrack(const TileCatalogue::Tile* tile) {
        return tile && tile->type == PanelBreed::ePanelType::Panel && !tile->tracks.empty();
    }

    // Attributes 1 to 4 are the starts of trains 1 to 4, 5 to 8 their goals, and 0 is neither. The
    // cells are collected per train first, as the counts can only be judged once the whole board
    // has been read.
    void CheckAttributes(const StageDataConfig::Param* row) {
        const int width = layout_.width;
        const auto& attributes = map_.m_cJsonData.AttributeData;
        std::array<std::vector<int>, 4> starts, goals;
        for (int cell = 0; cell < width * layout_.height; ++cell) {
            const int a = attributes[cell];
            // Lists are indexed from 0, so attribute 3 goes to starts[2] and attribute 7 to
            // goals[2], both for train 3.
            if (a >= 1 && a <= 4) starts[a - 1].push_back(cell);
            if (a >= 5 && a <= 8) goals[a - 5].push_back(cell);
            if (a < 0 || a > 8) {
                Add(Cell(cell % width, cell / width) + ": attribute " + std::to_string(a) +
                    " is not one of 0 to 8");
            }
        }
        bool gap = false;
        for (int t = 0; t < 4; ++t) {
            const std::string train = "train " + std::to_string(t + 1);
            if (starts[t].empty() && goals[t].empty()) {
                gap = true;
                continue;
            }
            if (gap) Add(train + " has a start or goal but train " + std::to_string(t) + " has none");
            if (starts[t].size() != 1 || goals[t].size() != 1) {
                Add(train + " has " + Count(starts[t].size(), "start") + " and " +
                    Count(goals[t].size(), "goal") + "; it needs one of each");
            }
        }
        // The game pairs the i-th start, the i-th goal and the table's i-th train, both
        // lists sorted by train.
        std::vector<int> startList, goalList;
        for (int t = 0; t < 4; ++t) {
            startList.insert(startList.end(), starts[t].begin(), starts[t].end());
            goalList.insert(goalList.end(), goals[t].begin(), goals[t].end());
        }
        if (startList.empty() && goalList.empty()) Add("no train starts on this stage");

        for (size_t i = 0; i < goalList.size(); ++i) {
            const int cell = goalList[i];
            const TileCatalogue::Tile* tile = Covering(cell % width, cell / width);
            const int placing = layout_.owner[cell];
            // A cell with an owner has a catalogue tile, so from here on `tile` is not null.
            if (placing < 0) continue;  // reported with the tiles
            const std::string goal = "the goal of train " + std::to_string(attributes[cell] - 4) + " at " +
                                     Cell(cell % width, cell / width);
            if (!HasTrack(tile)) {
                Add(goal + " is on " + tile->name + ", which has no fixed track");
            } else if (placing != cell) {
                Add(goal + " lies under " + tile->name + " placed at " +
                    Cell(placing % width, placing / width) +
                    "; a train on that tile counts as on that cell, so it never arrives");
            }
        }
        // Stored before the return below, so that CheckBackground can compare the goal objects
        // even when starts and goals do not match in number.
        goalCells_ = goalList;
        // Unequal lists give the game no trains at all (reported above).
        if (startList.size() != goalList.size()) return;
        for (size_t i = 0; i < startList.size() && i < StageDataConfigManager::TrainSlots; ++i)
            CheckStart(static_cast<int>(i), startList[i], row);
    }

    // The parameter t is the place in the list of starts and picks the table's column; the number
    // in the messages comes from the cell's attribute. The two part when a number is left out:
    // with starts for trains 1 and 3 only, train 3 has t = 1 and uses TrainColor_02.
    void CheckStart(int t, int cell, const StageDataConfig::Param* row) {
        const int width = layout_.width;
        const int column = cell % width, r = cell / width;
        const std::string train = "train " + std::to_string(map_.m_cJsonData.AttributeData[cell]);
        const TileCatalogue::Tile* tile = Covering(column, r);
        if (layout_.owner[cell] < 0) return;  // reported with the tiles
        if (!HasTrack(tile)) {
            Add("the start of " + train + " at " + Cell(column, r) + " is on " + tile->name +
                ", which has no fixed track");
            return;
        }
        // Without a row there is no colour or direction to compare; its absence is already
        // reported.
        if (!row) return;
        const std::string colour[] = {row->TrainColor_01, row->TrainColor_02, row->TrainColor_03,
                                      row->TrainColor_04};
        const std::string word[] = {row->StartTrainDir_01, row->StartTrainDir_02, row->StartTrainDir_03,
                                    row->StartTrainDir_04};
        const std::string n = "0" + std::to_string(t + 1);
        if (!OneOf(colour[t], kTrainColours)) {
            Add("table row: TrainColor_" + n + " \"" + colour[t] + "\" is not 青, 緑, 赤 or 黄, but " +
                train + " runs on this stage");
        }
        const std::optional<eng::Vector3> heading = StartHeading(word[t]);
        if (!heading) {
            Add("table row: StartTrainDir_" + n + " \"" + word[t] + "\" is not 上, 下, 左 or 右");
            return;
        }
        // The word only picks the running direction of the first track: up and left run it
        // backwards, down and right forwards.
        const std::vector<eng::Vector3>& points = tile->tracks.front().points;
        // The straight line from the first to the last point stands for the whole track, so a bend
        // whose ends do not line up with the start word fails the test below. For ends at (-5, 0,
        // 0) and (5, 0, 0), 右 keeps (10, 0, 0), 左 turns it into (-10, 0, 0), and both match their
        // headings; 上 and 下 do not.
        eng::Vector3 run = points.back() - points.front();
        if (word[t] == "上" || word[t] == "左") run = -run;
        const float length = glm::length(run);
        // The length test comes first because a track whose ends coincide would lead to a division
        // by zero. A dot product of 0.999 allows about 2.6 degrees between the two directions.
        if (length < 1e-3f || glm::dot(run / length, *heading) < 0.999f) {
            Add(train + " starts " + word[t] + " on " + tile->name + " at " + Cell(column, r) +
                ", whose first track does not run that way");
            return;
        }
        const int nextColumn = column + static_cast<int>(std::lround(heading->x));
        // Rows grow southward and z northward, hence the minus: 上 has z = 1 and leads to row r -
        // 1.
        const int nextRow = r - static_cast<int>(std::lround(heading->z));
        // Only asked of single-cell tiles, because on a larger tile the next cell may still belong
        // to the tile the train stands on.
        if (tile->size == 1 &&
            (nextColumn < 0 || nextRow < 0 || nextColumn >= width || nextRow >= layout_.height)) {
            Add(train + " starts " + word[t] + " at " + Cell(column, r) + " and leaves the board at once");
        }
    }

    // Folder and name are joined as plain text, so the separator between them has to be part of
    // the folder's text.
    fs::path Resource(std::string_view folder) const {
        return v_.assetRoot() / (std::string(folder) + name_ + ".json");
    }

    // Here mapOk means that the map was read and the catalogue is loaded. Without both, the file
    // is still parsed and its scenery compared with the pack, but the goals are not compared.
    void CheckBackground(bool mapOk) {
        const fs::path file = Resource(StageBackgroundBuilder::Folder);
        std::string problem;
        const std::optional<nlohmann::json> json = ParseFile(file, problem);
        if (!json) {
            Add("background " + std::string(StageBackgroundBuilder::Folder) + name_ + ": " + problem);
            return;
        }
        const std::optional<StageBackgroundBuilder::Background> background =
            StageBackgroundBuilder::FromJson(*json, problem);
        if (!background) {
            Add("background: " + problem);
            return;
        }
        // A stage in no pack, or a set without a pack table, has no limit on its scenery.
        if (const StagePackData::Param* pack = v_.packs() ? v_.packs()->Find(name_) : nullptr) {
            // A set, so a kind that stands on the board many times is reported once, and the
            // messages come in a fixed order.
            std::set<std::string> strangers;
            for (const auto& item : background->scenery) {
                if (std::find(pack->Props.begin(), pack->Props.end(), item.name) == pack->Props.end())
                    strangers.insert(item.name);
            }
            for (const std::string& kind : strangers) {
                Add("background: scenery \"" + kind + "\" is not among the props of the pack " +
                    pack->PackName);
            }
        }
        if (!mapOk) return;
        std::vector<const StageBackgroundBuilder::Item*> goals;
        for (const auto& item : background->goals) {
            // Objects in the goal list whose name lacks this text are left out of both the count
            // and the pairing below.
            if (item.name.find("goal_00") != std::string::npos) goals.push_back(&item);
        }
        if (goals.size() != goalCells_.size()) {
            Add("background: " + Count(goals.size(), "goal object") + " for " +
                Count(goalCells_.size(), "goal") + " on the map");
        }
        const int width = layout_.width;
        // The i-th goal object in the file is held against the i-th goal by train number, so the
        // file has to list them in that order. With unequal counts, only the pairs that exist are
        // compared.
        for (size_t i = 0; i < goals.size() && i < goalCells_.size(); ++i) {
            const int placing = layout_.owner[goalCells_[i]];
            if (placing < 0) continue;
            const std::string train = std::to_string(map_.m_cJsonData.AttributeData[goalCells_[i]] - 4);
            // Train numbers here have one digit, 1 to 4, so the last character of the name is
            // enough. The name cannot be empty, since it was chosen for the text it contains.
            if (goals[i]->name.back() != train.back()) {
                Add("background: the goal of train " + train + " is named " + goals[i]->name);
            }
            // The object is expected on the placing cell of the tile that covers the goal, which
            // differs from the goal's own cell when that lies under another part of a larger tile.
            const eng::Vector3 expected =
                StageManager::PanelLocalPosition(placing % width, placing / width, width, layout_.height);
            if (glm::distance(goals[i]->position, expected) > 0.01f) {
                Add("background: " + goals[i]->name + " stands at " + Point(goals[i]->position) +
                    ", but the goal of train " + train + " is at " +
                    Cell(goalCells_[i] % width, goalCells_[i] / width) + " " + Point(expected));
            }
        }
    }

    // The layout file is parsed even without a map, so its own mistakes are reported either way;
    // only the positions need the board's size.
    void CheckItems(bool mapOk) {
        const fs::path file = Resource(FieldItemLayoutBuilder::Folder);
        std::string problem;
        const std::optional<nlohmann::json> json = ParseFile(file, problem);
        if (!json) {
            Add("item layout " + std::string(FieldItemLayoutBuilder::Folder) + name_ + ": " + problem);
            return;
        }
        const std::optional<FieldItemLayoutBuilder::Layout> layout =
            FieldItemLayoutBuilder::FromJson(*json, problem);
        if (!layout) {
            Add("item layout: " + problem);
            return;
        }
        if (!mapOk) return;
        // The board's extent in its own frame: cell centres from PanelLocalPosition, +-5.
        const int w = map_.m_cJsonData.MapWidth, h = map_.m_cJsonData.MapHeight;
        const eng::Vector3 first = StageManager::PanelLocalPosition(0, 0, w, h);
        const eng::Vector3 last = StageManager::PanelLocalPosition(w - 1, h - 1, w, h);
        auto check = [&](const std::vector<FieldItemLayoutBuilder::Item>& items, const char* kind) {
            for (size_t i = 0; i < items.size(); ++i) {
                const eng::Vector3& p = items[i].position;
                // Row 0 has the largest z, so `first` is the upper bound in z but the lower one in
                // x. An item exactly on the edge still counts as on the board.
                if (p.x < first.x - 5 || p.x > last.x + 5 || p.z > first.z + 5 || p.z < last.z - 5) {
                    Add(std::string("item layout: ") + kind + " " + std::to_string(i) + " at " + Point(p) +
                        " lies off the board");
                }
            }
        };
        // The index in a message counts within one kind, starting from 0.
        check(layout->coins, "coin");
        check(layout->scratch, "scratch ticket");
    }

    const StageValidator& v_;
    std::string name_;
    MapDataToJson map_;
    // Empty until PlaceTiles has run, so At must not be called before that.
    Layout layout_;
    std::vector<int> areas_;      // placing cells of the draw areas, in board order
    std::vector<int> goalCells_;  // sorted by train, as the game lists them
    std::vector<std::string> problems_;
};

}  // namespace

// Returns the whole file as raw bytes. On failure `problem` gets a half sentence such as "does not
// exist", which callers put after their own subject, as in "the file does not exist".
std::optional<std::string> StageValidator::ReadFile(const fs::path& file, std::string& problem) {
    // The overloads taking an error code report file system errors through it instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        problem = fs::exists(file, ec) ? "is not a regular file" : "does not exist";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        problem = "cannot be read";
        return std::nullopt;
    }
    // Tested before the buffer is made, so the size of a file cannot force a larger allocation
    // than the limit.
    if (size > MaxFileBytes) {
        problem = "is " + std::to_string(size) + " bytes long; at most " + std::to_string(MaxFileBytes) +
                  " are read";
        return std::nullopt;
    }
    // Binary mode keeps line ends as they are; otherwise the characters read could differ from the
    // size asked for below.
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // Getting fewer bytes than asked sets the stream's fail state, so a file that shrank after its
    // size was taken counts as unreadable. An empty file reads successfully and gives an empty
    // text.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        problem = "cannot be read";
        return std::nullopt;
    }
    return text;
}

// Each table is loaded on its own, so one that fails does not keep the others from being checked.
// The catalogue and the stage table are required; the idea cards and packs are only reported if
// their file is there but cannot be used.
StageValidator::StageValidator(fs::path assetRoot) : root_(std::move(assetRoot)) {
    std::string problem;
    // ParseFile and FromJson both write to `problem`, so the single report below covers an
    // unreadable file as well as one with the wrong contents.
    if (std::optional<nlohmann::json> json = ParseFile(root_ / kCataloguePath, problem)) {
        catalogue_ = TileCatalogue::FromJson(*json, problem);
    }
    if (!catalogue_) shared_.push_back({root_ / kCataloguePath, "tile catalogue: " + problem});

    // Cleared so that a message left from the catalogue cannot turn up in the table's report.
    problem.clear();
    if (std::optional<nlohmann::json> json = ParseFile(root_ / kTablePath, problem)) {
        table_ = StageDataConfig::FromJson(*json, problem);
    }
    if (!table_) {
        shared_.push_back({root_ / kTablePath, "stage table: " + problem});
    } else if (table_->Rows().empty()) {
        shared_.push_back({root_ / kTablePath, "stage table: the first sheet has no rows"});
    } else if (table_->Rows().size() > 255) {
        // The table is kept all the same; the checks go on with its first 255 rows.
        shared_.push_back({root_ / kTablePath, "stage table: " + std::to_string(table_->Rows().size()) +
                                                   " rows; the game reads at most 255"});
    }

    // Without the card table the stages play without idea cards.
    std::error_code ec;
    if (fs::exists(root_ / kIdeaTablePath, ec)) {
        problem.clear();
        if (std::optional<nlohmann::json> json = ParseFile(root_ / kIdeaTablePath, problem)) {
            ideas_ = StageIdeaData::FromJson(*json, problem);
        }
        if (!ideas_) shared_.push_back({root_ / kIdeaTablePath, "idea cards: " + problem});
    }
    // Without the pack table the stages play in the plain look.
    if (fs::exists(root_ / kPackTablePath, ec)) {
        problem.clear();
        if (std::optional<nlohmann::json> json = ParseFile(root_ / kPackTablePath, problem)) {
            packs_ = StagePackData::FromJson(*json, problem);
        }
        if (!packs_) shared_.push_back({root_ / kPackTablePath, "packs: " + problem});
    }
}

std::vector<StageValidator::Problem> StageValidator::CheckPacks() const {
    std::vector<Problem> problems;
    if (!table_ || !packs_) return problems;
    const fs::path file = root_ / kPackTablePath;
    const int stages = static_cast<int>(std::min<size_t>(table_->Rows().size(), 255));
    // The last row's LastStage is taken as the end of all packs, so this counts on the rows being
    // in ascending order. With 20 stages and a last pack ending at 15, stages 16 to 20 are
    // reported.
    const int covered = packs_->Rows().empty() ? 0 : packs_->Rows().back().LastStage;
    if (covered < stages) {
        problems.push_back({file, "stages " + std::to_string(covered + 1) + " to " + std::to_string(stages) +
                                      " lie in no pack"});
    }
    for (const StagePackData::Param& pack : packs_->Rows()) {
        if (pack.LastStage > stages) {
            problems.push_back({file, pack.PackName + " reaches stage " + std::to_string(pack.LastStage) +
                                          ", past the last stage " + std::to_string(stages)});
        }
        if (pack.Props.empty()) problems.push_back({file, pack.PackName + " names no props"});
        for (const std::string& prop : pack.Props) {
            if (!StageBackgroundBuilder::IsSceneryKind(prop)) {
                problems.push_back({file, pack.PackName + ": \"" + prop + "\" is no scenery kind"});
            }
        }
    }
    return problems;
}

// Finds the first stage whose board shows each idea by reading the stage files in playing order,
// then expects the idea's card on that stage. The files are read from disk on each call, so the
// cost grows with the number of stages.
std::vector<StageValidator::Problem> StageValidator::CheckIdeaCards() const {
    std::vector<Problem> problems;
    // A stage set without the card table plays without cards.
    if (!table_ || !catalogue_ || !ideas_) return problems;
    const fs::path cards = root_ / kIdeaTablePath;
    const auto& rows = table_->Rows();
    const size_t stages = std::min<size_t>(rows.size(), 255);
    for (const StageIdeaData::Param& card : ideas_->Rows()) {
        // Only rows within the first 255 count, so a card for a stage beyond them is reported like
        // one for an unknown stage.
        const bool played = std::any_of(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(stages),
                                        [&](const StageDataConfig::Param& row) { return row.StageName == card.StageName; });
        if (!played) problems.push_back({cards, card.StageName + ": no such stage in the stage table"});
    }
    // The first stage in playing order whose board shows each idea.
    std::vector<std::string> first(StageIdeas::All().size());
    for (size_t i = 0; i < stages; ++i) {
        // The name comes from the row's position, as in CheckTableAgainstFiles, not from the row's
        // StageName.
        const std::string name = StageManager::StageName(static_cast<int>(i) + 1);
        std::string problem;
        const std::optional<std::string> text =
            ReadFile(root_ / StageManager::StageJsonFolder / (name + ".json"), problem);
        MapDataJson map;
        if (!text || !MapDataToJson::ParseRecord(*text, map, problem)) continue;  // reported with the stage
        for (size_t k = 0; k < first.size(); ++k) {
            // The empty test keeps the earliest stage and also spares asking Shows again about an
            // idea that is already found.
            if (first[k].empty() && StageIdeas::Shows(StageIdeas::All()[k], map, *catalogue_)) first[k] = name;
        }
    }
    for (size_t k = 0; k < first.size(); ++k) {
        const eStageIdea idea = StageIdeas::All()[k];
        const std::string ideaName(StageIdeas::Name(idea));
        const StageIdeaData::Param* card = nullptr;
        for (const StageIdeaData::Param& row : ideas_->Rows()) {
            // The loop runs to the end, so if an idea has several cards, the last one is compared.
            if (row.Idea == idea) card = &row;
        }
        if (first[k].empty()) continue;  // a card on a stage that does not show it is the stage's problem
        if (!card) {
            problems.push_back({cards, first[k] + " is the first stage with " + ideaName + " and has no idea card"});
        } else if (card->StageName != first[k]) {
            problems.push_back({cards, "the " + ideaName + " card is on " + card->StageName + ", but " + first[k] +
                                           " shows the idea first"});
        }
    }
    return problems;
}

// A missing or unreadable folder gives an empty list rather than an exception, because the error
// code ends the loop.
std::vector<fs::path> StageValidator::StageFiles() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(root_ / StageManager::StageJsonFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting makes the reports come out the same from
    // run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Row i, counted from 0, stands for stage i + 1, whatever StageName the row holds: the seventh row
// needs the file named by StageName(7).
std::vector<StageValidator::Problem> StageValidator::CheckTableAgainstFiles() const {
    std::vector<Problem> problems;
    if (!table_) return problems;
    const auto& rows = table_->Rows();
    for (size_t i = 0; i < rows.size() && i < 255; ++i) {
        const std::string name = StageManager::StageName(static_cast<int>(i) + 1);
        std::error_code ec;
        if (!fs::exists(root_ / StageManager::StageJsonFolder / (name + ".json"), ec)) {
            problems.push_back({root_ / kTablePath, "row " + std::to_string(i + 1) +
                                                        ": the game plays stage " + std::to_string(i + 1) +
                                                        " from " + StageManager::StageJsonFolder + name +
                                                        ".json, which does not exist"});
        }
    }
    return problems;
}

std::vector<std::string> StageValidator::CheckStageFile(const fs::path& file) const {
    std::string problem;
    const std::optional<std::string> text = ReadFile(file, problem);
    if (!text) return {"the file " + problem};
    // The stage's name is the file name without its extension, so Stage07.json is checked as
    // "Stage07", and the background and item files are looked up under that name.
    return CheckStageText(*text, file.stem().string());
}

// Each call makes its own StageCheck, so nothing carries over from one stage to the next. Only the
// map comes from `text`; the background and item layout are still read from disk by `stageName`.
// If an exception ends the check, the problems found up to then are lost and the returned list
// holds the one message.
std::vector<std::string> StageValidator::CheckStageText(std::string_view text,
                                                        const std::string& stageName) const {
    try {
        return StageCheck(*this, stageName).Run(text);
    } catch (const std::exception& e) {
        // Out of memory on an absurd file, say: still a problem report, not a crash.
        return {std::string("the stage cannot be checked: ") + e.what()};
    }
}
