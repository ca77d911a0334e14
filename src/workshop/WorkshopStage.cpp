/*
 * Edits a stage on a tile board and proves that it can be cleared before it is shared. The map
 * holds one number per cell: a tile's index at its top-left (placing) cell, -1 on the other cells
 * it covers and 0 where the board is blank; a parallel attribute array marks starts and goals.
 * Edits check their input first, then change the map, rebuild the draw-area records if tiles
 * changed, and end in Changed(), which drops the proof and the solution. Prove sets both again,
 * and Share depends on them.
 */
#include "src/workshop/WorkshopStage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "src/board/MapDataToJson.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageGenerator.h"
#include "src/stagekit/StageGrade.h"
#include "src/stagekit/StageSolver.h"
#include "src/stagekit/StageValidator.h"

namespace {

// The tiles a tap turns through, in turn order.
const std::vector<std::vector<std::string>>& Kinds() {
    static const std::vector<std::vector<std::string>> kinds = {
        {"Panel_TB", "Panel_LR"},
        {"Panel_RT", "Panel_RB", "Panel_LB", "Panel_LT"},
        {"Large_RT", "Large_RB", "Large_LB", "Large_LT"},
        {"Large3x3_Loop", "Large3x3_Loop_NE", "Large3x3_Loop_SE", "Large3x3_Loop_SW"},
        {"Large4x4_RT", "Large4x4_RB", "Large4x4_LB", "Large4x4_LT"},
        {"Draw_1x1_1Line", "Draw_1x1_2Line"},
        {"Draw_2x2_2Line", "Draw_2x2_3Line"},
    };
    return kinds;
}

// The word a stage row holds for the colour and direction of a train that is not in use.
constexpr const char* kNoTrain = "なし";

// Points into `row`, so callers can read or assign through it. Any number other than 1 to 3 lands
// on train 4, so callers have to keep `train` within 1 to 4.
std::string* TrainWord(StageDataConfig::Param& row, int train, bool colour) {
    switch (train) {
        case 1:
            return colour ? &row.TrainColor_01 : &row.StartTrainDir_01;
        case 2:
            return colour ? &row.TrainColor_02 : &row.StartTrainDir_02;
        case 3:
            return colour ? &row.TrainColor_03 : &row.StartTrainDir_03;
        default:
            return colour ? &row.TrainColor_04 : &row.StartTrainDir_04;
    }
}

eng::Vector3 CellCentre(const MapDataJson& map, Vector2Int cell) {
    eng::Vector3 p = StageManager::PanelLocalPosition(cell.x, cell.y, map.MapWidth, map.MapHeight);
    // Replaces the panel's height with 1, the height at which coins and tickets are placed.
    p.y = 1;
    return p;
}

}  // namespace

// These words are what PlaceStart accepts and writes into the stage row as they stand, so changing
// one changes the stage data.
const std::vector<std::string>& WorkshopStage::TrainColours() {
    static const std::vector<std::string> colours = {"青", "緑", "赤", "黄"};
    return colours;
}

const std::vector<std::string>& WorkshopStage::Directions() {
    static const std::vector<std::string> directions = {"上", "下", "左", "右"};
    return directions;
}

WorkshopStage::WorkshopStage(ShareCode::Stage stage) : stage_(std::move(stage)) {}

std::optional<WorkshopStage> WorkshopStage::NewBoard(int width, int height, std::string& error) {
    // The product is taken only after both sides have passed their own limits.
    if (width < MinSide || height < MinSide || width > MapDataToJson::MaxMapSize ||
        height > MapDataToJson::MaxMapSize || width * height > MapDataToJson::MaxMapTiles) {
        error = "a board has " + std::to_string(MinSide) + " to " +
                std::to_string(MapDataToJson::MaxMapSize) + " tiles a side and at most " +
                std::to_string(MapDataToJson::MaxMapTiles) + " tiles";
        return std::nullopt;
    }
    ShareCode::Stage stage;
    stage.map.MapWidth = width;
    stage.map.MapHeight = height;
    stage.map.MapData.assign(static_cast<size_t>(width * height), 0);
    stage.map.AttributeData.assign(static_cast<size_t>(width * height), 0);
    stage.row.Stage_Color = "緑";
    // Both words of each train start as "none"; PlaceStart fills them in.
    for (int t = 1; t <= MaxTrains; ++t)
        *TrainWord(stage.row, t, true) = *TrainWord(stage.row, t, false) = kNoTrain;
    return WorkshopStage(std::move(stage));
}

