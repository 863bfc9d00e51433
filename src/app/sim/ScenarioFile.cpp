/*
 * Turns the JSON of a hand-made board into a ScenarioFile and plays it on a SpinScenario. Parse
 * checks nesting and syntax, then FromJson refuses unknown keys, reads the fields and flattens the
 * four action lists into one vector. Check compares the ids with the loaded tables, and Start sets
 * up the session before it can test the marks against the board's size. PlaySpin then runs one
 * spin between the actions due before it and the rerolls due after it. What these steps refuse
 * leaves as a std::runtime_error at the first problem.
 */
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

// Never returns, so callers may rely on what they tested: symbolOfType, for one, uses its row
// right after the null test without a return of its own.
[[noreturn]] void Bad(const std::string& field, const std::string& why) {
    throw std::runtime_error("scenario field \"" + field + "\" " + why);
}

// Absent or null: the fallback. Integers must be integers in range (1e300 is refused).
int Int(const ordered_json& j, const char* key, int fallback, int low = INT32_MIN,
        int high = INT32_MAX) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    // True for signed and unsigned integers alike; 1.0 is a floating-point number to the parser
    // and is refused.
    if (!it->is_number_integer()) Bad(key, "has the wrong type: expected an integer");
    // The parser keeps every number from 0 up as unsigned: 0 must still meet a low bound of 1.
    bool fits = it->is_number_unsigned()
                    ? it->get<uint64_t>() <= static_cast<uint64_t>(high) &&
                          (low <= 0 || it->get<uint64_t>() >= static_cast<uint64_t>(low))
                    : it->get<int64_t>() >= low && it->get<int64_t>() <= high;
    // In the unsigned case above, a low of 0 or less counts as met without a cast: as a uint64_t,
    // -1 would become the largest value and refuse every number. 3000000000 fails against the
    // default high, and dump prints it with all its digits.
    if (!fits)
        Bad(key, "holds " + it->dump() + ", outside " + std::to_string(low) + " to " +
                     std::to_string(high));
    // Both bounds are ints, so a value that got here survives the narrowing unchanged.
    return static_cast<int>(it->get<int64_t>());
}

std::vector<int> IntList(const ordered_json& j, const char* key) {
    std::vector<int> out;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return out;
    if (!it->is_array()) Bad(key, "has the wrong type: expected an array of ids");
    for (const auto& v : *it) {
        // Wrapping the element as an object with the list's key lets Int check it like a field and
        // name the list in its error. A null element becomes id 0, the fallback.
        ordered_json one{{key, v}};
        out.push_back(Int(one, key, 0));
    }
    return out;
}

// Absent and null give nullptr, an empty array gives a pointer to it. The pointer leads into j and
// is good only while j lives unchanged.
const ordered_json* ArrayOf(const ordered_json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    if (!it->is_array()) Bad(key, "must be an array");
    return &*it;
}

std::string Listed(std::initializer_list<const char*> keys) {
    std::string out;
    for (const char* k : keys) out += std::string(out.empty() ? "" : ", ") + "\"" + k + "\"";
    return out;
}

// A misspelt key would be dropped without a word and the scenario played without it.
void OnlyKeys(const ordered_json& j, const std::string& field, const char* what,
              std::initializer_list<const char*> keys) {
    for (const auto& item : j.items()) {
        bool known = false;
        // The comparison is exact, so a key that differs only in case is refused too.
        for (const char* k : keys) known = known || item.key() == k;
        if (!known)
            Bad(field, "holds \"" + item.key() + "\", which " + what + " lacks (it takes " +
                           Listed(keys) + ")");
    }
}

using Kind = ScenarioFile::Action::Kind;

