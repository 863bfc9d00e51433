#include "app/sim/ScenarioFile.h"

#include <limits>
#include <stdexcept>

#include "core/GameSlot.h"
#include "core/Tables.h"
#include "data/SymbolTable.h"
#include "data/TaskTable.h"
#include "engine/JsonLimits.h"
#include "engine/Scheduler.h"

namespace com::ostrune::fennicrest {

using nlohmann::ordered_json;

namespace {

[[noreturn]] void Bad(const std::string& field, const std::string& why) {
    throw std::runtime_error("scenario field \"" + field + "\" " + why);
}

// Absent or null: the fallback. Integers must be integers in range (1e300 is refused).
int Int(const ordered_json& j, const char* key, int fallback, int low = INT32_MIN,
        int high = INT32_MAX) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_number_integer()) Bad(key, "has the wrong type: expected an integer");
    bool fits = it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(high)
                                         : it->get<int64_t>() >= low && it->get<int64_t>() <= high;
    if (!fits)
        Bad(key, "holds " + it->dump() + ", outside " + std::to_string(low) + " to " +
                     std::to_string(high));
    return static_cast<int>(it->get<int64_t>());
}

std::vector<int> IntList(const ordered_json& j, const char* key) {
    std::vector<int> out;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return out;
    if (!it->is_array()) Bad(key, "has the wrong type: expected an array of ids");
    for (const auto& v : *it) {
        ordered_json one{{key, v}};
        out.push_back(Int(one, key, 0));
    }
    return out;
}

const ordered_json* ArrayOf(const ordered_json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    if (!it->is_array()) Bad(key, "must be an array");
    return &*it;
}

void ReadActions(const ordered_json& j, const char* key, ScenarioFile::Action::Kind kind, int spins,
                 std::vector<ScenarioFile::Action>& out) {
    const ordered_json* list = ArrayOf(j, key);
    if (!list) return;
    for (const auto& a : *list) {
        if (!a.is_object() || !a.contains("id"))
            Bad(key, "needs objects with a \"spin\" and an \"id\"");
        ScenarioFile::Action action;
        action.kind = kind;
        action.spin = Int(a, "spin", 1, 1, spins);
        action.id = Int(a, "id", 0);
        out.push_back(action);
    }
}

}  // namespace

ScenarioFile ScenarioFile::Parse(std::string_view text) {
    if (auto at = ExcessNestingAt(text))
        throw std::runtime_error("the scenario nests deeper than " + std::to_string(MaxJsonDepth) +
                                 " levels (byte " + std::to_string(*at) + ")");
    ordered_json j;
    try {
        j = ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("the scenario is not valid JSON: ") + e.what());
    }
    return FromJson(j);
}

ScenarioFile ScenarioFile::FromJson(const ordered_json& j) {
    if (!j.is_object()) throw std::runtime_error("the scenario must be a JSON object");
    ScenarioFile file;
    if (auto it = j.find("seed"); it != j.end() && !it->is_null()) {
        if (!it->is_number_integer() || (!it->is_number_unsigned() && it->get<int64_t>() < 0))
            Bad("seed", "has the wrong type: expected a whole number from 0");
        file.seed = it->get<uint64_t>();
        file.hasSeed = true;
    }
    file.spins = Int(j, "spins", 1, 0, MaxSpins);
    auto& setup = file.setup;
    setup.task = Int(j, "task", 101);
    setup.items = IntList(j, "items");
    setup.remove = Int(j, "remove", 0, 0, 1'000'000);
    setup.reroll = Int(j, "reroll", 0, 0, 1'000'000);
    if (const ordered_json* marks = ArrayOf(j, "marks")) {
        for (const auto& m : *marks) {
            if (!m.is_object() || !m.contains("id"))
                throw std::runtime_error("each scenario mark needs an \"id\"");
            setup.marks.push_back({Int(m, "x", 0), Int(m, "y", 0), Int(m, "id", 0)});
        }
    }
    ReadActions(j, "use", Action::Kind::Use, std::max(file.spins, 1), file.actions);
    ReadActions(j, "toggle", Action::Kind::Toggle, std::max(file.spins, 1), file.actions);
    return file;
}

void ScenarioFile::Check() const {
    if (!Table<TaskTable>().Find(setup.task))
        Bad("task", "names task " + std::to_string(setup.task) + ", which the task table lacks");
    auto symbolOfType = [](const char* field, int id, bool mark) {
        const SymbolTable::Data* row = Table<SymbolTable>().Find(id);
        if (!row) Bad(field, "names symbol " + std::to_string(id) + ", which the table lacks");
        if ((row->type == static_cast<int>(SymbolType::Mark)) != mark)
            Bad(field, "names symbol " + std::to_string(id) + ", which is " +
                           (mark ? "not a mark" : "a mark, not an item or essence"));
    };
    for (const auto& m : setup.marks) symbolOfType("marks", m.id, true);
    for (int id : setup.items) symbolOfType("items", id, false);
}

void ScenarioFile::ApplyActions(SpinScenario& scenario, int spin) const {
    auto& slot = scenario.Session().Slot;
    for (const auto& a : actions) {
        if (a.spin != spin) continue;
        SymbolPtr s = slot.GetFirstInstance(a.id);
        const char* verb = a.kind == Action::Kind::Use ? "use" : "toggle";
        const auto refuse = [&](const std::string& why) {
            throw std::runtime_error(std::string("scenario: ") + verb + " before spin " +
                                     std::to_string(spin) + ": " + why);
        };
        if (!s) refuse("no symbol " + std::to_string(a.id) + " is on the board");
        // Only what the detail panel offers: it shows a use or a switch by these columns.
        const SymbolTable::Data* row = Table<SymbolTable>().Find(a.id);
        const bool offered = row && (a.kind == Action::Kind::Use ? row->usable : row->toggle) != 0;
        if (!offered)
            refuse("symbol " + std::to_string(a.id) +
                   (a.kind == Action::Kind::Use ? " cannot be used" : " has no switch"));
        if (a.kind == Action::Kind::Use) {
            slot.OnUse(s->InstID);
        } else {
            // What the detail panel's switch does.
            s->active = !s->active;
            slot.OnToggle(s->InstID, s->active);
        }
    }
    // An item's use may open an offer: let it play out (the headless screens answer at once).
    Scheduler::Instance().RunUntilIdle(10000);
}

}  // namespace com::ostrune::fennicrest
