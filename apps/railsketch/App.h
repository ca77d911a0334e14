#pragma once

namespace railsketch {

// The game's entry point: parses the command line and runs the game.
int RunApp(int argc, char** argv);

}  // namespace railsketch
