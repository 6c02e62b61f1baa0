#pragma once

namespace tidepool::fuzz {

// Builds the whole start-up scene offline (no data folder, every remote fetch failing at once), as the game
// does at launch, and runs its first frames; for the assets only the start-up scene reads. An AssetError is
// the game's refusal of its content, as in LoadAuthored.
void RunStartupScene();

}  // namespace tidepool::fuzz
