#pragma once
#include <cstddef>
#include <string_view>

namespace com::ostrune::fennicrest {

// Where one HTTP/1.1 request ends in the bytes a connection has sent so far, read before any
// worker sees it: a worker then never waits on a slow client, and every body limit holds
// whether the body comes with a length or in chunks.
struct Framing {
    enum class State { NeedMore, Complete, Refused };
    State state = State::NeedMore;
    size_t length = 0;             // Complete: bytes of the whole request
    int status = 0;                // Refused: 400, 413 or 431
    bool awaitsContinue = false;   // headers in, no body yet, the client waits for "100 Continue"
    const char* method = "OTHER";  // from a fixed list: a request line is never logged as sent
};

// The method word as a log line may show it: one of a fixed list, else "OTHER".
const char* LoggedMethod(std::string_view word);

class RequestFramer {
  public:
    RequestFramer(size_t maxHeaderBytes, size_t maxBodyBytes)
        : _maxHeaderBytes(maxHeaderBytes), _maxBodyBytes(maxBodyBytes) {}
    // `pending` starts at the request's first byte and only grows between calls.
    Framing Examine(std::string_view pending);
    // The next request on the same connection.
    void Reset() { *this = RequestFramer(_maxHeaderBytes, _maxBodyBytes); }

  private:
    Framing ReadHead(std::string_view head);
    Framing ReadChunks(std::string_view pending);
    Framing Refuse(int status) const;

    size_t _maxHeaderBytes;
    size_t _maxBodyBytes;
    size_t _scanned = 0;    // header end searched up to here
    size_t _bodyStart = 0;  // 0 until the headers are read
    bool _chunked = false;
    bool _expectsContinue = false;
    size_t _contentLength = 0;
    size_t _chunkAt = 0;    // next chunk-size line
    size_t _bodyBytes = 0;  // decoded chunk bytes so far
    const char* _method = "OTHER";
};

}  // namespace com::ostrune::fennicrest
