// Every typed read an authored loader can make (engine::JsonField), on every value of any document: each
// either fails with an AssetError or gives a value that means what the JSON says.
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"

using tidepool::engine::JsonField;
using tidepool::fuzz::LoadAuthored;

namespace {

void ReadEveryWay(const JsonField& field) {
    LoadAuthored([&] { field.AsString(); });
    LoadAuthored([&] { field.AsBool(); });
    LoadAuthored([&] { field.AsDouble(); });
    LoadAuthored([&] {
        if (!std::isfinite(field.AsFloat())) std::abort();  // finite numbers only, as AsDouble promises
    });
    LoadAuthored([&] {
        const int value = field.AsInt();
        const nlohmann::json& raw = field.Raw();
        const bool same = raw.is_number_unsigned()
                              ? value >= 0 && raw.get<std::uint64_t>() == static_cast<std::uint64_t>(value)
                              : raw.get<std::int64_t>() == value;
        if (!same) std::abort();
    });
    LoadAuthored([&] { field.AsVector2(); });
    LoadAuthored([&] { field.AsVector3(); });
    LoadAuthored([&] { field.AsColor(); });
    LoadAuthored([&] { field.AsStringList(); });
    LoadAuthored([&] { field.AsFloatList(); });
    LoadAuthored([&] { field.AsIntList(); });
    LoadAuthored([&] { field.Size(); });
}

void Visit(const JsonField& field, int depth) {
    ReadEveryWay(field);
    if (depth == 0) return;
    if (field.IsArray())
        for (const JsonField& item : field.Items()) Visit(item, depth - 1);
    if (field.IsObject())
        for (const std::string& key : field.Keys()) {
            Visit(field[key], depth - 1);
            LoadAuthored([&] { field.GetColor(key, {}); });
            LoadAuthored([&] { field.GetVector3(key, {}); });
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Authored documents are shallow; the depth only keeps a deep input from taking the whole time.
    return tidepool::fuzz::ParseAuthored(data, size, "document.json",
                                         [](const JsonField& root) { Visit(root, 16); });
}
