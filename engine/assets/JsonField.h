#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

// A field of a loaded JSON document that knows where it came from, so every error names the file and the
// field path ("assets/animators/hand.json: states[2].length: expected a number, got a string").
class JsonField {
public:
    JsonField(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value, std::string source,
              std::string path);

    const std::string& Source() const { return _source; }
    const std::string& Path() const { return _path; }
    const nlohmann::json& Raw() const { return *_value; }

    bool IsNull() const { return _value->is_null(); }
    bool IsObject() const { return _value->is_object(); }
    bool IsArray() const { return _value->is_array(); }
    bool IsString() const { return _value->is_string(); }
    bool IsNumber() const { return _value->is_number(); }

    bool Has(std::string_view key) const;
    // A required member or element.
    JsonField operator[](std::string_view key) const;
    JsonField At(size_t index) const;
    std::optional<JsonField> Optional(std::string_view key) const;
    size_t Size() const;  // of an array or object
    std::vector<JsonField> Items() const;  // array elements
    std::vector<std::string> Keys() const;  // object keys in document order of the parser

    std::string AsString() const;
    float AsFloat() const;
    double AsDouble() const;
    int AsInt() const;  // integral numbers only
    bool AsBool() const;
    // [x, y] / [x, y, z] arrays or {"x":..,"y":..,"z":..} objects.
    Vector2 AsVector2() const;
    Vector3 AsVector3() const;
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    Color AsColor() const;
    std::vector<std::string> AsStringList() const;
    std::vector<float> AsFloatList() const;
    std::vector<int> AsIntList() const;

    // Optional members with a default; present but of the wrong type is still an error.
    std::string GetString(std::string_view key, std::string fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    // A size, length or time that only makes sense above 0: anything else fails naming the member.
    float GetPositiveFloat(std::string_view key, float fallback) const;
    int GetInt(std::string_view key, int fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;
    Vector3 GetVector3(std::string_view key, Vector3 fallback) const;
    Color GetColor(std::string_view key, Color fallback) const;

    [[noreturn]] void Fail(const std::string& message) const;

private:
    JsonField Child(const nlohmann::json* value, std::string path) const;
    [[noreturn]] void Expected(std::string_view what) const;

    std::shared_ptr<const nlohmann::json> _document;
    const nlohmann::json* _value;
    std::string _source;
    std::string _path;
};

// Reads and parses a JSON file; a missing file or a syntax error is an AssetError naming the file.
JsonField LoadJsonFile(const std::filesystem::path& path);
JsonField ParseJson(std::string_view text, std::string sourceName);

}  // namespace tidepool::engine
