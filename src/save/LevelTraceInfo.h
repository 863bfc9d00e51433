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
};

void to_json(nlohmann::ordered_json& j, const LevelTraceInfo& t);
void from_json(const nlohmann::ordered_json& j, LevelTraceInfo& t);

}  // namespace com::ostrune::fennicrest