void ReadActions(const ordered_json& j, const char* key, Kind kind, int spins,
                 std::vector<ScenarioFile::Action>& out) {
    const ordered_json* list = ArrayOf(j, key);
    if (!list) return;
    // A reroll acts on the offer and not on a symbol, so it carries no id, and OnlyKeys refuses
    // one that is given.
    const bool needsId = kind != Kind::SpendReroll;
    for (const auto& a : *list) {
        if (!a.is_object() || (needsId && !a.contains("id")))
            Bad(key, needsId ? "needs objects with a \"spin\" and an \"id\""
                             : "needs objects with a \"spin\"");
        if (needsId)
            OnlyKeys(a, key, "an action", {"spin", "id"});
        else
            OnlyKeys(a, key, "a reroll", {"spin"});
        // No spin to come before or after: the action would be dropped without a word.
        if (spins == 0) Bad(key, "lists an action, but the scenario plays no spins");
        ScenarioFile::Action action;
        action.kind = kind;
        // A missing spin means the first one. The upper bound is the scenario's own number of
        // spins: with 3 spins, 4 is refused here instead of never being reached in play.
        action.spin = Int(a, "spin", 1, 1, spins);
        action.id = needsId ? Int(a, "id", 0) : 0;
        out.push_back(action);
    }
}

const char* VerbOf(Kind kind) {
    switch (kind) {
        case Kind::Use:
            return "use";
        case Kind::Toggle:
            return "toggle";
        case Kind::SpendRemove:
            return "spendRemove";
        case Kind::SpendReroll:
            return "spendReroll";
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return "";
}

}  // namespace

ScenarioFile ScenarioFile::Parse(std::string_view text) {
    // Looked for in the raw text, so that text nested too deeply never reaches the parser.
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
    // Unknown names are refused before any value is read, so a misspelt key is reported ahead of a
    // bad value elsewhere.
    for (const auto& item : j.items()) {
        static constexpr std::initializer_list<const char*> Keys = {
            "seed",   "task", "marks",  "items",       "spins",      "remove",
            "reroll", "use",  "toggle", "spendRemove", "spendReroll"};
        bool known = false;
        for (const char* k : Keys) known = known || item.key() == k;
        if (!known) Bad(item.key(), "is not a scenario field (they are " + Listed(Keys) + ")");
    }
    ScenarioFile file;
    if (auto it = j.find("seed"); it != j.end() && !it->is_null()) {
        // Int is not used here because a seed may take the full uint64_t range. The parser stores
        // -1 as signed, which is how a negative is told from a large seed.
        if (!it->is_number_integer() || (!it->is_number_unsigned() && it->get<int64_t>() < 0))
            Bad("seed", "has the wrong type: expected a whole number from 0");
        file.seed = it->get<uint64_t>();
        // Tells a seed of 1 written in the file from the default of 1.
        file.hasSeed = true;
    }
    // Must be read before the action lists, whose spin numbers are bounded by it.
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
            OnlyKeys(m, "marks", "a mark", {"x", "y", "id"});
            // The position is only checked in Start, once the board's size is known. An id that is
            // present but null becomes 0 and is left for Check to look up.
            setup.marks.push_back({Int(m, "x", 0), Int(m, "y", 0), Int(m, "id", 0)});
        }
    }
    // The order of these calls is the order of play within one spin: uses, then switches, then
    // removals, whatever the order of the keys in the file. Inside one list the file's order is
    // kept.
    ReadActions(j, "use", Kind::Use, file.spins, file.actions);
    ReadActions(j, "toggle", Kind::Toggle, file.spins, file.actions);
    ReadActions(j, "spendRemove", Kind::SpendRemove, file.spins, file.actions);
    ReadActions(j, "spendReroll", Kind::SpendReroll, file.spins, file.actions);
    return file;
}

void ScenarioFile::Check() const {
    if (!Table<TaskTable>().Find(setup.task))
        Bad("task", "names task " + std::to_string(setup.task) + ", which the task table lacks");
    // The flag says which side of the split the field takes: "marks" needs rows of the mark type,
    // "items" takes rows of the other types.
    auto symbolOfType = [](const char* field, int id, bool mark) {
        const SymbolTable::Data* row = Table<SymbolTable>().Find(id);
        if (!row) Bad(field, "names symbol " + std::to_string(id) + ", which the table lacks");
        // For a mark listed under "items" this compares true with false, so it is refused.
        if ((row->type == static_cast<int>(SymbolType::Mark)) != mark)
            Bad(field, "names symbol " + std::to_string(id) + ", which is " +
                           (mark ? "not a mark" : "a mark, not an item or essence"));
    };
    for (const auto& m : setup.marks) symbolOfType("marks", m.id, true);
    for (int id : setup.items) symbolOfType("items", id, false);
}

