#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the memory display shows, gathered from the process, the engine and the game's
// pools in one go.
struct MemoryReport {
    struct PoolUse {
        std::string type;
        int inUse = 0;
        int size = 0;
    };

    size_t residentBytes = 0;  // 0 where the system does not say
    size_t objects = 0;
    size_t components = 0;
    size_t routines = 0;
    std::vector<PoolUse> particlePools;
    bool gpuKnown = false;  // false without a GPU backend
    int textures = 0;
    size_t textureBytes = 0;
    int renderTargets = 0;
    size_t renderTargetBytes = 0;
    int audioSources = 0;
    int audioSourcesPlaying = 0;

    static MemoryReport Gather();
    // The process's resident set from /proc/self/statm.
    static size_t ResidentBytes();
    // "12.3 MB", "512 KB", "80 B".
    static std::string Bytes(size_t bytes);
};
