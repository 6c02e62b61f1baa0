#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tidepool::sdk {

// A plain-HTTP endpoint: "http://host[:port][/path[?query]]". Parsed strictly, because the text comes from a
// setting a person typed: no TLS (https is refused, not downgraded), no user info, no fragment, no IPv6
// literal, a host of letters, digits, dots and hyphens, a port from 1 to 65535, a path of printable ASCII
// without spaces.
struct HttpUrl {
    std::string host;
    int port = 80;
    std::string path = "/";  // with the query, as sent on the request line

    std::string ToString() const;
    // The Host header value: the host, with the port when it is not 80.
    std::string HostHeader() const;

    // On failure returns nothing and says why in `error`.
    static std::optional<HttpUrl> Parse(std::string_view text, std::string& error);
};

}  // namespace tidepool::sdk
