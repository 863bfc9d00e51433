/*
 * Checks that the config table holds the fixed keys the game looks up and that their values are in
 * range. Presence is checked first for all keys; the value checks then pass over missing rows, so
 * a missing key is reported once.
 */
#include "app/sim/Linter.h"

#include <string>
#include <utility>

namespace com::ostrune::fennicrest::lint {

void Linter::LintConfig() {
    ReportRepeatedIds("config", _config.Table);
    const std::pair<int, const char*> keys[] = {
        {ConfigTable::KeyBoardHeight, "board rows"},
        {ConfigTable::KeyBoardWidth, "board columns"},
        {ConfigTable::KeyRevivalMoney, "money after a revival"},
        {ConfigTable::KeySkipVerifyName, "verification skip name"},
        {ConfigTable::KeySkipVerifyIdCard, "verification skip identity number"},
        {ConfigTable::KeySkipVerifyAccount, "preset guest account suffix"},
    };
    for (const auto& [key, use] : keys) {
        if (!_config.Find(key)) Report(Row("config", key), "id", std::string("missing: ") + use);
    }
    // Both sizes must be at least 1; Cells multiplies them to get the number of places on the
    // board.
    for (int key : {ConfigTable::KeyBoardHeight, ConfigTable::KeyBoardWidth}) {
        const auto* row = _config.Find(key);
        if (row && row->number <= 0) Report(Row("config", key), "number", "must be positive");
    }
    // Zero is accepted here; only a negative amount is a finding.
    if (const auto* row = _config.Find(ConfigTable::KeyRevivalMoney); row && row->number < 0) {
        Report(Row("config", row->id), "number", "a revival would restart below zero");
    }
    // An empty pair would let an empty verification form through unchecked.
    for (int key : {ConfigTable::KeySkipVerifyName, ConfigTable::KeySkipVerifyIdCard}) {
        const auto* row = _config.Find(key);
        if (row && row->str.empty()) {
            Report(Row("config", key), "str", "empty; an empty form would skip verification");
        }
    }
}

}  // namespace com::ostrune::fennicrest::lint
