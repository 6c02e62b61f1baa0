/*
 * Turns an address typed as text into a host, port and path, and builds the Host header and
 * display text back from them. Parse strips the scheme, splits the rest at the first slash and the
 * host from the port at the first colon, then checks each piece before storing it. The first
 * broken rule ends the parse through Fail with its own message, so a caller gets either a complete
 * HttpUrl or a reason.
 */
#include "sdk/remote_config/HttpUrl.h"

#include <charconv>

namespace tidepool::sdk {
namespace {

constexpr size_t kMaxHostLength = 253;
constexpr size_t kMaxPathLength = 2048;

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Bytes of 0x80 and up fail whether char is signed or not: they are either negative or above 0x7f.
// Control characters and spaces are refused because they would break the request line the path is
// written into.
bool IsPathChar(char c) {
    return c > 0x20 && c < 0x7f && c != '#';
}

std::optional<HttpUrl> Fail(std::string& error, std::string message) {
    error = std::move(message);
    return std::nullopt;
}

}  // namespace

std::string HttpUrl::HostHeader() const {
    return port == 80 ? host : host + ":" + std::to_string(port);
}

std::string HttpUrl::ToString() const {
    return "http://" + HostHeader() + path;
}

std::optional<HttpUrl> HttpUrl::Parse(std::string_view text, std::string& error) {
    constexpr std::string_view kScheme = "http://";
    // Checked ahead of the general scheme test only to give a more exact message. Both tests are
    // case-sensitive.
    if (text.starts_with("https://")) return Fail(error, "https is not supported (plain http only, no TLS)");
    if (!text.starts_with(kScheme)) return Fail(error, "the address must start with http://");
    text.remove_prefix(kScheme.size());

    // "host:8080/v1?a=1" splits into "host:8080" and "/v1?a=1". Without a slash everything is
    // authority and the path becomes "/", so in "host?a=1" the '?' falls into the host and is
    // refused.
    const size_t authorityEnd = text.find('/');
    const std::string_view authority = text.substr(0, authorityEnd);
    const std::string_view path = authorityEnd == std::string_view::npos ? "/" : text.substr(authorityEnd);

    if (authority.find('@') != std::string_view::npos)
        return Fail(error, "user info in the address is not allowed");
    if (authority.starts_with('[')) return Fail(error, "IPv6 address literals are not supported");

    HttpUrl url;
    // Splits at the first colon. In "host:80:90" the port text is "80:90", which the full-length
    // check below refuses.
    const size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty()) return Fail(error, "the address has no host");
    if (host.size() > kMaxHostLength) return Fail(error, "the host name is too long");
    for (const char c : host)
        if (!IsHostChar(c)) return Fail(error, "the host may hold only letters, digits, '.' and '-'");
    // front() is valid here because an empty host has already been refused.
    if (host.front() == '-' || host.front() == '.' || host.find("..") != std::string_view::npos)
        return Fail(error, "the host name is malformed");
    url.host = std::string(host);

    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        int value = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first non-digit, so the end must be compared to catch "80a". The
        // range test refuses "0" and "70000", and the length test refuses "000080". The empty test
        // precedes front(), which needs at least one character.
        if (port.empty() || port.size() > 5 || ec != std::errc() || end != port.data() + port.size() ||
            value < 1 || value > 65535 || port.front() == '+' || port.front() == '-')
            return Fail(error, "the port must be a number from 1 to 65535");
        url.port = value;
    }

    if (path.size() > kMaxPathLength) return Fail(error, "the path is too long");
    for (const char c : path)
        if (!IsPathChar(c))
            return Fail(error, "the path may hold only printable characters, no spaces or '#'");
    url.path = std::string(path);
    return url;
}

}  // namespace tidepool::sdk
