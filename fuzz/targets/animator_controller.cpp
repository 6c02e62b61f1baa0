// An animator controller (assets/animators/*.json).
#include "engine/animation/AnimatorController.h"
#include "fuzz/FuzzInput.h"

// The text is parsed and handed to FromJson in memory; an AssetError from either step still
// returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    return tidepool::fuzz::ParseAuthored(data, size, "animator.json",
                                         &tidepool::engine::AnimatorController::FromJson);
}
