#pragma once
#include <stdexcept>
#include <string>

namespace com::ostrune::fennicrest {

// Raised by the save streams for malformed text, a value of the wrong kind or a read past the
// end. Loading code lets it propagate to whoever started the load.
class JsonStreamError : public std::runtime_error {
  public:
    explicit JsonStreamError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace com::ostrune::fennicrest
