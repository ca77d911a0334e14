#pragma once

#include "engine/core/GameObject.h"

// The lead-car models, one per skin: steam locomotives (1-6) with turning wheels and
// swinging rods, freight engines (7-12) with a boxy hood, futuristic trains (13-15)
// with a rounded nose. The chassis of a model with turning wheels carries its
// locomotiveController, with the wheels and rods as its direct children.
class LeadModelBuilder {
public:
    // The model of skin `number` named "train_kisya_NNN"; null (logged) outside 1..15.
    static eng::GameObject* Build(int number);

    // Wheel and crank layout of the steam models, in the model's space (x forward,
    // y up, z left): the crank turns 0.3 around each driving axle.
    static constexpr float kWheelRadius = 0.6f;
    static constexpr float kAxleHeight = 0.88f;
    static constexpr float kFrontAxle = 1.0f;
    static constexpr float kRearAxle = -0.5f;

private:
    static eng::GameObject* BuildSteam(int number);
    static eng::GameObject* BuildFreight(int number);
    static eng::GameObject* BuildFuturistic(int number);
};
