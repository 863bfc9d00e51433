#pragma once
#include <string>

namespace com::ostrune::fennicrest {

// A rich-text document of the assets ("Docs/policy" reads assets/Docs/policy.txt); line breaks
// of the file are dropped (the markup has <br>). Empty, with an error logged, when unreadable.
std::string ReadTextDocument(const std::string& name);

}  // namespace com::ostrune::fennicrest
