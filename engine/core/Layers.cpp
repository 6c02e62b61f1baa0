/*
 * Keeps a fixed table of 32 names and turns names into indices by linear search, then indices into
 * mask bits. Slots without a name hold an empty string.
 */
#include "engine/core/Layers.h"

#include <stdexcept>

namespace tidepool::engine {

Layers::Layers() {
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
}

void Layers::Define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) throw std::out_of_range("layer must be 0-31");
    _names[static_cast<size_t>(layer)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) const {
    // Without this check an empty name would match the first unnamed slot, which is 3 after
    // construction.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (_names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    static const std::string empty;
    return layer < 0 || layer >= kCount ? empty : _names[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    // Unknown names add no bit. Default and UI together give 1 | 32 = 33.
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return mask;
}

}  // namespace tidepool::engine
