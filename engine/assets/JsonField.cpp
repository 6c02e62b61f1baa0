/*
 * Wraps parsed JSON so that each conversion checks its type and a failure throws an AssetError
 * naming the source and the field path. ParseJson creates the root field; operator[], At and Items
 * derive children that extend the path and share ownership of the document. The As methods convert
 * the current value, while the Get methods look up a key and use the fallback only when it is
 * absent: a value of the wrong type still fails.
 */
#include "engine/assets/JsonField.h"

#include <cmath>
#include <limits>
#include <fstream>
#include <sstream>

namespace tidepool::engine {

namespace {
std::string TypeName(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::boolean: return "a boolean";
        // The three number kinds share one description, so AsInt given 1.5 reports "expected a
        // whole number, got a number".
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

// Combines two hex digits into a 0..1 channel: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about
// 0.502. The caller must have checked that both positions exist.
float HexByte(const JsonField& field, const std::string& text, size_t at) {
    const auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        field.Fail("'" + text + "' is not a colour (#RRGGBB or #RRGGBBAA)");
    };
    return static_cast<float>(digit(text[at]) * 16 + digit(text[at + 1])) / 255.f;
}
}  // namespace

// The value is a raw pointer into the document, and the shared_ptr held beside it keeps that
// memory alive. A field can therefore outlive its parent and the root it came from.
JsonField::JsonField(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value, std::string source,
                     std::string path)
    : _document(std::move(document)), _value(value), _source(std::move(source)), _path(std::move(path)) {}

JsonField JsonField::Child(const nlohmann::json* value, std::string path) const {
    return JsonField(_document, value, _source, std::move(path));
}

// Throws, so callers rely on not continuing past it. A missing name in the first layer of
// hand.json reads "hand.json: layers[0].name: missing"; an empty path is shown as "(root)".
void JsonField::Fail(const std::string& message) const {
    throw AssetError(_source + ": " + (_path.empty() ? std::string("(root)") : _path) + ": " + message);
}

void JsonField::Expected(std::string_view what) const {
    Fail("expected " + std::string(what) + ", got " + TypeName(*_value));
}

// Gives false for anything but an object instead of failing, so Optional and most Get methods
// treat a non-object as having no keys. A key whose value is null counts as present.
bool JsonField::Has(std::string_view key) const { return _value->is_object() && _value->contains(key); }

JsonField JsonField::operator[](std::string_view key) const {
    if (!_value->is_object()) Expected("an object");
    auto it = _value->find(key);
    const std::string path = _path.empty() ? std::string(key) : _path + "." + std::string(key);
    // There is no value to point at, so the temporary child borrows the parent's and serves only
    // to put the missing key's path into the message.
    if (it == _value->end()) Child(_value, path).Fail("missing");
    return Child(&*it, path);
}

std::optional<JsonField> JsonField::Optional(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return (*this)[key];
}

JsonField JsonField::At(size_t index) const {
    if (!_value->is_array()) Expected("an array");
    const std::string path = _path + "[" + std::to_string(index) + "]";
    // As with a missing key, the parent's value stands in while the error is raised with the
    // out-of-range index in its path.
    if (index >= _value->size()) Child(_value, path).Fail("missing (the array has " + std::to_string(_value->size()) + ")");
    return Child(&(*_value)[index], path);
}

// Accepts objects as well and counts their members; callers that need an array are stopped by
// Items.
size_t JsonField::Size() const {
    if (!_value->is_array() && !_value->is_object()) Expected("an array or object");
    return _value->size();
}

std::vector<JsonField> JsonField::Items() const {
    if (!_value->is_array()) Expected("an array");
    std::vector<JsonField> items;
    items.reserve(_value->size());
    for (size_t i = 0; i < _value->size(); ++i) items.push_back(At(i));
    return items;
}

// nlohmann::json keeps object members sorted by key, so the order here is not the authored one.
std::vector<std::string> JsonField::Keys() const {
    if (!_value->is_object()) Expected("an object");
    std::vector<std::string> keys;
    for (auto it = _value->begin(); it != _value->end(); ++it) keys.push_back(it.key());
    return keys;
}

std::string JsonField::AsString() const {
    if (!_value->is_string()) Expected("a string");
    return _value->get<std::string>();
}

double JsonField::AsDouble() const {
    if (!_value->is_number()) Expected("a number");
    const double v = _value->get<double>();
    if (!std::isfinite(v)) Fail("expected a finite number");
    return v;
}

float JsonField::AsFloat() const {
    const double v = AsDouble();
    // Past the float range the conversion gives an infinity, which no authored value means.
    if (std::abs(v) > std::numeric_limits<float>::max()) Fail("number out of range");
    return static_cast<float>(v);
}

int JsonField::AsInt() const {
    // Goes by how the number was written: 2 passes, while 2.0 is stored as a float and is refused.
    if (!_value->is_number_integer()) Expected("a whole number");
    // Read as signed, a number past the int64 range would wrap around into the int range.
    if (_value->is_number_unsigned() && _value->get<uint64_t>() > uint64_t{INT32_MAX})
        Fail("number out of range");
    const auto v = _value->get<int64_t>();
    // Large positive numbers were caught above if stored as unsigned; this also catches those
    // below the int range, such as -3000000000.
    if (v < INT32_MIN || v > INT32_MAX) Fail("number out of range");
    return static_cast<int>(v);
}

bool JsonField::AsBool() const {
    if (!_value->is_boolean()) Expected("true or false");
    return _value->get<bool>();
}

// Takes either [x, y] or an object with x and y. Components are read through child fields, so a
// bad one is reported at its own path.
Vector2 JsonField::AsVector2() const {
    if (_value->is_array()) {
        if (_value->size() != 2) Fail("expected [x, y]");
        return {At(0).AsFloat(), At(1).AsFloat()};
    }
    if (_value->is_object()) return {(*this)["x"].AsFloat(), (*this)["y"].AsFloat()};
    Expected("[x, y]");
}

Vector3 JsonField::AsVector3() const {
    if (_value->is_array()) {
        if (_value->size() != 3) Fail("expected [x, y, z]");
        return {At(0).AsFloat(), At(1).AsFloat(), At(2).AsFloat()};
    }
    if (_value->is_object()) return {(*this)["x"].AsFloat(), (*this)["y"].AsFloat(), (*this)["z"].AsFloat()};
    Expected("[x, y, z]");
}

Color JsonField::AsColor() const {
    if (_value->is_string()) {
        const std::string text = AsString();
        // The length is checked before any character is read, which keeps HexByte's two-character
        // reads inside the string.
        if (text.size() != 7 && text.size() != 9) Fail("'" + text + "' is not a colour (#RRGGBB or #RRGGBBAA)");
        if (text[0] != '#') Fail("'" + text + "' is not a colour (#RRGGBB or #RRGGBBAA)");
        return {HexByte(*this, text, 1), HexByte(*this, text, 3), HexByte(*this, text, 5),
                text.size() == 9 ? HexByte(*this, text, 7) : 1.f};
    }
    // Array components are taken as written, with no scaling by 255 and no clamping, unlike the
    // hex form. Alpha is 1 in both forms when left out.
    if (!_value->is_array() || (_value->size() != 3 && _value->size() != 4)) Expected("[r, g, b(, a)] or \"#RRGGBB\"");
    return {At(0).AsFloat(), At(1).AsFloat(), At(2).AsFloat(), _value->size() == 4 ? At(3).AsFloat() : 1.f};
}

std::vector<std::string> JsonField::AsStringList() const {
    std::vector<std::string> out;
    for (const JsonField& item : Items()) out.push_back(item.AsString());
    return out;
}

std::vector<float> JsonField::AsFloatList() const {
    std::vector<float> out;
    for (const JsonField& item : Items()) out.push_back(item.AsFloat());
    return out;
}

std::vector<int> JsonField::AsIntList() const {
    std::vector<int> out;
    for (const JsonField& item : Items()) out.push_back(item.AsInt());
    return out;
}

std::string JsonField::GetString(std::string_view key, std::string fallback) const {
    return Has(key) ? (*this)[key].AsString() : fallback;
}
float JsonField::GetFloat(std::string_view key, float fallback) const {
    return Has(key) ? (*this)[key].AsFloat() : fallback;
}
float JsonField::GetPositiveFloat(std::string_view key, float fallback) const {
    const float value = GetFloat(key, fallback);
    // The fallback is checked as well. With a fallback of 0 or less, leaving the key out ends in a
    // "missing" error, so such a call makes the key mandatory.
    if (!(value > 0)) (*this)[key].Fail("must be more than 0");
    return value;
}
int JsonField::GetInt(std::string_view key, int fallback) const { return Has(key) ? (*this)[key].AsInt() : fallback; }
bool JsonField::GetBool(std::string_view key, bool fallback) const {
    return Has(key) ? (*this)[key].AsBool() : fallback;
}
Vector3 JsonField::GetVector3(std::string_view key, Vector3 fallback) const {
    return Has(key) ? (*this)[key].AsVector3() : fallback;
}
Color JsonField::GetColor(std::string_view key, Color fallback) const {
    return Has(key) ? (*this)[key].AsColor() : fallback;
}

JsonField ParseJson(std::string_view text, std::string sourceName) {
    auto document = std::make_shared<nlohmann::json>();
    try {
        *document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large for a double
        throw AssetError(sourceName + ": not valid JSON (" + e.what() + ")");
    }
    // The pointer is taken before the shared_ptr is moved from, and stays valid because the move
    // hands over ownership of the same object.
    const nlohmann::json* root = document.get();
    return JsonField(std::move(document), root, std::move(sourceName), "");
}

JsonField LoadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path.string() + ": cannot be opened");
    // An empty file leaves the text empty, which ParseJson then reports as invalid JSON.
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), path.string());
}

}  // namespace tidepool::engine
