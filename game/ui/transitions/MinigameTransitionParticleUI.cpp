/*
 * Builds a full-size transition element from a JSON entry and tells how long its particles can
 * stay visible. Build resolves the type first, then sets up a one-shot particle system on an
 * inactive object and hands it to the component. MaxParticleLifeTime later reads the duration and
 * lifetime back from that system, so the JSON values are not stored twice.
 */
#include "game/ui/transitions/MinigameTransitionParticleUI.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/assets/JsonField.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace tidepool::ui {

namespace {

// Accepts 2 as a single value or [0.5, 1.5] as min and max; a list of one or three numbers fails.
// The order of the two is not checked, so [1.5, 0.5] passes with min above max. The indexing below
// relies on Fail not returning.
engine::ParticleSystem::Range RangeOf(const engine::JsonField& field) {
    if (field.IsNumber()) return {field.AsFloat()};
    const std::vector<float> values = field.AsFloatList();
    if (values.size() != 2) field.Fail("expected a number or [min, max]");
    return {values[0], values[1]};
}

// Walks the enumeration from 0 up to and including CoinParticles, so it needs contiguous values
// with CoinParticles last; a type added after it would not be found. Names must match exactly.
std::optional<TransitionParticleTypes> ParseTransitionType(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(TransitionParticleTypes::CoinParticles); ++i)
        if (ToString(static_cast<TransitionParticleTypes>(i)) == name)
            return static_cast<TransitionParticleTypes>(i);
    return std::nullopt;
}

}  // namespace

TransitionParticleTypes ParseTransitionTypeField(const engine::JsonField& field) {
    const auto type = ParseTransitionType(field.AsString());
    if (!type) field.Fail("not a transition type");
    return *type;
}

MinigameTransitionParticleUI& MinigameTransitionParticleUI::Build(engine::Scene& scene,
                                                                  engine::Transform* parent,
                                                                  const engine::JsonField& entry) {
    const TransitionParticleTypes type = ParseTransitionTypeField(entry["type"]);
    engine::GameObject& root = scene.CreateGameObject(std::string(ToString(type)), parent);
    // Inactive before the particle system is added, so that it cannot play with half of its
    // settings.
    root.SetActive(false);
    engine::RectTransform& rect = engine::RectTransform::Of(root);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& particles = root.AddComponent<engine::ParticleSystem>();
    particles.SetLooping(false);
    particles.SetUseUnscaledTime(true);
    particles.SetDuration(entry["duration"].AsFloat());
    particles.SetStartLifetime(RangeOf(entry["startLifetime"]));
    particles.SetStartSpeed(RangeOf(entry["startSpeed"]));
    particles.SetStartSize(RangeOf(entry["startSize"]));
    particles.SetStartColor(entry.GetColor("color", engine::Color::White()));
    // With no continuous emission the particles come only from the burst at time 0: a "burst" of
    // 30 releases 30 at once.
    particles.SetEmissionRate(0.f);
    particles.SetBursts({{0.f, entry["burst"].AsInt()}});
    auto& transition = root.AddComponent<MinigameTransitionParticleUI>(type);
    transition.SetParticleSystem(&particles);
    return transition;
}

void MinigameTransitionParticleUI::SetParticleSystem(engine::ParticleSystem* particles) {
    _particleSystem = engine::Ref<engine::ParticleSystem>(particles);
}

// An upper bound that holds even for a particle born at the end of the cycle: duration 1 with
// lifetime [0.5, 2] gives 3. Taking the larger bound gives the same result for a reversed range.
// Without a particle system the answer is 0.
float MinigameTransitionParticleUI::MaxParticleLifeTime() const {
    const engine::ParticleSystem* particles = _particleSystem.get();
    if (!particles) return 0.f;
    const engine::ParticleSystem::Range lifetime = particles->StartLifetime();
    return particles->Duration() + std::max(lifetime.min, lifetime.max);
}

}  // namespace tidepool::ui
