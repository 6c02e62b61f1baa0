#pragma once

#include <string_view>

namespace tidepool::sdk {

// The pulse types of the haptics library.
enum class HapticTypes { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, None };

std::string_view ToString(HapticTypes type);

// The phone's vibration motor as the game drives it: one pulse of a type, and cancelling whatever the
// platform is still playing.
class Haptics {
public:
    virtual ~Haptics() = default;

    virtual void Initialize() = 0;
    // A None pulse plays nothing.
    virtual void Pulse(HapticTypes type) = 0;
    virtual void Cancel() = 0;

protected:
    Haptics() = default;
    Haptics(const Haptics&) = default;
    Haptics& operator=(const Haptics&) = default;
};

}  // namespace tidepool::sdk
