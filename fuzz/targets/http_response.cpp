// An HTTP response from the remote-configuration endpoint: any bytes a peer sends, arriving in pieces.
// The first input byte sets the piece size, so the reader's resumption at every boundary is tried too.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "sdk/remote_config/HttpResponseReader.h"

using tidepool::sdk::HttpResponseReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = 1 + data[0] % 64;
    std::string_view bytes = tidepool::fuzz::Text(data + 1, size - 1);
    // A small body cap, so the fuzzer reaches the caps as well as the framings.
    constexpr size_t kMaxBody = 4096;
    HttpResponseReader reader(kMaxBody);
    while (!bytes.empty() && reader.Current() == HttpResponseReader::State::NeedMore) {
        reader.Feed(bytes.substr(0, piece));
        bytes.remove_prefix(std::min(piece, bytes.size()));
    }
    const HttpResponseReader::State end = reader.FinishAtEndOfStream();
    if (end == HttpResponseReader::State::NeedMore) std::abort();  // a closed connection always ends the read
    if (end == HttpResponseReader::State::Done && reader.Body().size() > kMaxBody) std::abort();
    if (end == HttpResponseReader::State::Failed && reader.Error().empty()) std::abort();
    return 0;
}