WorkshopStage WorkshopStage::CopyOf(const ShareCode::Stage& stage) {
    WorkshopStage copy(stage);
    // The copy is a new stage to edit, so it starts without the original's lines and needs a proof
    // of its own.
    copy.stage_.solution.clear();
    return copy;
}

// Null for a missing catalogue and for an index outside it, which includes the -1 of covered
// cells. Index 0, the blank tile, is inside the range, so callers that want a real tile test for
// it themselves.
const TileCatalogue::Tile* WorkshopStage::TileOf(int index) const {
    const TileCatalogue* catalogue = TileCatalogue::Shared();
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->tiles.size())) return nullptr;
    return &catalogue->tiles[static_cast<size_t>(index)];
}

std::optional<Vector2Int> WorkshopStage::PlacingCell(Vector2Int cell) const {
    if (!OnBoard(cell)) return std::nullopt;
    // The placing cell is the top-left one of its tile: look up and to the left.
    for (int y = cell.y; y >= 0 && y > cell.y - 4; --y) {
        for (int x = cell.x; x >= 0 && x > cell.x - 4; --x) {
            const int index = stage_.map.MapData[Index({x, y})];
            const TileCatalogue::Tile* tile = TileOf(index);
            if (!tile || index == 0) continue;
            // Without this test a small tile further up or left would claim a blank cell that it
            // doesn't reach.
            if (cell.x < x + tile->size && cell.y < y + tile->size) return Vector2Int(x, y);
        }
    }
    return std::nullopt;
}

// A proof and its drawing hold for one exact stage, so each edit that succeeds has to end here.
void WorkshopStage::Changed() {
    proof_.reset();
    stage_.solution.clear();
}

// `placing` is a flat index, x + y * width: on a board 6 wide, 14 is column 2, row 2. Attributes
// are left alone; callers deal with those.
void WorkshopStage::ClearTile(int placing) {
    const int w = Width();
    const TileCatalogue::Tile* tile = TileOf(stage_.map.MapData[static_cast<size_t>(placing)]);
    const int size = tile ? tile->size : 1;
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx)
            if (placing % w + dx < w && placing / w + dy < Height())
                stage_.map.MapData[static_cast<size_t>(placing + dx + dy * w)] = 0;
}

// Expects a valid index and a tile that fits on the board; Paint and Move check both before
// calling.
void WorkshopStage::SetTile(int placing, int index) {
    const int w = Width();
    const int size = TileOf(index)->size;
    for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) {
            // Removes each tile the new one overlaps as a whole, including its cells outside the
            // new area. Otherwise -1 cells would be left without a placing cell.
            if (const auto owner = PlacingCell({placing % w + dx, placing / w + dy}))
                ClearTile(static_cast<int>(Index(*owner)));
        }
    }
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx) stage_.map.MapData[static_cast<size_t>(placing + dx + dy * w)] = -1;
    // Written after the loop, which has just put -1 on this cell too.
    stage_.map.MapData[static_cast<size_t>(placing)] = index;
}

