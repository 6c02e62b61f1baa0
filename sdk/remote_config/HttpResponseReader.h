#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tidepool::sdk {

// Reads one HTTP/1.0 or HTTP/1.1 response from the bytes of a connection as they arrive. The body may be
// framed by Content-Length, by chunked transfer coding or by the end of the connection. Anything it cannot
// read safely fails cleanly instead of being guessed at: a head or body over the caps, a malformed status
// line, header or chunk, another transfer coding, both framings at once, conflicting lengths, or a
// connection that ends before the body does.
class HttpResponseReader {
public:
    enum class State { NeedMore, Done, Failed };

    static constexpr size_t kMaxHeadBytes = 16 * 1024;

    explicit HttpResponseReader(size_t maxBodyBytes) : _maxBody(maxBodyBytes) {}

    // Takes the next bytes of the connection; bytes after a complete response are ignored.
    State Feed(std::string_view bytes);
    // The peer closed the connection.
    State FinishAtEndOfStream();

    State Current() const { return _state; }
    int Status() const { return _status; }
    const std::string& Body() const { return _body; }
    const std::string& Error() const { return _error; }

private:
    enum class Framing { Length, Chunked, UntilClose, None };
    enum class ChunkPhase { Size, Data, DataEnd, Trailer };

    State Advance();
    State ParseHead();
    State ParseChunks();
    State Fail(std::string message);
    // Takes one CRLF-terminated line from the buffer (without the CRLF); false when none is complete yet.
    bool TakeLine(std::string_view& line, size_t maxLength, bool& tooLong);

    size_t _maxBody;
    State _state = State::NeedMore;
    bool _headDone = false;
    Framing _framing = Framing::None;
    ChunkPhase _chunkPhase = ChunkPhase::Size;
    size_t _remaining = 0;  // body bytes still due (Length) or bytes left of the current chunk
    size_t _cursor = 0;     // first unread byte of _buffer
    size_t _rawBytes = 0;   // everything fed so far
    int _status = 0;
    std::string _buffer;
    std::string _body;
    std::string _error;
};

}  // namespace tidepool::sdk
