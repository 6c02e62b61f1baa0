/*
 * Feeds literal HTTP responses to the incremental reader and checks the state it ends in, its body
 * and its error text. ReadAll cuts a response into pieces, so the tables can show that the result
 * doesn't depend on where the network splits the bytes. A reader stays in NeedMore until it
 * reaches Done or Failed, and the end of the stream is a separate signal that completes a body
 * without declared framing but fails one that is cut short. Each case uses a new reader with its
 * own body cap.
 */
#include <gtest/gtest.h>

#include <string>

#include "sdk/remote_config/HttpResponseReader.h"

namespace tidepool::sdk {
namespace {

using State = HttpResponseReader::State;

// Feeds the response in pieces of `step` bytes, then the end of the stream if it is still incomplete.
State ReadAll(HttpResponseReader& reader, const std::string& response, size_t step, bool close = true) {
    // Feeding stops as soon as the state leaves NeedMore. substr shortens the last piece by
    // itself, so the response length need not be a multiple of step.
    for (size_t at = 0; at < response.size() && reader.Current() == State::NeedMore; at += step)
        reader.Feed(std::string_view(response).substr(at, step));
    if (close && reader.Current() == State::NeedMore) reader.FinishAtEndOfStream();
    return reader.Current();
}

TEST(HttpResponseReader, ReadsEachFramingInPiecesOfAnySize) {
    const struct {
        const char* name;
        std::string response;
        // False means the end of the stream is withheld, so the case passes only if the framing
        // alone tells the reader that the body is complete.
        bool needsClose;
    } cases[] = {
        {"content-length", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello world", false},
        {"header names in any case", "HTTP/1.1 200 OK\r\ncontent-length:   11  \r\n\r\nhello world", false},
        {"chunked with extension and trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5;ext=1\r\nhello\r\n6\r\n world\r\n0\r\nX-T: "
         "1\r\n\r\n",
         false},
        {"until close", "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\nhello world", true},
    };
    for (const auto& c : cases) {
        // Step 1 splits each CRLF and each number across calls, step 3 cuts at shifting places,
        // and 4096 delivers the whole response at once.
        for (const size_t step : {size_t{1}, size_t{3}, size_t{4096}}) {
            HttpResponseReader reader(1024);
            EXPECT_EQ(ReadAll(reader, c.response, step, c.needsClose), State::Done)
                << c.name << ": " << reader.Error();
            EXPECT_EQ(reader.Status(), 200) << c.name;
            EXPECT_EQ(reader.Body(), "hello world") << c.name << " step " << step;
        }
    }
    // A complete response needs no end of stream, and bytes after it are ignored.
    HttpResponseReader reader(1024);
    // A 204 response has no body, so it is complete at the blank line even without a length.
    EXPECT_EQ(reader.Feed("HTTP/1.1 204 No Content\r\n\r\ngarbage"), State::Done);
    EXPECT_EQ(reader.Body(), "");
}

// The cases are sized for the cap of 64 used below: a declared length of 65 fails before any body
// arrives, hex 40 fills the cap with 64 bytes so that one more byte breaks it, and an undeclared
// body of 100 bytes runs over it.
TEST(HttpResponseReader, RefusesWhatItCannotReadSafely) {
    const std::string big(100, 'x');
    const struct {
        const char* name;
        std::string response;
        // A fragment of the expected error text. It makes sure the case fails for its own reason
        // and not through some earlier check.
        const char* reason;
    } cases[] = {
        {"not http", "SSH-2.0-OpenSSH\r\n\r\n", "status line"},
        {"short status", "HTTP/1.1 20\r\n\r\n", "status line"},
        {"http/2", "HTTP/2 200 OK\r\n\r\n", "status line"},
        {"interim", "HTTP/1.1 100 Continue\r\n\r\n", "interim"},
        {"no colon", "HTTP/1.1 200 OK\r\nBroken header\r\n\r\n", "header line"},
        {"folded", "HTTP/1.1 200 OK\r\nA: b\r\n  c\r\n\r\n", "folded"},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\n", "Content-Length"},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", "Content-Length"},
        {"conflicting lengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nab",
         "conflicting"},
        {"both framings", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n",
         "both"},
        {"other coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", "unsupported"},
        {"length over cap", "HTTP/1.1 200 OK\r\nContent-Length: 65\r\n\r\n", "more than"},
        {"chunks over cap",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40\r\n" + std::string(64, 'x') + "\r\n1\r\n",
         "larger than"},
        {"until close over cap", "HTTP/1.0 200 OK\r\n\r\n" + big, "larger than"},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "chunk size"},
        {"huge chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\n",
         "chunk size"},
        {"chunk without crlf", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabXY", "CRLF"},
        {"cut body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", "closed before the body"},
        {"cut chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n",
         "closed before the body"},
        {"cut head", "HTTP/1.1 200 OK\r\nContent-", "closed before the response head"},
        {"head over cap", "HTTP/1.1 200 OK\r\nX: " + std::string(HttpResponseReader::kMaxHeadBytes, 'a'),
         "16 KiB"},
    };
    for (const auto& c : cases) {
        HttpResponseReader reader(64);
        // Close keeps its default of true, which the cut cases rely on: without the end of the
        // stream they would stay in NeedMore.
        EXPECT_EQ(ReadAll(reader, c.response, 7), State::Failed) << c.name;
        EXPECT_NE(reader.Error().find(c.reason), std::string::npos) << c.name << ": " << reader.Error();
        // A failed reader exposes no partial body, even where acceptable bytes came before the
        // error.
        EXPECT_TRUE(reader.Body().empty()) << c.name;
    }
}

TEST(HttpResponseReader, BoundsTheFramingOverheadOfTinyChunks) {
    std::string response = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Each chunk spends 6 raw bytes on 1 body byte, so the stream has about 120,000 raw bytes for
    // 20,000 bytes of body.
    for (int i = 0; i < 20000; ++i) response += "1\r\nx\r\n";
    HttpResponseReader reader(1u << 20);
    // Far under the body cap in body bytes, but the raw stream is bounded as well...
    HttpResponseReader small(4096);
    EXPECT_EQ(ReadAll(small, response, 512), State::Failed);
    EXPECT_NE(small.Error().find("larger than"), std::string::npos) << small.Error();
    // ...while a generous cap reads the same stream.
    response += "0\r\n\r\n";
    // The zero chunk was added just before this, because without it the end of the stream would
    // count as a cut body.
    EXPECT_EQ(ReadAll(reader, response, 512), State::Done) << reader.Error();
    EXPECT_EQ(reader.Body(), std::string(20000, 'x'));
}

}  // namespace
}  // namespace tidepool::sdk
