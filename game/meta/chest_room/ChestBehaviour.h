#pragma once

#include "engine/core/Event.h"
#include "game/meta/chest_room/BaseChestBehaviour.h"

namespace tidepool::meta::chest_room {

// A normal chest: a tap asks the room for a key (ChestClicked); the room opens it with one. It holds a random
// amount between the configured normal-chest bounds, both included.
class ChestBehaviour final : public BaseChestBehaviour {
public:
    inline static engine::Event<ChestBehaviour&> ChestClicked;

    bool IsRewarded() const override { return false; }
    void OnClicked() override;
    void ResetChest() override { _isOpened = false; }

    void Open();
    bool IsOpened() const { return _isOpened; }

private:
    bool _isOpened = false;
};

}  // namespace tidepool::meta::chest_room
