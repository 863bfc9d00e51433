/*
 * Locates the end of one HTTP request in a buffer that grows from call to call, without copying or
 * decoding the body. Examine first looks for the blank line, has ReadHead check the head once,
 * then measures the body either by its stated length or through ReadChunks. Progress is held in
 * members as offsets from the request's first byte, so earlier bytes must stay in place between
 * calls. Before a following request is examined, the finished one has to be dropped from the
 * buffer and Reset called, or the old offsets would be applied to new bytes.
 */
#include "app/verify/RequestFramer.h"

#include <array>
#include <cctype>
#include <string>

namespace com::ostrune::fennicrest {

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr size_t MaxChunkLine = 64;

// The only method words a log line may hold.
const char* KnownMethod(std::string_view word) {
    static constexpr std::array<const char*, 7> methods = {"GET",    "HEAD",    "POST", "PUT",
                                                           "DELETE", "OPTIONS", "PATCH"};
    for (const char* m : methods) {
        if (word == m) return m;
    }
    return nullptr;
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// A bare CR, LF or NUL inside a line would split it differently for the library behind.
bool HasStrayControl(std::string_view line) {
    for (unsigned char c : line) {
        if (c == '\r' || c == '\n' || c == '\0') return true;
    }
    return false;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ParseDecimal(std::string_view s, size_t& out) {
    // Twelve digits at most, so the sum below can't overflow a 64-bit size_t; signs, inner spaces
    // and lists such as "5, 5" fail on the digit test.
    if (s.empty() || s.size() > 12) return false;
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

bool ParseHex(std::string_view s, size_t& out) {
    // Eight hex digits fit in 32 bits. "1A" goes 1, then 1 * 16 + 10 = 26.
    if (s.empty() || s.size() > 8) return false;
    out = 0;
    for (char c : s) {
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : (std::isxdigit(static_cast<unsigned char>(c))
                                     ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                     : -1);
        if (digit < 0) return false;
        out = out * 16 + static_cast<size_t>(digit);
    }
    return true;
}

}  // namespace

const char* LoggedMethod(std::string_view word) {
    const char* known = KnownMethod(word);
    return known ? known : "OTHER";
}

// Carries "OTHER" until ReadHead has recognised the method, as when the headers outgrow their
// limit before they end.
Framing RequestFramer::Refuse(int status) const {
    Framing f;
    f.state = Framing::State::Refused;
    f.status = status;
    f.method = _method;
    return f;
}

Framing RequestFramer::Examine(std::string_view pending) {
    if (_bodyStart == 0) {
        // Steps back three bytes because the blank line may be split between reads: with 100 bytes
        // scanned and "\r\n\r" at their end, the search resumes at 97.
        const size_t from = _scanned >= 3 ? _scanned - 3 : 0;
        const size_t end = pending.find("\r\n\r\n", from);
        if (end == std::string_view::npos) {
            _scanned = pending.size();
            if (pending.size() > _maxHeaderBytes) return Refuse(431);
            return {};
        }
        if (end + 4 > _maxHeaderBytes) return Refuse(431);
        if (Framing head = ReadHead(pending.substr(0, end));
            head.state == Framing::State::Refused) {
            return head;
        }
        _bodyStart = end + 4;
        _chunkAt = _bodyStart;
    }
    if (_chunked) return ReadChunks(pending);
    Framing f;
    f.method = _method;
    // ReadHead has already capped _contentLength, so a huge stated length never reaches this sum.
    // With the body at 60 and a length of 10, the request is complete at 70 bytes, and 75 pending
    // bytes still report 70.
    if (pending.size() >= _bodyStart + _contentLength) {
        f.state = Framing::State::Complete;
        f.length = _bodyStart + _contentLength;
    } else {
        f.awaitsContinue = _expectsContinue && pending.size() == _bodyStart;
    }
    return f;
}

Framing RequestFramer::ReadHead(std::string_view head) {
    size_t lineEnd = head.find(LineEnd);
    const std::string_view requestLine = head.substr(0, lineEnd);
    // Method, target and version, one space apart.
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace =
        firstSpace == std::string_view::npos ? firstSpace : requestLine.find(' ', firstSpace + 1);
    // Exactly two spaces: a doubled space adds a third and is refused, as is a line with no
    // version.
    if (secondSpace == std::string_view::npos ||
        requestLine.find(' ', secondSpace + 1) != std::string_view::npos) {
        return Refuse(400);
    }
    const char* method = KnownMethod(requestLine.substr(0, firstSpace));
    if (!method) return Refuse(400);
    // Stored before the remaining checks so that their refusals name the method too.
    _method = method;
    const std::string_view target =
        requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(secondSpace + 1);
    if (target.empty() || (target[0] != '/' && target != "*") || HasStrayControl(target) ||
        (version != "HTTP/1.1" && version != "HTTP/1.0")) {
        return Refuse(400);
    }

    bool hasLength = false;
    while (lineEnd != std::string_view::npos) {
        const size_t start = lineEnd + LineEnd.size();
        lineEnd = head.find(LineEnd, start);
        // On the last line lineEnd is npos; the oversized count is then clamped to the end of
        // head, and the loop stops after this pass.
        const std::string_view line = head.substr(start, lineEnd - start);
        const size_t colon = line.find(':');
        // A line folded onto the one before, or one without a name, is refused.
        if (colon == std::string_view::npos || colon == 0 || HasStrayControl(line)) {
            return Refuse(400);
        }
        const std::string_view name = line.substr(0, colon);
        // Space and tab are not token characters, so this also catches "Host : x" and a folded
        // line that happens to contain a colon.
        for (unsigned char c : name) {
            if (!IsTokenChar(c)) return Refuse(400);
        }
        const std::string_view value = Trim(line.substr(colon + 1));
        if (SameWord(name, "Content-Length")) {
            size_t length = 0;
            // A repeated length is accepted only if it has the same value.
            if (!ParseDecimal(value, length) || (hasLength && length != _contentLength)) {
                return Refuse(400);
            }
            hasLength = true;
            _contentLength = length;
        } else if (SameWord(name, "Transfer-Encoding")) {
            // Chunked alone: anything else would frame the body differently behind us.
            if (!SameWord(value, "chunked") || _chunked) return Refuse(400);
            _chunked = true;
        } else if (SameWord(name, "Expect")) {
            _expectsContinue = SameWord(value, "100-continue");
        }
    }
    // Tests hasLength rather than the number, so "Content-Length: 0" beside chunked is refused as
    // well.
    if (hasLength && _chunked) return Refuse(400);
    if (_contentLength > _maxBodyBytes) return Refuse(413);
    Framing f;
    f.method = _method;
    return f;
}

// _chunkAt moves only past a chunk that has arrived whole, so a partial one is read again from its
// size line on the next call. With the body at 40, "5\r\nhello\r\n0\r\n\r\n" moves _chunkAt to 50
// and completes with length 55.
Framing RequestFramer::ReadChunks(std::string_view pending) {
    Framing f;
    f.method = _method;
    f.awaitsContinue = _expectsContinue && pending.size() == _bodyStart;
    while (true) {
        const size_t lineEnd = pending.find(LineEnd, _chunkAt);
        if (lineEnd == std::string_view::npos) {
            if (pending.size() - _chunkAt > MaxChunkLine) return Refuse(400);
            return f;
        }
        std::string_view sizeText = pending.substr(_chunkAt, lineEnd - _chunkAt);
        // Drops a chunk extension: "1A;name=v" leaves "1A".
        sizeText = Trim(sizeText.substr(0, sizeText.find(';')));
        size_t size = 0;
        if (lineEnd - _chunkAt > MaxChunkLine || !ParseHex(sizeText, size)) return Refuse(400);
        // Counted before the bytes come: a body over the limit is refused however it is cut.
        if (size > _maxBodyBytes - _bodyBytes) return Refuse(413);
        const size_t dataStart = lineEnd + LineEnd.size();
        if (size == 0) {
            // No trailer fields: the last chunk is followed by the empty line alone.
            if (pending.size() < dataStart + LineEnd.size()) return f;
            if (pending.substr(dataStart, LineEnd.size()) != LineEnd) return Refuse(400);
            f.state = Framing::State::Complete;
            f.length = dataStart + LineEnd.size();
            f.awaitsContinue = false;
            return f;
        }
        const size_t dataEnd = dataStart + size;
        if (pending.size() < dataEnd + LineEnd.size()) return f;
        if (pending.substr(dataEnd, LineEnd.size()) != LineEnd) return Refuse(400);
        _bodyBytes += size;
        _chunkAt = dataEnd + LineEnd.size();
        f.awaitsContinue = false;
    }
}

}  // namespace com::ostrune::fennicrest
