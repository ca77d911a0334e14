#pragma once

#include <string>

namespace eng {

// An event of an animation state: a function name with one argument of each kind,
// delivered to the animator's object when the state's normalised time passes `time`.
struct AnimationEvent {
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0.0f;
    float time = 0.0f;      // normalised, 0..1 within one pass of the state
    std::string stateName;  // the state that fired it
};

}  // namespace eng
