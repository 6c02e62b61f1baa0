#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tidepool::sdk {

// Standard Base64 (RFC 4648, with padding), the text form native plug-ins take binary data in.
std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
// None when the text is not well-formed Base64.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace tidepool::sdk
