#include "save/ArchiveRecords.h"

namespace com::ostrune::fennicrest {

namespace {
void Int(JsonTextWriter& js, const char* name, int v) {
    js.WritePropertyName(name);
    js.WriteInteger(v);
}
}  // namespace

void WriteBook(JsonTextWriter& js, const std::vector<ArchiveManager::BookedSymbol>& book) {
    js.WriteStartArray();
    for (const auto& b : book) {
        js.WriteStartObject();
        Int(js, "id", b.id);
        js.WritePropertyName("visit");
        js.WriteBool(b.visit);
        js.WriteEndObject();
    }
    js.WriteEndArray();
}

void WriteLevelTrace(JsonTextWriter& js, const LevelTraceInfo& t) {
    js.WriteStartObject();
    Int(js, "taskId", t.taskId);
    Int(js, "turn", t.turn);
    Int(js, "levelTime", t.levelTime);
    Int(js, "endless", t.endless);
    js.WritePropertyName("coin");
    js.WriteDouble(t.coin);
    Int(js, "tokenRemove", t.tokenRemove);
    Int(js, "tokenReroll", t.tokenReroll);
    Int(js, "nMark", t.nMark);
    js.WriteEndObject();
}

}  // namespace com::ostrune::fennicrest
