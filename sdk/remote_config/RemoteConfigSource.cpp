/*
 * Turns environment variables into a RemoteConfigSource, and that into the transport its location
 * calls for. FromEnvironment starts from the struct's defaults and overwrites a numeric field only
 * with a value that parses and lies in range, so MakeTransport passes the fields on without
 * checking them again. An address that HttpUrl refuses still yields a transport, so the caller
 * meets the failure in its usual completion instead of as a null pointer.
 */
#include "sdk/remote_config/RemoteConfigSource.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/log/Log.h"
#include "sdk/remote_config/HttpTransport.h"
#include "sdk/remote_config/JsonFileTransport.h"

namespace tidepool::sdk {
namespace {

// Every fetch fails with the reason the address was refused: a typo in a setting behaves like no network.
class RefusedTransport final : public RemoteConfigTransport {
public:
    RefusedTransport(engine::MainThreadDispatcher& dispatcher, std::string reason)
        : _dispatcher(dispatcher), _reason(std::move(reason)) {}

    void Fetch(std::string, Completion completion) override {
        // The posted lambda holds a weak token instead of this: once the transport is destroyed,
        // lock() fails and the completion is dropped. The reason is copied because the member may
        // be gone by then.
        std::weak_ptr<int> alive = _alive;
        _dispatcher.Post([alive, completion = std::move(completion), reason = _reason] {
            if (alive.lock()) completion(TransportAnswer{false, {}, reason});
        });
    }
    std::string Describe() const override { return "nowhere (" + _reason + ")"; }

private:
    engine::MainThreadDispatcher& _dispatcher;
    std::string _reason;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

// An unset variable and an empty one both come back as nullopt. The view points into the
// environment's own storage, so it must be used before the environment changes.
std::optional<std::string_view> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string_view(value);
}

template <class T>
void ReadNumber(const char* name, T& out, T low, T high) {
    const auto text = Variable(name);
    if (!text) return;
    T value{};
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The number must fill the whole text: "2.5s" stops at the s and is refused. The range test is
    // negated as a whole so that NaN, which fails both comparisons, is refused too.
    if (ec != std::errc() || end != text->data() + text->size() || !(value >= low && value <= high)) {
        engine::Log::Warning("RemoteConfig - ignoring " + std::string(name) + "=\"" + std::string(*text) +
                             "\"");
        return;
    }
    out = value;
}

}  // namespace

RemoteConfigSource RemoteConfigSource::FromEnvironment() {
    RemoteConfigSource source;
    source.location = std::string(Variable("TIDEPOOL_REMOTE_CONFIG").value_or(""));
    if (source.location.empty())
        source.location = engine::Assets::Path("remote_config/example.json").string();
    ReadNumber("TIDEPOOL_REMOTE_CONFIG_DELAY", source.delaySeconds, 0.0, 3600.0);
    ReadNumber("TIDEPOOL_REMOTE_CONFIG_TIMEOUT", source.timeoutSeconds, 0.1, 600.0);
    // Tested before ReadNumber, which would refuse the word as a non-number.
    if (Variable("TIDEPOOL_REMOTE_CONFIG_FAILURES") == std::optional<std::string_view>("all"))
        source.failEveryFetch = true;
    else
        ReadNumber("TIDEPOOL_REMOTE_CONFIG_FAILURES", source.failingFetches, 0, 1'000'000);
    return source;
}

std::unique_ptr<RemoteConfigTransport> RemoteConfigSource::MakeTransport(
    engine::MainThreadDispatcher& dispatcher) const {
    // The prefix match is case-sensitive. Delay and failure settings reach only the file
    // transport, the timeout only the HTTP one.
    if (location.starts_with("http://") || location.starts_with("https://")) {
        std::string error;
        std::optional<HttpUrl> url = HttpUrl::Parse(location, error);
        if (!url) {
            engine::Log::Error("RemoteConfig - cannot use \"" + location + "\": " + error);
            return std::make_unique<RefusedTransport>(dispatcher, error);
        }
        return std::make_unique<HttpTransport>(dispatcher, std::move(*url),
                                               HttpTransport::Options{.timeoutSeconds = timeoutSeconds});
    }
    return std::make_unique<JsonFileTransport>(
        dispatcher, location,
        JsonFileTransport::Simulation{.delaySeconds = delaySeconds,
                                      .failingFetches = failingFetches,
                                      .failEveryFetch = failEveryFetch});
}

}  // namespace tidepool::sdk
