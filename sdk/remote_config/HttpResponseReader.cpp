/*
 * Parses one HTTP/1.x response piece by piece as bytes arrive. Feed appends to _buffer and Advance
 * reads the head once it is complete, which fixes the framing, then moves body bytes into _body,
 * possibly within the same call. _cursor marks how much of _buffer is used, and _remaining and
 * _chunkPhase let a body resume at whatever point the last piece ended. The caller reports a
 * closed connection through FinishAtEndOfStream, the sole way a body without a declared length can
 * complete. Done and Failed are final.
 */
#include "sdk/remote_config/HttpResponseReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace tidepool::sdk {
namespace {

constexpr size_t kMaxChunkLine = 1024;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The casts matter: tolower is undefined for a negative char other than EOF.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A space is not a token character, so "Content-Length : 5" fails as a malformed name.
bool IsTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::optional<size_t> ParseDecimal(std::string_view text) {
    size_t value = 0;
    // Eighteen digits fit a 64-bit size_t, and from_chars reports overflow where size_t is
    // narrower. It takes no sign for an unsigned type, so "+5" and "-5" fail, as does "5 6"
    // because parsing stops early.
    if (text.empty() || text.size() > 18) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

HttpResponseReader::State HttpResponseReader::Fail(std::string message) {
    _error = std::move(message);
    // Drops a partly received body so it cannot be taken for a complete one.
    _body.clear();
    return _state = State::Failed;
}

HttpResponseReader::State HttpResponseReader::Feed(std::string_view bytes) {
    // Bytes after the end or after a failure are ignored.
    if (_state != State::NeedMore) return _state;
    // Framing overhead (a body sent in tiny chunks) is bounded too, not only the body itself.
    _rawBytes += bytes.size();
    if (_rawBytes > 2 * _maxBody + 2 * kMaxHeadBytes)
        return Fail("the response is larger than " + std::to_string(2 * _maxBody + 2 * kMaxHeadBytes) +
                    " bytes");
    _buffer.append(bytes);
    return Advance();
}

HttpResponseReader::State HttpResponseReader::FinishAtEndOfStream() {
    if (_state != State::NeedMore) return _state;
    // A declared length of 100 with 60 bytes received, or chunks without their closing zero chunk,
    // is a failure instead of a short body.
    if (_headDone && _framing == Framing::UntilClose) return _state = State::Done;
    return Fail(_headDone ? "the connection closed before the body was complete"
                          : "the connection closed before the response head was complete");
}

// Takes one CRLF-ended line from _cursor and leaves the cursor alone when it returns false, so the
// call can be repeated with more data. An unfinished line also sets tooLong: 1500 bytes without
// CRLF against a limit of 1024 fail now instead of waiting. The line is a view into _buffer and is
// valid only until the buffer changes.
bool HttpResponseReader::TakeLine(std::string_view& line, size_t maxLength, bool& tooLong) {
    const std::string_view rest = std::string_view(_buffer).substr(_cursor);
    const size_t end = rest.find("\r\n");
    tooLong = (end == std::string_view::npos ? rest.size() : end) > maxLength;
    if (end == std::string_view::npos || tooLong) return false;
    line = rest.substr(0, end);
    _cursor += end + 2;
    return true;
}

HttpResponseReader::State HttpResponseReader::Advance() {
    if (!_headDone) {
        // Stops on a failure or an incomplete head; otherwise the bytes behind the head are body
        // and are handled below.
        if (ParseHead() != State::NeedMore || !_headDone) return _state;
    }
    switch (_framing) {
        case Framing::None:
            return _state = State::Done;
        case Framing::Length: {
            // Takes no more than the declared length; surplus bytes never reach _body.
            const size_t take = std::min(_remaining, _buffer.size() - _cursor);
            _body.append(_buffer, _cursor, take);
            _cursor += take;
            _remaining -= take;
            if (_remaining == 0) _state = State::Done;
            break;
        }
        case Framing::UntilClose:
            // Checked before appending, so _body stays within the limit. The state remains
            // NeedMore, since more may follow until the connection closes.
            if (_body.size() + (_buffer.size() - _cursor) > _maxBody)
                return Fail("the body is larger than the " + std::to_string(_maxBody) + " bytes accepted");
            _body.append(_buffer, _cursor);
            _cursor = _buffer.size();
            break;
        case Framing::Chunked:
            ParseChunks();
            break;
    }
    // Drop what has been consumed so a long body does not keep its raw copy.
    _buffer.erase(0, _cursor);
    // Must go with the erase: the unread bytes now start at 0.
    _cursor = 0;
    return _state;
}

HttpResponseReader::State HttpResponseReader::ParseHead() {
    const size_t headEnd = _buffer.find("\r\n\r\n");
    // Nothing is consumed until the whole head is present, so each attempt starts again from the
    // first byte.
    if (headEnd == std::string::npos) {
        if (_buffer.size() > kMaxHeadBytes) return Fail("the response head is larger than 16 KiB");
        return State::NeedMore;
    }
    // Needed besides the check above, because one large piece can bring an oversized head together
    // with its end.
    if (headEnd + 4 > kMaxHeadBytes) return Fail("the response head is larger than 16 KiB");

    bool tooLong = false;
    std::string_view statusLine;
    // The result needs no check here or in the loop below: the blank line has been found and the
    // whole head is within the limit, so each line is complete.
    TakeLine(statusLine, kMaxHeadBytes, tooLong);
    // "HTTP/1.1 200 OK": version, one space, three digits, then nothing or a space and a reason.
    if (statusLine.size() < 12 ||
        !(statusLine.starts_with("HTTP/1.1 ") || statusLine.starts_with("HTTP/1.0 ")) ||
        !std::isdigit(static_cast<unsigned char>(statusLine[9])) ||
        !std::isdigit(static_cast<unsigned char>(statusLine[10])) ||
        !std::isdigit(static_cast<unsigned char>(statusLine[11])) ||
        (statusLine.size() > 12 && statusLine[12] != ' '))
        return Fail("malformed status line");
    _status = (statusLine[9] - '0') * 100 + (statusLine[10] - '0') * 10 + (statusLine[11] - '0');
    // An interim response such as 100 is refused, not skipped to reach the final one.
    if (_status < 200) return Fail("unexpected interim response " + std::to_string(_status));

    std::optional<size_t> contentLength;
    bool chunked = false;
    for (;;) {
        std::string_view line;
        TakeLine(line, kMaxHeadBytes, tooLong);
        if (line.empty()) break;
        if (line.front() == ' ' || line.front() == '\t') return Fail("folded header lines are not accepted");
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return Fail("malformed header line");
        const std::string_view name = line.substr(0, colon);
        if (!std::all_of(name.begin(), name.end(), IsTokenChar)) return Fail("malformed header name");
        const std::string_view value = Trim(line.substr(colon + 1));
        if (EqualsIgnoreCase(name, "Content-Length")) {
            const std::optional<size_t> length = ParseDecimal(value);
            if (!length) return Fail("malformed Content-Length");
            // Equal repeats are accepted; 10 followed by 12 is not, as the body's end would be
            // ambiguous.
            if (contentLength && *contentLength != *length) return Fail("conflicting Content-Length headers");
            contentLength = length;
        } else if (EqualsIgnoreCase(name, "Transfer-Encoding")) {
            // The whole value must be "chunked" in any case, so a list such as "gzip, chunked" is
            // refused.
            if (!EqualsIgnoreCase(value, "chunked"))
                return Fail("unsupported Transfer-Encoding \"" + std::string(value) + "\"");
            if (chunked) return Fail("repeated Transfer-Encoding header");
            chunked = true;
        }
    }
    // Two framings could put the end of the body in different places, so neither is preferred.
    if (chunked && contentLength) return Fail("both Content-Length and chunked framing");
    _headDone = true;

    // These statuses have no body whatever the headers say: a 304 with Content-Length 500 is done
    // at once.
    if (_status == 204 || _status == 304) {
        _framing = Framing::None;
    } else if (chunked) {
        _framing = Framing::Chunked;
    } else if (contentLength) {
        // Refused from the header alone, before any body is collected.
        if (*contentLength > _maxBody)
            return Fail("the body is " + std::to_string(*contentLength) + " bytes, more than the " +
                        std::to_string(_maxBody) + " accepted");
        _framing = Framing::Length;
        _remaining = *contentLength;
        if (_remaining == 0) _framing = Framing::None;
    } else {
        _framing = Framing::UntilClose;
    }
    return State::NeedMore;
}

// Cycles through size line, data and the CRLF after it until a zero size leads to the trailer.
// Running out of bytes returns NeedMore with the phase kept, so the next Feed continues there.
HttpResponseReader::State HttpResponseReader::ParseChunks() {
    bool tooLong = false;
    for (;;) {
        switch (_chunkPhase) {
            case ChunkPhase::Size: {
                std::string_view line;
                if (!TakeLine(line, kMaxChunkLine, tooLong))
                    return tooLong ? Fail("malformed chunk size line") : State::NeedMore;
                // Anything from a semicolon on is dropped, so "1a;x=y" is read as hexadecimal 1a,
                // which is 26. A "0x" prefix fails, because parsing stops at the x.
                const std::string_view digits = Trim(line.substr(0, line.find(';')));
                size_t size = 0;
                const auto [end, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
                if (digits.empty() || digits.size() > 8 || ec != std::errc() ||
                    end != digits.data() + digits.size())
                    return Fail("malformed chunk size line");
                // Subtracting cannot wrap, as each accepted chunk kept _body within the limit.
                // With a limit of 1000 and 900 bytes held, size 64 (100) fits and 65 (101) fails.
                if (size > _maxBody - _body.size())
                    return Fail("the body is larger than the " + std::to_string(_maxBody) +
                                " bytes accepted");
                _remaining = size;
                _chunkPhase = size == 0 ? ChunkPhase::Trailer : ChunkPhase::Data;
                break;
            }
            case ChunkPhase::Data: {
                const size_t take = std::min(_remaining, _buffer.size() - _cursor);
                _body.append(_buffer, _cursor, take);
                _cursor += take;
                _remaining -= take;
                // A chunk may span several pieces: 3 bytes of a 5-byte chunk leave 2 for the next
                // Feed.
                if (_remaining > 0) return State::NeedMore;
                _chunkPhase = ChunkPhase::DataEnd;
                break;
            }
            case ChunkPhase::DataEnd: {
                // The CR and LF can arrive in separate pieces, so wait for both before comparing.
                if (_buffer.size() - _cursor < 2) return State::NeedMore;
                if (_buffer.compare(_cursor, 2, "\r\n") != 0)
                    return Fail("chunk data is not followed by CRLF");
                _cursor += 2;
                _chunkPhase = ChunkPhase::Size;
                break;
            }
            case ChunkPhase::Trailer: {
                std::string_view line;
                if (!TakeLine(line, kMaxHeadBytes, tooLong))
                    return tooLong ? Fail("the chunked trailer is too long") : State::NeedMore;
                // Trailer lines are read and discarded until the blank one, so a plain ending is
                // "0", CRLF, CRLF.
                if (line.empty()) return _state = State::Done;
                break;
            }
        }
    }
}

}  // namespace tidepool::sdk
