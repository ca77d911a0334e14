#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/storage/JsonRead.h"

// Reads the field `key` of `object` as [x, y, z]; same contract as eng::ReadFloat.
bool ReadVector3(const nlohmann::json& object, const char* key, eng::Vector3& out, std::string& error,
                 eng::JsonField presence = eng::JsonField::Required);

// Positions in a board's frame further out than this on any axis lie off every board the
// game runs (32 tiles of 10 units a side), with room for the scenery around it.
inline constexpr float kFarOffTheBoard = 1000.0f;
// True for a position beyond kFarOffTheBoard on some axis, or not a finite number.
bool IsFarOffTheBoard(const eng::Vector3& position);
// "(x, y, z)" for log lines.
std::string PositionText(const eng::Vector3& position);
