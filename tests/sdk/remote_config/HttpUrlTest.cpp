/*
 * Checks which addresses the URL parser accepts and how it splits them into host, port and path. A
 * refused address gives an empty result and fills in the error string, which the tests match by
 * fragment. The accepted parts can be put back together as a full address or as a Host header
 * value.
 */
#include <gtest/gtest.h>

#include "sdk/remote_config/HttpUrl.h"

namespace tidepool::sdk {
namespace {

TEST(HttpUrl, AcceptsPlainHttpAddresses) {
    const struct {
        const char* text;
        const char* host;
        int port;
        // The query stays part of the path, since both go into the request line together; an
        // address without a path gets "/".
        const char* path;
    } cases[] = {
        {"http://config.example.com", "config.example.com", 80, "/"},
        {"http://127.0.0.1:8080/rc", "127.0.0.1", 8080, "/rc"},
        {"http://localhost:1/a/b?x=1&y=2", "localhost", 1, "/a/b?x=1&y=2"},
        {"http://h:65535/", "h", 65535, "/"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto url = HttpUrl::Parse(c.text, error);
        ASSERT_TRUE(url) << c.text << ": " << error;
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->path, c.path);
    }
    std::string error;
    EXPECT_EQ(HttpUrl::Parse("http://h:8080/x", error)->ToString(), "http://h:8080/x");
    // The default port 80 is left out of the Host header, so only the host name remains.
    EXPECT_EQ(HttpUrl::Parse("http://h/x", error)->HostHeader(), "h");
}

TEST(HttpUrl, RefusesEverythingElseWithAReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"https://config.example.com/", "no TLS"},
        {"ftp://h/", "must start with http://"},
        {"HTTP://h/", "must start with http://"},
        {"config.example.com", "must start with http://"},
        {"http://", "no host"},
        {"http://:80/", "no host"},
        {"http://user:pw@h/", "user info"},
        {"http://[::1]:80/", "IPv6"},
        {"http://h:0/", "port"},
        {"http://h:65536/", "port"},
        {"http://h:+80/", "port"},
        {"http://h:80x/", "port"},
        {"http://h:/", "port"},
        {"http://h_x/", "host may hold"},
        {"http://h?x=1", "host may hold"},
        {"http://-h/", "malformed"},
        {"http://a..b/", "malformed"},
        {"http://h/a b", "path"},
        {"http://h/a#frag", "path"},
        {"http://h/\x01", "path"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(HttpUrl::Parse(c.text, error)) << c.text;
        // Matching the reason shows that the intended rule refused the address and not another one
        // that happened to apply first.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
}  // namespace tidepool::sdk
