#pragma once
#include <cstdint>
#include <vector>

#include "core/Dealer.h"

namespace com::ostrune::fennicrest {

class JsonTextWriter;
class JsonTokenReader;

// The dealer's saved records straight to and from the text, in the one shape to_json gives
// them: a save at every step builds no tree, and a load of what this writer wrote reads none.
void WriteConfig(JsonTextWriter& js, const Dealer::Config& c);
void WriteRequest(JsonTextWriter& js, const DealRequest& q);
// A configuration's values bit for bit, list lengths included: equal snapshots mean the same
// text. The snapshot keeps its capacity from one save to the next.
void SnapshotConfig(const Dealer::Config& c, std::vector<uint64_t>& out);
bool ConfigMatches(const Dealer::Config& c, const std::vector<uint64_t>& snapshot);
// "cfg" and "req" as WriteConfig and WriteRequest give them; false (tokens consumed) for any
// other shape, or a value the trees' from_json would refuse.
bool ReadWrittenShape(JsonTokenReader& js, Dealer::Config& cfg, std::vector<DealRequest>& req);

}  // namespace com::ostrune::fennicrest
