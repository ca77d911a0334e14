#pragma once

#ifdef __EMSCRIPTEN__

namespace railsketch {

struct CommandLine;

// Starts the game in the page's canvas and hands its frames to the browser's animation
// frames; returns at once, the game lives on with the page. The store lives on the
// page's IndexedDB.
int StartInBrowser(const CommandLine& options);

}  // namespace railsketch

#endif
