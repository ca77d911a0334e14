#pragma once

#include <string>

namespace railsketch {

// One line on how a headless run ended, for --stats:
// "frames=N scene=NAME phase=P result=R outcome=O coins=C tickets=T"
// (phase and result of the main game, -1 when there is none; outcome and coins as the
// results screen was told them).
std::string HeadlessRunSummary();

}  // namespace railsketch
