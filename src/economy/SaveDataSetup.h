#pragma once

// The first-launch step: creates every saved key that is missing with its default.
// GlobalFunctionManager runs it each time one of its objects is created.
class SaveDataSetup {
public:
    // Per-skin keys "1".."N" (N from the skin table) are written only while the
    // "SKINDATA" marker is absent; the other keys only when each one is absent. The
    // store is flushed in every case. Without a readable skin table the skins are left
    // for the next start (and the skin shop) to create.
    static void ExistsSaveData();
};
