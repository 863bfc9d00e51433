#pragma once
#include <string>
#include <string_view>

namespace com::ostrune::fennicrest {

// Code points of a UTF-8 text; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace com::ostrune::fennicrest
