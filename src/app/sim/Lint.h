#pragma once
#include <filesystem>
#include <ostream>

namespace com::ostrune::fennicrest {

// Checks the designer tables in `tablesDir` against what the game code relies on: class keys
// and their configs, what each class needs beyond its record (use and switch flags, positive
// periods, four-entry rarity lists, components on the marks it reaches, deck draws that can
// come out), deck and symbol references, task chains, offer weights, the fixed config keys and
// the string ids. Prints one line per finding, naming table, row and field, e.g.
//   symbol row 1003 field config.deck: deck 7 does not exist
// followed by a count line; prints "lint: ok" when there is none.
// Returns 0 when clean, 1 with findings, 2 when the tables do not load at all.
int RunLint(const std::filesystem::path& tablesDir, std::ostream& out);

}  // namespace com::ostrune::fennicrest
