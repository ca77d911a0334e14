/*
 * Passes the registry to the three board builders in turn, then lets FieldItemManager register its
 * layout factory, which needs no registry.
 */
#include "src/board/BoardTemplates.h"

#include "src/board/FieldItemLayoutBuilder.h"
#include "src/board/StageBackgroundBuilder.h"
#include "src/board/TileBuilder.h"
#include "src/trains/FieldItemManager.h"

void BoardTemplates::Register(eng::PrefabRegistry& registry) {
    TileBuilder::Register(registry);
    StageBackgroundBuilder::Register(registry);
    FieldItemLayoutBuilder::Register(registry);
    FieldItemManager::RegisterLayoutFactory();
}
