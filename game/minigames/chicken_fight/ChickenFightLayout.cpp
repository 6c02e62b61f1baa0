/*
 * Reads the authored arenas and duel settings from JSON into a checked layout. Load parses the
 * file and hands its root to FromJson, which starts from the struct defaults, replaces what the
 * file names and reports bad values on the field that holds them. Variant relies on those checks,
 * as it needs at least one entry to choose from.
 */
#include "game/minigames/chicken_fight/ChickenFightLayout.h"

#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"

namespace tidepool::minigames::chicken_fight {
namespace {

float CycleSeconds(const engine::JsonField& variant, std::string_view key, float fallback) {
    if (!variant.Has(key)) return fallback;
    const engine::JsonField field = variant[key];
    const float seconds = field.AsFloat();
    // Written as a negated comparison so that NaN fails too; seconds < kMinCycleSeconds would let
    // it through. Exactly 0.5 passes.
    if (!(seconds >= ChickenFightLayout::kMinCycleSeconds))
        field.Fail("must be at least " + std::to_string(ChickenFightLayout::kMinCycleSeconds) + " seconds");
    return seconds;
}

ChickenFightVariant VariantFromJson(const engine::JsonField& field) {
    ChickenFightVariant variant;
    variant.name = field.GetString("name", "");
    // The struct's own value goes in as the fallback, so a variant that names no cycle keeps 1.2
    // seconds, and the defaults live in one place.
    variant.circleCycleSeconds = CycleSeconds(field, "circleCycleSeconds", variant.circleCycleSeconds);
    variant.barSweepSeconds = CycleSeconds(field, "barSweepSeconds", variant.barSweepSeconds);
    if (auto colors = field.Optional("colors")) {
        variant.sand = colors->GetColor("sand", variant.sand);
        variant.ring = colors->GetColor("ring", variant.ring);
        variant.rope = colors->GetColor("rope", variant.rope);
        variant.post = colors->GetColor("post", variant.post);
        variant.player = colors->GetColor("player", variant.player);
        variant.playerBand = colors->GetColor("playerBand", variant.playerBand);
        variant.enemy = colors->GetColor("enemy", variant.enemy);
        variant.enemyBand = colors->GetColor("enemyBand", variant.enemyBand);
    }
    return variant;
}

}  // namespace

const ChickenFightVariant& ChickenFightLayout::Variant(int index) const {
    const int count = static_cast<int>(variants.size());
    // The remainder of a negative number is negative in C++, hence the added count. With 3
    // variants, 7 gives 1, and -1 gives -1, then 2, then 2. An empty list would divide by zero.
    const int wrapped = ((index % count) + count) % count;
    return variants[static_cast<size_t>(wrapped)];
}

ChickenFightLayout ChickenFightLayout::FromJson(const engine::JsonField& root) {
    ChickenFightLayout layout;
    if (root.Has("fightersMaxHealth")) {
        const engine::JsonField health = root["fightersMaxHealth"];
        layout.fightersMaxHealth = health.AsInt();
        // Zero hearts would have a fighter beaten at the first evaluation.
        if (layout.fightersMaxHealth < 1) health.Fail("a fighter needs at least one heart");
    }
    if (auto lighting = root.Optional("lighting"))
        layout.lighting = core::LightAndShadowSettings::FromJson(*lighting);
    const engine::JsonField variants = root["variants"];
    for (const engine::JsonField& variant : variants.Items())
        layout.variants.push_back(VariantFromJson(variant));
    if (layout.variants.empty()) variants.Fail("at least one variant is needed");
    return layout;
}

ChickenFightLayout ChickenFightLayout::Load(const std::filesystem::path& file) {
    return FromJson(engine::LoadJsonFile(file));
}

std::filesystem::path ChickenFightLayout::DefaultPath() {
    return engine::Assets::Path("minigames/chicken_fight/layouts.json");
}

}  // namespace tidepool::minigames::chicken_fight
