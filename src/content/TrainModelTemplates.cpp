/*
 * Maps numbered train paths to the builders that make them, then adds the effect templates.
 * Registration forms its keys with the same path functions offered to callers, so both spellings
 * agree.
 */
#include "src/content/TrainModelTemplates.h"

#include <cstdio>

#include "src/common/ConstDefine.h"
#include "src/content/CargoModelBuilder.h"
#include "src/content/LeadModelBuilder.h"
#include "src/presentation/TrainEffectTemplates.h"

namespace {

// Pads to at least three digits: 7 gives "007", while 1234 keeps its four.
std::string ThreeDigits(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return digits;
}

}  // namespace

std::string TrainModelTemplates::LeadPath(int number) {
    return std::string(ConstDefine::SKIN_TRAIN3D_FILENAME) + ThreeDigits(number);
}

std::string TrainModelTemplates::CargoPath(int number) {
    return std::string(ConstDefine::SKIN_REAR3D_FILENAME) + ThreeDigits(number);
}

void TrainModelTemplates::Register(eng::PrefabRegistry& registry) {
    // Numbering starts at 1, and n is captured by value because the loop variable is gone
    // afterwards.
    for (int n = 1; n <= kLeadCount; ++n)
        registry.Register(LeadPath(n), [n] { return LeadModelBuilder::Build(n); });
    for (int n = 1; n <= kCargoCount; ++n)
        registry.Register(CargoPath(n), [n] { return CargoModelBuilder::Build(n); });
    TrainEffectTemplates::Register(registry);
}
