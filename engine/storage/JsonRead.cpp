/*
 * Reads typed values out of parsed JSON and explains in words why a value does not fit. The
 * converters judge a single value; the field readers look a key up, pass what they find to a
 * converter and put the field name in front of its error. On failure the output keeps its old
 * value, and an absent optional scalar leaves it alone too, so a caller can fill in defaults
 * beforehand. Arrays and objects are not copied but handed out as pointers into the caller's JSON.
 */
#include "engine/storage/JsonRead.h"

#include <cmath>
#include <limits>

namespace eng {

using nlohmann::json;

namespace {

std::string Got(const json& value) { return std::string("got ") + value.type_name(); }

// Returns false in every case, so a converter can set the error and fail in one return statement.
bool Expected(const char* what, const json& value, std::string& error) {
    error = std::string("expected ") + what + ", " + Got(value);
    return false;
}

// Finds the field; false with an error when it is required and missing or `object` is
// not an object. `field` stays null for an absent optional field.
bool Lookup(const json& object, std::string_view key, JsonField presence, const json*& field,
            std::string& error) {
    field = nullptr;
    if (!object.is_object()) {
        error = "reading field \"" + std::string(key) + "\": expected an object, " + Got(object);
        return false;
    }
    const auto it = object.find(key);
    // An explicit null counts as absent: it is accepted for an optional field and refused for a
    // required one, where the error tells the two cases apart.
    if (it == object.end() || it->is_null()) {
        if (presence == JsonField::Optional) return true;
        error = "field \"" + std::string(key) + (it == object.end() ? "\" is missing" : "\" is null");
        return false;
    }
    field = &*it;
    return true;
}

// Shared path of the scalar readers. T comes from the output variable, and convert is any callable
// with the shape of the As functions.
template <typename T, typename Convert>
bool ReadField(const json& object, std::string_view key, T& out, std::string& error, JsonField presence,
               Convert convert) {
    const json* field = nullptr;
    if (!Lookup(object, key, presence, field, error)) return false;
    if (field == nullptr) return true;
    // Converting into a local keeps out unchanged when convert fails, even if convert has already
    // written its result, as the range check in ReadIntInRange does.
    T value{};
    if (!convert(*field, value, error)) {
        // The prefix turns "expected an integer, got string" into: field "lives": expected an
        // integer, got string.
        error = "field \"" + std::string(key) + "\": " + error;
        return false;
    }
    out = value;
    return true;
}

}  // namespace

bool AsInt64(const json& value, int64_t& out, std::string& error) {
    // The library calls unsigned values integers too, so this test must come first. Otherwise
    // 9223372036854775808, one above the int64_t maximum, would reach the signed branch and be
    // converted without a range check.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            error = std::to_string(number) + " is outside the 64-bit integer range";
            return false;
        }
        out = static_cast<int64_t>(number);
        return true;
    }
    // Numbers stored as floating point do not match, so 3.0 is refused just as 3.5 is.
    if (value.is_number_integer()) {
        out = value.get<int64_t>();
        return true;
    }
    return Expected("an integer", value, error);
}

bool AsInt(const json& value, int& out, std::string& error) {
    int64_t wide = 0;
    if (!AsInt64(value, wide, error)) {
        // AsInt64 refuses an unsigned value only for its size and names the 64-bit range; the text
        // is rewritten to name the range this function's caller cares about. Errors about a wrong
        // type stay as they are.
        if (value.is_number_unsigned()) error = value.dump() + " is outside the 32-bit integer range";
        return false;
    }
    // Catches what fits in 64 bits but not in int: with a 32-bit int, 3000000000 passes AsInt64
    // and is refused here, before the cast could change its value.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        error = std::to_string(wide) + " is outside the 32-bit integer range";
        return false;
    }
    out = static_cast<int>(wide);
    return true;
}

