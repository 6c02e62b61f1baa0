// The UI root (assets/ui/ui_root.json: canvas, transitions, feedback text), read by the start-up scene.
#include "fuzz/FuzzInput.h"
#include "fuzz/ShippedAsset.h"
#include "fuzz/StartupSceneRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const tidepool::fuzz::ShippedAsset asset("ui/ui_root.json");
    asset.Write(tidepool::fuzz::Text(data, size));
    tidepool::fuzz::RunStartupScene();
    return 0;
}
