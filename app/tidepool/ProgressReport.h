#pragma once

#include <filesystem>
#include <iosfwd>

namespace tidepool::app {

// `tidepool --show-progress`: what a run on this data folder would start from, as one JSON line
// ({"store":"ok","level_index":3,"money":120,"keys":1}), for scripts that check the saved game after a run
// was cut short. The store is opened exactly as the game opens it, so a write-ahead log left by a killed
// run is taken in; nothing is written. A folder without a store reads as a fresh install
// ("store":"absent"). A store that is damaged, locked by a running game or logs any problem while opening is
// reported on err with status 1 (the game's own recovery has then moved a damaged file aside, as the next
// start would).
int ShowProgress(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

}  // namespace tidepool::app
