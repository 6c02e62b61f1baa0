/*
 * Keeps the arena's and fighters' renderers in one list per colour role and recolours them from a
 * variant. Add fills the lists, and Paint can then run any number of times, since it only
 * overwrites colours. A renderer added after a Paint keeps its own colour until the next one.
 */
#include "game/minigames/chicken_fight/ChickenFightArena.h"

#include "engine/render/MeshRenderer.h"
#include "game/minigames/chicken_fight/ChickenFightLayout.h"

namespace tidepool::minigames::chicken_fight {

void ChickenFightArena::Add(Role role, engine::MeshRenderer& renderer) {
    _renderers[static_cast<size_t>(role)].emplace_back(&renderer);
}

engine::Color ChickenFightArena::ColorOf(const ChickenFightVariant& variant, Role role) {
    switch (role) {
        case Role::Sand:
            return variant.sand;
        case Role::Ring:
            return variant.ring;
        case Role::Rope:
            return variant.rope;
        case Role::Post:
            return variant.post;
        case Role::Player:
            return variant.player;
        case Role::PlayerBand:
            return variant.playerBand;
        case Role::Enemy:
            return variant.enemy;
        case Role::EnemyBand:
            return variant.enemyBand;
        // Count only sizes the array, so it has no colour and falls through to white.
        case Role::Count:
            break;
    }
    return engine::Color::White();
}

void ChickenFightArena::Paint(const ChickenFightVariant& variant) {
    // The list index is the role's enum value, so a new role must go before Count and needs a case
    // in ColorOf, or it is painted white.
    for (size_t role = 0; role < _renderers.size(); ++role) {
        const engine::Color color = ColorOf(variant, static_cast<Role>(role));
        for (const engine::Ref<engine::MeshRenderer>& renderer : _renderers[role])
            if (engine::MeshRenderer* r = renderer.get()) r->SetColor(color);
    }
}

}  // namespace tidepool::minigames::chicken_fight
