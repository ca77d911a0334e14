#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "src/board/TileCatalogue.h"
#include "src/common/Vector2Int.h"
#include "src/stagekit/ShareCode.h"

// A stage as the player builds it in the workshop: every change is one of the workshop's
// actions on the map, the table row and the items, and any change forgets the proof.
// Checking, proving and sharing go through the stage kit with the game's own code.
class WorkshopStage {
public:
    static constexpr int MinSide = 2;
    static constexpr int MaxTrains = 4;
    // "青", "緑", "赤", "黄": the train colours the stage table takes.
    static const std::vector<std::string>& TrainColours();
    // "上", "下", "左", "右".
    static const std::vector<std::string>& Directions();

    // An empty board; none with the reason when the size is outside the board limits.
    static std::optional<WorkshopStage> NewBoard(int width, int height, std::string& error);
    // A copy of a stage (one the player has cleared): to be proven again.
    static WorkshopStage CopyOf(const ShareCode::Stage& stage);

    const ShareCode::Stage& Stage() const { return stage_; }
    int Width() const { return stage_.map.MapWidth; }
    int Height() const { return stage_.map.MapHeight; }
    // The placing cell of the tile covering a cell, or none (blank, or off the board).
    std::optional<Vector2Int> PlacingCell(Vector2Int cell) const;

    // Lays catalogue tile `tile` with its top-left cell at `cell`, taking away the tiles
    // under it; false with the reason when it does not fit on the board.
    bool Paint(Vector2Int cell, int tile, std::string& error);
    // Turns the tile covering `cell` to the next tile of its kind (straights, curves,
    // large curves, loops, sweeps; a draw area to its next line count of the same size).
    bool Turn(Vector2Int cell);
    // Takes away the tile covering `cell`, with the start or goal on its cell.
    bool Erase(Vector2Int cell);
    // Moves the tile covering `from` so that its top-left cell is `to`.
    bool Move(Vector2Int from, Vector2Int to, std::string& error);

    // Train `train` (1 to 4) starts on `cell` in `colour`, heading `direction`.
    bool PlaceStart(Vector2Int cell, int train, const std::string& colour, const std::string& direction,
                    std::string& error);
    bool PlaceGoal(Vector2Int cell, int train, std::string& error);
    // A coin, or a scratch ticket, on the cell's centre; a second tap takes it away.
    bool ToggleCoin(Vector2Int cell);
    bool ToggleTicket(Vector2Int cell);

    struct Problem {
        std::optional<Vector2Int> cell;  // the tile the validator's words name, if any
        std::string text;
    };
    // What the validator finds, each problem at its tile where it names one.
    std::vector<Problem> Problems(ShareCode::Verifier& verifier) const;

    struct Proof {
        bool solvable = false;
        bool gaveUp = false;    // the solver's time ran out
        std::string gradeLine;  // collisions, traps, score ...; empty when not solvable
        long long idleClears = 0;
    };
    // Runs the bounded solver and, when it clears the stage, grades it; a clear keeps its
    // lines as the stage's solution.
    Proof Prove(ShareCode::Verifier& verifier, double maxSeconds);
    bool Proven() const { return proof_ && proof_->solvable; }
    const std::optional<Proof>& LastProof() const { return proof_; }
    // Proven, and no drawing clears it with a line no train runs on.
    bool Shareable() const { return Proven() && proof_->idleClears == 0; }
    // The share code of a shareable stage; none with the reason otherwise.
    std::optional<std::string> Share(std::string& error) const;

private:
    explicit WorkshopStage(ShareCode::Stage stage);
    const TileCatalogue::Tile* TileOf(int index) const;
    void Changed();
    void SetTile(int placing, int tile);
    void ClearTile(int placing);
    void RefreshAreas();
    size_t Index(Vector2Int cell) const { return static_cast<size_t>(cell.y * Width() + cell.x); }
    bool OnBoard(Vector2Int cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < Width() && cell.y < Height();
    }
    bool ToggleItem(std::vector<FieldItemLayoutBuilder::Item>& items, Vector2Int cell);

    ShareCode::Stage stage_;
    std::optional<Proof> proof_;
};