bool AsDouble(const json& value, double& out, std::string& error) {
    if (!value.is_number()) return Expected("a number", value, error);
    // Integers are accepted as well; those beyond 2^53 may be rounded to the nearest double.
    out = value.get<double>();
    return true;
}

bool AsFloat(const json& value, float& out, std::string& error) {
    double wide = 0.0;
    if (!AsDouble(value, wide, error)) return false;
    // Checked while still a double, because converting a value beyond the float range is
    // undefined: 1e39 is refused here. Precision is not checked, so 0.1 is rounded to the nearest
    // float and 1e-50 becomes 0.
    if (std::abs(wide) > static_cast<double>(std::numeric_limits<float>::max())) {
        error = value.dump() + " is outside the float range";
        return false;
    }
    out = static_cast<float>(wide);
    return true;
}

bool AsBool(const json& value, bool& out, std::string& error) {
    if (!value.is_boolean()) return Expected("true or false", value, error);
    out = value.get<bool>();
    return true;
}

bool AsString(const json& value, std::string& out, std::string& error) {
    if (!value.is_string()) return Expected("a string", value, error);
    out = value.get<std::string>();
    return true;
}

bool ReadInt(const json& object, std::string_view key, int& out, std::string& error, JsonField presence) {
    return ReadField(object, key, out, error, presence, AsInt);
}

bool ReadIntInRange(const json& object, std::string_view key, int min, int max, int& out, std::string& error,
                    JsonField presence) {
    return ReadField(object, key, out, error, presence,
                     [min, max](const json& value, int& result, std::string& e) {
                         if (!AsInt(value, result, e)) return false;
                         // Both bounds are allowed. With 0..10, a value of 10 passes and 11 fails
                         // with "11 is outside 0..10", to which ReadField adds the field name.
                         if (result < min || result > max) {
                             e = std::to_string(result) + " is outside " + std::to_string(min) + ".." +
                                 std::to_string(max);
                             return false;
                         }
                         return true;
                     });
}

bool ReadInt64(const json& object, std::string_view key, int64_t& out, std::string& error,
               JsonField presence) {
    return ReadField(object, key, out, error, presence, AsInt64);
}

bool ReadDouble(const json& object, std::string_view key, double& out, std::string& error,
                JsonField presence) {
    return ReadField(object, key, out, error, presence, AsDouble);
}

bool ReadFloat(const json& object, std::string_view key, float& out, std::string& error, JsonField presence) {
    return ReadField(object, key, out, error, presence, AsFloat);
}

bool ReadBool(const json& object, std::string_view key, bool& out, std::string& error, JsonField presence) {
    return ReadField(object, key, out, error, presence, AsBool);
}

bool ReadString(const json& object, std::string_view key, std::string& out, std::string& error,
                JsonField presence) {
    return ReadField(object, key, out, error, presence, AsString);
}

// On success out points into object, so it is valid only while that JSON lives and is not
// modified. Unlike the scalar readers, an absent optional field overwrites out, with null, so
// callers must test the pointer before using it.
bool ReadArray(const json& object, std::string_view key, const json*& out, std::string& error,
               JsonField presence) {
    const json* field = nullptr;
    if (!Lookup(object, key, presence, field, error)) return false;
    if (field != nullptr && !field->is_array()) {
        // The returned false is ignored because the field name still has to go in front of the
        // message.
        Expected("an array", *field, error);
        error = "field \"" + std::string(key) + "\": " + error;
        return false;
    }
    out = field;
    return true;
}

// Follows the same rules as ReadArray: a pointer into the caller's JSON, null for an absent
// optional field, and out untouched on failure.
bool ReadObject(const json& object, std::string_view key, const json*& out, std::string& error,
                JsonField presence) {
    const json* field = nullptr;
    if (!Lookup(object, key, presence, field, error)) return false;
    if (field != nullptr && !field->is_object()) {
        Expected("an object", *field, error);
        error = "field \"" + std::string(key) + "\": " + error;
        return false;
    }
    out = field;
    return true;
}

}  // namespace eng
