#pragma once
#include <nlohmann/json.hpp>

namespace com::ostrune::fennicrest {

// Statistics of the current level attempt, kept in the archive.
struct LevelTraceInfo {
    int taskId = 0;
    int turn = 0;
    int levelTime = 0;
    int endless = 0;
    double coin = 0.0;
    int tokenRemove = 0;
    int tokenReroll = 0;
    int nMark = 0;

    // The fields in their stored order, for the archive's stream and the trees alike.
    template <class Self, class Io>
    static void Fields(Self& t, Io& io) {
        io.Property("taskId", t.taskId);
        io.Property("turn", t.turn);
        io.Property("levelTime", t.levelTime);
        io.Property("endless", t.endless);
        io.Property("coin", t.coin);
        io.Property("tokenRemove", t.tokenRemove);
        io.Property("tokenReroll", t.tokenReroll);
        io.Property("nMark", t.nMark);
    }
};

void to_json(nlohmann::ordered_json& j, const LevelTraceInfo& t);
void from_json(const nlohmann::ordered_json& j, LevelTraceInfo& t);

}  // namespace com::ostrune::fennicrest
