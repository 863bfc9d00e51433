#pragma once
#include <vector>

namespace com::ostrune::fennicrest {

class UiNode;

// Places the active ones of `nodes` side by side in the given order, `gap` apart, the group
// centred on their common horizontal anchor: a lone button sits in the middle, two share the
// width evenly. The nodes are siblings anchored at one x; vertical positions are left alone.
void CentreActiveSideBySide(const std::vector<UiNode*>& nodes, float gap);

}  // namespace com::ostrune::fennicrest
