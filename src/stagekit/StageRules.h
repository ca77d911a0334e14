#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "src/board/StageIdeas.h"
#include "src/common/Vector2Int.h"

class StageValidator;

// The content rules a shipped stage set keeps, over the stages in playing order (see the
// README's stage tool section):
//   - after stage 6, at least 80 % of the stages have a collision;
//   - after stage 16, at least 60 % have a trap or a clear that holds by timing;
//   - after stage 10, the median of the stages' reach is at least 4 tiles;
//   - after stage 4, no draw area keeps only two anchors;
//   - every idea with a card comes back within 5 stages and on at least 3 later stages;
//   - every card's stage lets the player make the mistake it warns of;
//   - after stage 20, no board is more than half blank;
//   - sorted by score, every stage stands within twelve places of its number.
class StageRules {
public:
    // What the rules look at of one stage.
    struct Facts {
        int number = 0;
        int score = 0;
        long long collisions = 0;
        int traps = 0;
        bool timed = false;
        double reach = 0.0;
        int decisions = 0;
        std::vector<Vector2Int> twoAnchorAreas;  // placing cells of areas keeping only two anchors
        double blank = 0.0;                      // share of the board's cells that are blank tiles
        std::vector<eStageIdea> ideas;           // the ideas its board shows
    };
    struct Card {
        int stage = 0;
        eStageIdea idea = eStageIdea::TwoTrains;
    };

    // The rules above, in that order.
    enum class Rule { Collisions, TrapsOrTiming, Reach, TwoAnchorAreas, Cards, Blank, GradeOrder };
    static const std::vector<Rule>& All();

    // One line per broken rule, naming the stages concerned; empty when every rule holds.
    // `stages` holds stage 1, 2, ... in order.
    static std::vector<std::string> Check(const std::vector<Facts>& stages, const std::vector<Card>& cards);
    // The lines of one rule alone.
    static std::vector<std::string> Check(const std::vector<Facts>& stages, const std::vector<Card>& cards,
                                          Rule rule);

    // The facts of stage `number`: its grade and its map. Nullopt with `error` set when it
    // cannot be graded or read.
    static std::optional<Facts> Gather(const StageValidator& validator, int number, std::string* error);
    // The cards of the validator's idea table, by stage number; cards of unknown stages are
    // left out (validate reports them).
    static std::vector<Card> CardsOf(const StageValidator& validator);
};
