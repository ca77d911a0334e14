/*
 * Takes one snapshot of memory and object counts and formats byte sizes for display. Gather reads
 * the process figure first, since it needs no engine, and then fills in each part whose source
 * exists. Fields of an absent source keep their zero defaults, and gpuKnown tells a missing
 * backend from one that uses nothing.
 */
#include "src/debug/MemoryReport.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "src/media/ParticleManager.h"

size_t MemoryReport::ResidentBytes() {
    // The second field of statm counts pages, not bytes: 512 pages of 4096 bytes give 2097152,
    // which Bytes shows as 2.0 MB.
    std::ifstream statm("/proc/self/statm");
    size_t totalPages = 0, residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return residentPages * static_cast<size_t>(page > 0 ? page : 4096);
}

// Megabytes keep one decimal while kilobytes are cut to whole numbers: 1572864 gives 1.5 MB, 1535
// gives 1 KB and 1048575 gives 1023 KB.
std::string MemoryReport::Bytes(size_t bytes) {
    char text[32];
    if (bytes >= 1024 * 1024) {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    } else if (bytes >= 1024) {
        std::snprintf(text, sizeof text, "%zu KB", bytes / 1024);
    } else {
        std::snprintf(text, sizeof text, "%zu B", bytes);
    }
    return text;
}

MemoryReport MemoryReport::Gather() {
    MemoryReport report;
    report.residentBytes = ResidentBytes();
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!engine) return report;
    report.objects = engine->ObjectCount();
    report.components = engine->ComponentCount();
    report.routines = engine->RoutineCount();
    if (const ParticleManager* particles = ParticleManager::Instance()) {
        const auto& free = particles->getCreatePossibleList_();
        for (const auto& [type, pool] : particles->getCreateParticleList_()) {
            const auto it = free.find(type);
            // A type without a free list has nothing free, so its whole pool counts as in use; 10
            // pooled with 3 free gives 7.
            const int freeCount = it == free.end() ? 0 : static_cast<int>(it->second.size());
            const int size = static_cast<int>(pool.size());
            report.particlePools.push_back({ParticleManager::ParticleTypeName(type), size - freeCount, size});
        }
    }
    if (const eng::RenderSystem* render = engine->FindSystem<eng::RenderSystem>()) {
        if (const auto gpu = render->backend()) {
            const eng::GpuMemoryUse use = gpu->memoryUse();
            report.gpuKnown = true;
            report.textures = use.textures;
            report.textureBytes = use.textureBytes;
            report.renderTargets = use.renderTargets;
            report.renderTargetBytes = use.renderTargetBytes;
        }
    }
    if (const eng::AudioSystem* audio = engine->FindSystem<eng::AudioSystem>()) {
        report.audioSources = audio->SourceCount();
        report.audioSourcesPlaying = audio->PlayingSourceCount();
    }
    return report;
}