// One anchor record per draw-area tile in board order, every anchor kept (the game takes
// away those against blank tiles and the edge).
void WorkshopStage::RefreshAreas() {
    std::vector<DrawAreaAnchor> records;
    for (size_t i = 0; i < stage_.map.MapData.size(); ++i) {
        const TileCatalogue::Tile* tile = TileOf(stage_.map.MapData[i]);
        if (!tile || tile->type != PanelBreed::ePanelType::DrawArea) continue;
        DrawAreaAnchor record;
        for (const auto& anchor : tile->anchors) {
            // The eighth character of an anchor's name gives its side. Names too short to have
            // one, and letters other than L, R and T, count as bottom.
            const char side = anchor.name.size() > 7 ? anchor.name[7] : '?';
            (side == 'L'   ? record.m_cAnchorL
             : side == 'R' ? record.m_cAnchorR
             : side == 'T' ? record.m_cAnchorT
                           : record.m_cAnchorB)
                .push_back(true);
        }
        records.push_back(std::move(record));
    }
    // Records of areas that were there before stay as the player (or the copied stage) had them.
    const std::vector<DrawAreaAnchor>& before = stage_.map.DrawAreaAnchor;
    for (size_t i = 0; i < records.size() && i < before.size(); ++i) {
        const DrawAreaAnchor& old = before[i];
        // An old record is reused only if it has as many left and top anchors as the new one, so a
        // record of a different shape isn't put on this area.
        if (old.m_cAnchorL.size() == records[i].m_cAnchorL.size() &&
            old.m_cAnchorT.size() == records[i].m_cAnchorT.size())
            records[i] = old;
    }
    stage_.map.DrawAreaAnchor = std::move(records);
}

bool WorkshopStage::Paint(Vector2Int cell, int index, std::string& error) {
    const TileCatalogue::Tile* tile = TileOf(index);
    if (!tile) {
        error = "there is no such tile";
        return false;
    }
    // `cell` becomes the top-left cell, so the tile has to fit to the right of it and below it.
    if (!OnBoard(cell) || cell.x + tile->size > Width() || cell.y + tile->size > Height()) {
        error = tile->name + " does not fit on the board there";
        return false;
    }
    // Index 0 is the blank tile: painting it takes away the whole tile that covers the cell.
    if (index == 0) return Erase(cell);
    SetTile(static_cast<int>(Index(cell)), index);
    RefreshAreas();
    Changed();
    return true;
}

// Any cell of the tile will do. The name is looked up in Kinds() and the next one takes its place,
// the last wrapping to the first: Panel_LT becomes Panel_RT. A tile in no kind doesn't turn.
bool WorkshopStage::Turn(Vector2Int cell) {
    const auto placing = PlacingCell(cell);
    if (!placing) return false;
    const int index = stage_.map.MapData[Index(*placing)];
    const std::string& name = TileOf(index)->name;
    const TileCatalogue* catalogue = TileCatalogue::Shared();
    for (const auto& kind : Kinds()) {
        const auto at = std::find(kind.begin(), kind.end(), name);
        if (at == kind.end()) continue;
        const std::string& next = *(at + 1 == kind.end() ? kind.begin() : at + 1);
        const int turned = catalogue->IndexOf(next);
        if (turned < 0 || turned == index) return false;
        // Only the placing cell changes, so the tiles of one kind must cover the same cells.
        stage_.map.MapData[Index(*placing)] = turned;
        RefreshAreas();
        Changed();
        return true;
    }
    return false;
}

bool WorkshopStage::Erase(Vector2Int cell) {
    const auto placing = PlacingCell(cell);
    if (!placing) return false;
    ClearTile(static_cast<int>(Index(*placing)));
    int& attribute = stage_.map.AttributeData[Index(*placing)];
    // Values 1 to 4 are starts, so the train's colour and direction go back to "none" along with
    // its start. A goal, 5 to 8, leaves the train's words as they are.
    if (attribute >= 1 && attribute <= MaxTrains)
        *TrainWord(stage_.row, attribute, true) = *TrainWord(stage_.row, attribute, false) = kNoTrain;
    attribute = 0;
    RefreshAreas();
    Changed();
    return true;
}

