#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/storage/JsonRead.h"

// Reads the field `key` of `object` as [x, y, z]; same contract as eng::ReadFloat.
bool ReadVector3(const nlohmann::json& object, const char* key, eng::Vector3& out, std::string& error,
                 eng::JsonField presence = eng::JsonField::Required);