void ScenarioFile::Start(SpinScenario& scenario) const {
    // Has to come first, as the board's width and height read below are set by it.
    scenario.Begin(setup);
    // The board's sides come from the tables, known once the session has set it up. A mark
    // off the board would leave its cell empty and change what the spin pays.
    const int width = GameSlot::Width, height = GameSlot::Height;
    for (const auto& m : setup.marks)
        if (m.x < 0 || m.x >= width || m.y < 0 || m.y >= height)
            Bad("marks", "puts symbol " + std::to_string(m.id) + " at x " + std::to_string(m.x) +
                             ", y " + std::to_string(m.y) + ", off the board of " +
                             std::to_string(width) + " x " + std::to_string(height) + " (x 0 to " +
                             std::to_string(width - 1) + ", y 0 to " + std::to_string(height - 1) +
                             ")");
}

// Rerolls act on the offer the spin leaves behind, so they wait until RunSpin is done; the other
// actions must have changed the board before it.
void ScenarioFile::PlaySpin(SpinScenario& scenario, int spin) const {
    ApplyActions(scenario, spin, false);
    scenario.RunSpin();
    ApplyActions(scenario, spin, true);
}

void ScenarioFile::ApplyActions(SpinScenario& scenario, int spin, bool afterSpin) const {
    auto& session = scenario.Session();
    auto& slot = session.Slot;
    auto& controller = session.Controller;
    for (const auto& a : actions) {
        // For a reroll the second test compares true with afterSpin, so it is skipped before the
        // spin; for the other kinds it is the reverse.
        if (a.spin != spin || (a.kind == Kind::SpendReroll) != afterSpin) continue;
        const auto refuse = [&](const std::string& why) {
            throw std::runtime_error(std::string("scenario: ") + VerbOf(a.kind) +
                                     (afterSpin ? " after spin " : " before spin ") +
                                     std::to_string(spin) + ": " + why);
        };
        if (a.kind == Kind::SpendReroll) {
            // Only what the choose panel offers: a reroll of the turn's offer of marks, while
            // a token is left.
            const auto& cfg = session.DealerObject.Cfg;
            // With optionCount at -3 the sum is 0 and the reroll is refused; at -2 it is 1 and
            // passes.
            if (cfg.pass || cfg.optionCount + 3 <= 0) refuse("no offer of marks follows this spin");
            if (controller.TokenReroll <= 0) refuse("no reroll token is left");
            // The tests above run again for each reroll, so with one token left a second reroll
            // after the same spin is refused.
            controller.TokenReroll -= 1;
            slot.OnReroll();
            continue;
        }
        // Looked up anew for each action, because an earlier action of the same spin may have
        // changed the board.
        SymbolPtr s = slot.GetFirstInstance(a.id);
        if (!s) refuse("no symbol " + std::to_string(a.id) + " is on the board");
        // Only what the detail panel offers: it removes marks, and shows a use or a switch by
        // these columns.
        const SymbolTable::Data* row = Table<SymbolTable>().Find(a.id);
        if (a.kind == Kind::SpendRemove) {
            if (!s->IsMark()) refuse("symbol " + std::to_string(a.id) + " is not a mark");
            if (a.id == GameSlot::LockID) refuse("the lock cannot be removed");
            if (controller.TokenRemove <= 0) refuse("no remove token is left");
            controller.TokenRemove -= 1;
            // InstID picks out the one instance found, whereas several symbols on the board may
            // share the id.
            slot.Remove(s->InstID, false, nullptr);
            continue;
        }
        // A symbol without a table row counts as not offered, which also keeps row from being read
        // when it is null.
        const bool offered = row && (a.kind == Kind::Use ? row->usable : row->toggle) != 0;
        if (!offered)
            refuse("symbol " + std::to_string(a.id) +
                   (a.kind == Kind::Use ? " cannot be used" : " has no switch"));
        if (a.kind == Kind::Use) {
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
