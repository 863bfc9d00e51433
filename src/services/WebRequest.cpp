// What every transport shares: the form encoding, the settings, the wait object.
#include "services/WebRequest.h"

#include "services/Settings.h"

namespace com::ostrune::fennicrest {

namespace {

// Plain ASCII ranges do not depend on the locale, and the bytes of multi-byte UTF-8 characters
// fall outside them, so those get encoded.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

bool WebRequestYield::KeepWaiting() {
    // Polling can deliver this very answer, so the flag is read again afterwards. It also runs the
    // callbacks of other requests that have ended.
    if (_keepWaiting) WebRequest::PollCompleted();
    return _keepWaiting;
}

std::string WebRequest::EncodeForm(const FormFields& fields) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string body;
    auto encode = [&body](const std::string& text) {
        // Unsigned, because a negative char would make c >> 4 an index outside Hex.
        for (unsigned char c : text) {
            if (IsUnreserved(c)) {
                body += static_cast<char>(c);
            } else {
                body += '%';
                // High half first: a space is 0x20, so 2 and 0 give "%20".
                body += Hex[c >> 4];
                body += Hex[c & 15];
            }
        }
    };
    for (const auto& [name, value] : fields) {
        // Empty only before the first field, since each field adds at least its '='.
        if (!body.empty()) body += '&';
        encode(name);
        body += '=';
        encode(value);
    }
    return body;
}

// Read afresh on each call, so changed settings apply from the next request.
WebRequestOptions WebRequest::DefaultOptions() {
    const auto& settings = Settings::Instance();
    WebRequestOptions options;
    options.timeLimitSeconds = settings.RequestTimeLimitSeconds();
    options.caFile = settings.GetString("requestCaFile");
    options.caPath = settings.GetString("requestCaPath");
    return options;
}

void WebRequest::PostForm(const std::string& url, FormFields fields, Callback onDone) {
    PostForm(url, std::move(fields), DefaultOptions(), std::move(onDone));
}

std::shared_ptr<WebRequestYield> WebRequest::Post(const std::string& url, FormFields fields,
                                                  const WebRequestOptions& options) {
    auto wait = std::make_shared<WebRequestYield>();
    // The callback holds its own reference, so the wait survives even if the caller drops it.
    PostForm(url, std::move(fields), options,
             [wait](const WebResponse& response) { wait->Finish(response); });
    return wait;
}

std::shared_ptr<WebRequestYield> WebRequest::Post(const std::string& url, FormFields fields) {
    return Post(url, std::move(fields), DefaultOptions());
}

}  // namespace com::ostrune::fennicrest
