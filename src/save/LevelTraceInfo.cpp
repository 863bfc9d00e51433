/*
 * Converts the statistics of a level attempt to and from an ordered JSON object; both directions
 * spell the same keys, so a key changed in one must change in the other.
 */
#include "save/LevelTraceInfo.h"

#include "save/JsonRecord.h"

namespace com::ostrune::fennicrest {

void to_json(nlohmann::ordered_json& j, const LevelTraceInfo& t) {
    j = nlohmann::ordered_json{
        {"taskId", t.taskId},           {"turn", t.turn},  {"levelTime", t.levelTime},
        {"endless", t.endless},         {"coin", t.coin},  {"tokenRemove", t.tokenRemove},
        {"tokenReroll", t.tokenReroll}, {"nMark", t.nMark}};
}

void from_json(const nlohmann::ordered_json& j, LevelTraceInfo& t) {
    // Matched by key; a member an older archive lacks keeps its default.
    JsonRecordRequireObject(j, "LevelTraceInfo");
    // Done before the reads, so that no value from an earlier load survives in a member the
    // archive lacks.
    t = {};
    JsonRecordRead(j, "taskId", t.taskId);
    JsonRecordRead(j, "turn", t.turn);
    JsonRecordRead(j, "levelTime", t.levelTime);
    JsonRecordRead(j, "endless", t.endless);
    JsonRecordRead(j, "coin", t.coin);
    JsonRecordRead(j, "tokenRemove", t.tokenRemove);
    JsonRecordRead(j, "tokenReroll", t.tokenReroll);
    JsonRecordRead(j, "nMark", t.nMark);
}

}  // namespace com::ostrune::fennicrest