bool WorkshopStage::Move(Vector2Int from, Vector2Int to, std::string& error) {
    const auto placing = PlacingCell(from);
    if (!placing) {
        error = "there is no tile to move there";
        return false;
    }
    // Tile and attribute are read before the old place is cleared, as clearing wipes them from the
    // map.
    const int index = stage_.map.MapData[Index(*placing)];
    const int attribute = stage_.map.AttributeData[Index(*placing)];
    const int size = TileOf(index)->size;
    if (!OnBoard(to) || to.x + size > Width() || to.y + size > Height()) {
        error = TileOf(index)->name + " does not fit on the board there";
        return false;
    }
    // The old place is cleared first so that a tile can move onto cells it covers itself: a size 2
    // tile going from (1, 1) to (2, 1) shares column 2 with its old place.
    ClearTile(static_cast<int>(Index(*placing)));
    stage_.map.AttributeData[Index(*placing)] = 0;
    SetTile(static_cast<int>(Index(to)), index);
    // Set after the old cell's attribute is zeroed, so a move onto the same cell keeps its start
    // or goal.
    stage_.map.AttributeData[Index(to)] = attribute;
    RefreshAreas();
    Changed();
    return true;
}

bool WorkshopStage::PlaceStart(Vector2Int cell, int train, const std::string& colour,
                               const std::string& direction, std::string& error) {
    const auto& colours = TrainColours();
    const auto& directions = Directions();
    if (!OnBoard(cell) || train < 1 || train > MaxTrains ||
        std::find(colours.begin(), colours.end(), colour) == colours.end() ||
        std::find(directions.begin(), directions.end(), direction) == directions.end()) {
        error = "a start takes a cell on the board, a train from 1 to 4, a train colour and a direction";
        return false;
    }
    // A train has one start: the old one goes before the new one is set, and whatever mark the
    // cell had is replaced.
    for (int& a : stage_.map.AttributeData)
        if (a == train) a = 0;
    stage_.map.AttributeData[Index(cell)] = train;
    *TrainWord(stage_.row, train, true) = colour;
    *TrainWord(stage_.row, train, false) = direction;
    Changed();
    return true;
}

bool WorkshopStage::PlaceGoal(Vector2Int cell, int train, std::string& error) {
    if (!OnBoard(cell) || train < 1 || train > MaxTrains) {
        error = "a goal takes a cell on the board and a train from 1 to 4";
        return false;
    }
    for (int& a : stage_.map.AttributeData)
        if (a == MaxTrains + train) a = 0;
    // Goals are numbered after the starts: with four trains, train 2 starts at 2 and has its goal
    // at 6.
    stage_.map.AttributeData[Index(cell)] = MaxTrains + train;
    Changed();
    return true;
}

bool WorkshopStage::ToggleItem(std::vector<FieldItemLayoutBuilder::Item>& items, Vector2Int cell) {
    if (!OnBoard(cell)) return false;
    const eng::Vector3 centre = CellCentre(stage_.map, cell);
    const auto at = std::find_if(items.begin(), items.end(), [&](const auto& item) {
        // An item counts as being in the cell when it lies within 2.5 units of the centre in x and
        // z; height is ignored. Items set off centre, as a copied stage may have them, are found
        // this way too.
        return std::abs(item.position.x - centre.x) < 2.5f && std::abs(item.position.z - centre.z) < 2.5f;
    });
    if (at != items.end())
        items.erase(at);
    else
        items.push_back({centre, true});
    Changed();
    return true;
}

bool WorkshopStage::ToggleCoin(Vector2Int cell) { return ToggleItem(stage_.items.coins, cell); }
bool WorkshopStage::ToggleTicket(Vector2Int cell) { return ToggleItem(stage_.items.scratch, cell); }

