/*
 * Stands in for a network by answering each fetch from a local file or with a simulated failure.
 * Fetch decides the outcome at once, then hands it to the dispatcher with the configured delay,
 * and the completion runs from there if the transport still exists.
 */
#include "sdk/remote_config/JsonFileTransport.h"

#include <fstream>

#include "engine/core/MainThreadDispatcher.h"
#include "sdk/remote_config/RemoteConfiguration.h"

namespace tidepool::sdk {

JsonFileTransport::JsonFileTransport(engine::MainThreadDispatcher& dispatcher, std::filesystem::path file,
                                     Simulation simulation)
    : _dispatcher(dispatcher), _file(std::move(file)), _simulation(simulation) {}

void JsonFileTransport::Fetch(std::string /*requestBody*/, Completion completion) {
    // Counted before the comparison: with failingFetches at 2, the first and second fetch fail and
    // the third reads the file.
    ++_fetchCount;
    TransportAnswer answer;
    if (_simulation.failEveryFetch || _fetchCount <= _simulation.failingFetches)
        answer.error = "simulated network failure";
    else
        answer = ReadAnswer();
    std::weak_ptr<int> alive = _alive;
    // The answer was read before the delay began, so an edit made to the file while it is pending
    // shows up only in the next fetch.
    _dispatcher.PostAfter(_simulation.delaySeconds,
                          [alive, completion = std::move(completion), answer = std::move(answer)]() mutable {
                              if (alive.lock()) completion(std::move(answer));
                          });
}

TransportAnswer JsonFileTransport::ReadAnswer() {
    TransportAnswer answer;
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        answer.error = "cannot open " + _file.string();
        return answer;
    }
    // Read one byte past the cap so a file that grows while it is read is still refused.
    const size_t cap = RemoteConfiguration::kMaxAnswerBytes;
    // read() writes into existing storage, so the string is sized first and trimmed afterwards to
    // the bytes that arrived.
    answer.body.resize(cap + 1);
    in.read(answer.body.data(), static_cast<std::streamsize>(answer.body.size()));
    // A file shorter than the buffer sets the end and fail flags, which is the normal case; only
    // bad() marks a real read error.
    if (in.bad()) {
        answer.body.clear();
        answer.error = "cannot read " + _file.string();
        return answer;
    }
    answer.body.resize(static_cast<size_t>(in.gcount()));
    // A file of exactly cap bytes passes; the one extra byte reveals a larger one. The partial
    // text is cleared so that none of it travels with the error.
    if (answer.body.size() > cap) {
        answer.body.clear();
        answer.error = _file.string() + " is larger than the " + std::to_string(cap) + " bytes accepted";
        return answer;
    }
    answer.ok = true;
    return answer;
}

std::string JsonFileTransport::Describe() const {
    return "file " + _file.string();
}

}  // namespace tidepool::sdk
