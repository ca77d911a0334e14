#pragma once

#include "engine/core/GameObject.h"

// The cargo-car models that run behind the locomotives, numbered as the skin table's
// RearNum: tenders, coaches and wagons of the steam age (1-6), freight wagons (7-12) and
// the streamlined trailers of the futuristic trains (13-15).
class CargoModelBuilder {
public:
    // The model numbered `number`, named "kamotu_NNN"; null (logged) outside 1..15.
    static eng::GameObject* Build(int number);
};
