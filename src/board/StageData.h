#pragma once

// Identifiers of a stage for ranking services; nothing in the game flow reads them yet.
class StageData {
public:
    int _StageId = 0;
    int _RankingId = 0;
};
