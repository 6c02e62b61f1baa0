#pragma once

#include <string>
#include <string_view>

namespace tidepool::sdk {

// A credential (app token, API secret, network key). It can be handed to the SDK that needs it but has no way
// to be printed: logs and journals only ever see Redacted(), which names neither the value nor a piece of it.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : _value(std::move(value)) {}

    // The value of an environment variable, or empty when it is not set.
    static Secret FromEnvironment(std::string_view variable);

    bool Empty() const { return _value.empty(); }
    // Only for the call that hands the credential over.
    const std::string& Reveal() const { return _value; }
    // "<redacted #1a2b3c4d>": a short one-way fingerprint, so a reader can tell two secrets apart without
    // learning either; "<empty>" when nothing is set.
    std::string Redacted() const { return Redact(_value); }
    static std::string Redact(std::string_view value);

    friend bool operator==(const Secret& a, const Secret& b) { return a._value == b._value; }

private:
    std::string _value;
};

}  // namespace tidepool::sdk