namespace {

// The tile a validator message names as "column C, row R", if it names one.
std::optional<Vector2Int> CellNamedIn(std::string_view text) {
    constexpr std::string_view kColumn = "column ", kRow = ", row ";
    // Goes on to the next "column " when one isn't followed by a number and ", row ". In "column 3
    // is full, see column 4, row 2" the first fails and the second gives (4, 2).
    for (size_t at = text.find(kColumn); at != std::string_view::npos; at = text.find(kColumn, at + 1)) {
        const char* end = text.data() + text.size();
        int column = 0, row = 0;
        const auto c = std::from_chars(text.data() + at + kColumn.size(), end, column);
        if (c.ec != std::errc() || std::string_view(c.ptr, end - c.ptr).substr(0, kRow.size()) != kRow)
            continue;
        const auto r = std::from_chars(c.ptr + kRow.size(), end, row);
        if (r.ec == std::errc()) return Vector2Int(column, row);
    }
    return std::nullopt;
}

}  // namespace

// Writes the stage to a scratch folder and runs the validator there. An exception doesn't reach
// the caller: it comes back as a single problem text.
std::vector<WorkshopStage::Problem> WorkshopStage::Problems(ShareCode::Verifier& verifier) const {
    std::vector<std::string> texts;
    try {
        verifier.InScratch(stage_, [&](const std::filesystem::path& root) {
            const StageValidator validator(root);
            texts = validator.CheckStageText(StageGenerator::MapText(stage_.map), "Stage01");
        });
    } catch (const std::exception& e) {
        texts = {std::string("the stage cannot be checked: ") + e.what()};
    }
    std::vector<Problem> problems;
    for (std::string& text : texts) {
        Problem problem;
        // The cell is read before the text is moved away on the next step.
        problem.cell = CellNamedIn(text);
        problem.text = std::move(text);
        problems.push_back(std::move(problem));
    }
    return problems;
}

WorkshopStage::Proof WorkshopStage::Prove(ShareCode::Verifier& verifier, double maxSeconds) {
    Proof proof;
    // Declared outside the callback so that the drawing outlives the scratch folder.
    std::optional<StageSimulator::Drawing> drawing;
    try {
        verifier.InScratch(stage_, [&](const std::filesystem::path& root) {
            std::string error;
            StageSolver::Stats stats;
            StageSolver::Options options;
            options.maxSeconds = maxSeconds;
            const auto solution = StageSolver::Solve(root, 1, &error, &stats, options);
            // Recorded before the early return, so an unsolved result still tells whether the
            // solver gave up.
            proof.gaveUp = stats.gaveUp;
            if (!solution) return;
            proof.solvable = true;
            drawing = solution->drawing;
            if (const auto grade = StageGrade::Of(root, 1, &error)) {
                proof.gradeLine = grade->Describe();
                // Counts the clears by a line that no train runs on. Without a grade the count is
                // looked up separately; -1 stands for unknown, and Share turns that down just like
                // a positive count.
                proof.idleClears = grade->idleClears;
            } else if (const auto idle = StageSolver::IdleClears(root, 1, &error, 200'000)) {
                proof.gradeLine = "no grade: " + error;
                proof.idleClears = *idle;
            } else {
                // Too many drawings to look through: an idle-line clear cannot be ruled out.
                proof.gradeLine = "no grade: " + error;
                proof.idleClears = -1;
            }
        });
    } catch (const std::exception& e) {
        // Starts afresh, so no half-filled result from before the exception is kept.
        proof = Proof{};
        proof.gradeLine = std::string("the stage cannot be checked: ") + e.what();
    }
    // Must come before the two assignments below, since it clears the solution and the proof they
    // set. An unsolvable result is stored as well, in place of any older proof.
    Changed();
    if (drawing) stage_.solution = std::move(*drawing);
    proof_ = proof;
    return proof;
}

std::optional<std::string> WorkshopStage::Share(std::string& error) const {
    // Tested first because the next check reads through proof_, which is empty until Prove has
    // run.
    if (!Proven()) {
        error = "PROVE the stage first: only a stage the solver clears can be shared";
        return std::nullopt;
    }
    if (proof_->idleClears != 0) {
        error = "a drawing clears the stage with a line no train runs on, so it cannot be shared";
        return std::nullopt;
    }
    return ShareCode::Encode(stage_, error);
}
