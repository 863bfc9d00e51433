#include "save/LevelTraceInfo.h"

#include "save/JsonRecord.h"

namespace com::ostrune::fennicrest {

void to_json(nlohmann::ordered_json& j, const LevelTraceInfo& t) {
    JsonRecordTreeWriter out(j);
    LevelTraceInfo::Fields(t, out);
}

void from_json(const nlohmann::ordered_json& j, LevelTraceInfo& t) {
    // Matched by key; a member an older archive lacks keeps its default.
    JsonRecordRequireObject(j, "LevelTraceInfo");
    t = {};
    JsonRecordTreeReader in(j);
    LevelTraceInfo::Fields(t, in);
}

}  // namespace com::ostrune::fennicrest
