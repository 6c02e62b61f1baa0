#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace tidepool::engine {
class MeshRenderer;
}

namespace tidepool::minigames::chicken_fight {

struct ChickenFightVariant;

// The painted parts of the arena and the fighters, sorted by the variant colour they take, so one template
// serves every variant: the builder files each renderer under its role, the manager paints the variant's
// colours on activation.
class ChickenFightArena final : public engine::Behaviour {
public:
    enum class Role { Sand, Ring, Rope, Post, Player, PlayerBand, Enemy, EnemyBand, Count };

    void Add(Role role, engine::MeshRenderer& renderer);
    void Paint(const ChickenFightVariant& variant);

    static engine::Color ColorOf(const ChickenFightVariant& variant, Role role);

private:
    std::array<std::vector<engine::Ref<engine::MeshRenderer>>, static_cast<size_t>(Role::Count)> _renderers;
};

}  // namespace tidepool::minigames::chicken_fight
