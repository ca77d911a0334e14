#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// Strict readers for data files. nlohmann converts quietly where a data file is simply
// wrong (true read as 1, 2.7 read as 2, 3000000000 wrapped into an int); these refuse
// instead. On failure they return false, leave `out` untouched and set `error` to a
// message naming the field, e.g. field "Stage_Color": expected a string, got number.

enum class JsonField { Required, Optional };

// Single values (array elements and the like).
bool AsInt(const nlohmann::json& value, int& out, std::string& error);
bool AsInt64(const nlohmann::json& value, int64_t& out, std::string& error);
// Integers are accepted too; booleans are not.
bool AsDouble(const nlohmann::json& value, double& out, std::string& error);
bool AsFloat(const nlohmann::json& value, float& out, std::string& error);
bool AsBool(const nlohmann::json& value, bool& out, std::string& error);
bool AsString(const nlohmann::json& value, std::string& out, std::string& error);

// Fields of an object. An Optional field that is absent (or null) leaves `out` as it
// was and succeeds; `object` itself must be an object either way.
bool ReadInt(const nlohmann::json& object, std::string_view key, int& out, std::string& error,
             JsonField presence = JsonField::Required);
bool ReadIntInRange(const nlohmann::json& object, std::string_view key, int min, int max, int& out,
                    std::string& error, JsonField presence = JsonField::Required);
bool ReadInt64(const nlohmann::json& object, std::string_view key, int64_t& out, std::string& error,
               JsonField presence = JsonField::Required);
bool ReadDouble(const nlohmann::json& object, std::string_view key, double& out, std::string& error,
                JsonField presence = JsonField::Required);
bool ReadFloat(const nlohmann::json& object, std::string_view key, float& out, std::string& error,
               JsonField presence = JsonField::Required);
bool ReadBool(const nlohmann::json& object, std::string_view key, bool& out, std::string& error,
              JsonField presence = JsonField::Required);
bool ReadString(const nlohmann::json& object, std::string_view key, std::string& out, std::string& error,
                JsonField presence = JsonField::Required);
// Points `out` at the array or object inside `object` (valid while `object` lives). An
// absent Optional field leaves `out` null.
bool ReadArray(const nlohmann::json& object, std::string_view key, const nlohmann::json*& out,
               std::string& error, JsonField presence = JsonField::Required);
bool ReadObject(const nlohmann::json& object, std::string_view key, const nlohmann::json*& out,
                std::string& error, JsonField presence = JsonField::Required);

}  // namespace eng
