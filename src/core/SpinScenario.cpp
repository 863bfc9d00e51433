/*
 * Runs a hand-made board through the real spin rules and reports the outcome as JSON. Begin starts
 * an empty session and adds the symbols; RunSpin lets the slot place them, moves the listed marks
 * to their wanted cells by swapping, and resolves the spin through the process-wide scheduler. The
 * listed marks and the setup's entries share one index, which is how a mark finds its cell. Begin
 * comes before RunSpin, and Report reads whatever the last resolution left.
 */
#include "core/SpinScenario.h"

#include <stdexcept>

#include "core/ValueCalculator.h"
#include "engine/Preferences.h"
#include "engine/Scheduler.h"

namespace com::ostrune::fennicrest {

using nlohmann::ordered_json;

// The screens are installed before the session is built, so session code that reaches for the
// current screens finds these.
SpinScenario::SpinScenario() {
    _screens.Install();
    _session = std::make_unique<GameSession>();
}

// Members go in reverse order of declaration, so the session is destroyed while the screens it
// talks to still exist.
SpinScenario::~SpinScenario() = default;

void SpinScenario::Begin(const Setup& setup) {
    _setup = setup;
    Preferences::Instance().SetInt("ShowAnimation", 0);
    _session->StartEmpty();
    auto& controller = _session->Controller;
    controller.TaskId = setup.task;
    controller.TokenRemove = setup.remove;
    controller.TokenReroll = setup.reroll;
    _items.clear();
    _marks.clear();
    for (int id : setup.items) _items.push_back(_session->Slot.AddSymbol(id, 0, true));
    // The result is stored even when it is null, which keeps _marks[i] in step with
    // setup.marks[i].
    for (const auto& m : setup.marks) _marks.push_back(_session->Slot.AddSymbol(m.id, 0, true));
}

// Cells are numbered row by row as y * width + x; on a board 5 wide, x 2 and y 1 give cell 7.
// After a false result the index may be half filled and must not be used.
bool SpinScenario::IndexCells() {
    const auto& slot = _session->Slot;
    const int width = GameSlot::Width, height = GameSlot::Height;
    _cells.assign(static_cast<size_t>(width) * height, nullptr);
    auto inBoard = [&](const Symbol& s) {
        return s.x >= 0 && s.x < width && s.y >= 0 && s.y < height;
    };
    for (const auto& s : slot.Symbols) {
        if (!s->active || !s->IsMark()) continue;
        if (!inBoard(*s)) return false;
        Symbol*& holder = _cells[static_cast<size_t>(s->y) * width + s->x];
        if (holder) return false;
        holder = s.get();
    }
    // Listed marks may have left the board's list and so escaped the loop above. Their coordinates
    // are checked too, because the caller turns them into an index before it knows whether the
    // mark is still there.
    for (const auto& m : _marks)
        if (m && m->active && (!m->IsMark() || !inBoard(*m))) return false;
    return true;
}

// The index spares a search through all symbols for every mark. It needs one mark per cell at
// most, so any other board takes the one-by-one route.
void SpinScenario::MoveMarksToTheirCells() {
    if (!IndexCells()) {
        MoveMarksOneByOne();
        return;
    }
    // One mark per cell: the cell index answers who sits where, and each swap keeps it so.
    const int width = GameSlot::Width, height = GameSlot::Height;
    for (size_t i = 0; i < _marks.size(); ++i) {
        const SymbolPtr& mark = _marks[i];
        if (!mark || !mark->active) continue;
        // Every mark of the board's list is in the index where it stands, so a mark the index
        // does not hold there has left the board.
        const size_t from = static_cast<size_t>(mark->y) * width + mark->x;
        if (_cells[from] != mark.get()) continue;
        const MarkAt& want = _setup.marks[i];
        Symbol* other = nullptr;
        if (want.x >= 0 && want.x < width && want.y >= 0 && want.y < height) {
            other = _cells[static_cast<size_t>(want.y) * width + want.x];
            if (other == mark.get()) other = nullptr;
        }
        // The mark in the way takes the cell being left, so no two marks end up sharing one. If
        // two listed marks want the same cell, the later one gets it and the earlier one is moved
        // to where the later one stood.
        if (other) {
            other->x = mark->x;
            other->y = mark->y;
        }
        mark->x = want.x;
        mark->y = want.y;
        // Written before the wanted cell: for a mark already in place both are the same cell,
        // which is emptied here and filled again below.
        _cells[from] = other;
        if (want.x >= 0 && want.x < width && want.y >= 0 && want.y < height) {
            _cells[static_cast<size_t>(want.y) * width + want.x] = mark.get();
        } else {
            // Off the board: the index no longer holds; finish the slow way.
            for (size_t j = i + 1; j < _marks.size(); ++j) MoveMarkToItsCell(j);
            return;
        }
    }
}

void SpinScenario::MoveMarksOneByOne() {
    for (size_t i = 0; i < _marks.size(); ++i) MoveMarkToItsCell(i);
}

// Does the same swap by searching the symbol list, so it also copes with shared cells and cells
// off the board. Only the first mark found on the wanted cell is moved away.
void SpinScenario::MoveMarkToItsCell(size_t i) {
    auto& slot = _session->Slot;
    const SymbolPtr& mark = _marks[i];
    if (!mark || !mark->active) return;
    auto it = std::find(slot.Symbols.begin(), slot.Symbols.end(), mark);
    if (it == slot.Symbols.end()) return;
    const MarkAt& want = _setup.marks[i];
    for (const auto& other : slot.Symbols) {
        if (other != mark && other->active && other->IsMark() && other->x == want.x &&
            other->y == want.y) {
            other->x = mark->x;
            other->y = mark->y;
            break;
        }
    }
    mark->x = want.x;
    mark->y = want.y;
}

void SpinScenario::RunSpin() {
    _session->Slot.Spin();
    // Has to come between the two: the slot's placement would undo an earlier move, and the
    // resolution reads the cells as they stand.
    MoveMarksToTheirCells();
    ResolveOnly();
}

void SpinScenario::ResolveOnly() {
    Scheduler& scheduler = Scheduler::Instance();
    // The cap of 1000 frames, about 16.7 seconds of scheduler time, turns a routine that never
    // ends into an exception instead of a hang.
    auto handle = scheduler.Start(_session->Controller.ProcessResolveSpin(), "Scenario.Spin");
    // Headless screens never wait, so the resolution ends within its first frame.
    for (int frame = 0; frame < 1000 && !handle.Done(); ++frame) scheduler.Advance(1.0 / 60.0);
    if (!handle.Done()) throw std::runtime_error("the spin did not resolve");
    // The exception is copied and the record cleared before the rethrow, so a later spin on the
    // shared scheduler does not report it again.
    if (auto& error = scheduler.LastError()) {
        auto ex = error->Exception;
        scheduler.ClearLastError();
        if (ex) std::rethrow_exception(ex);
    }
}

namespace {
ordered_json Ids(const SymbolList& list) {
    ordered_json out = ordered_json::array();
    for (const auto& s : list) out.push_back(s->DataID);
    return out;
}
}  // namespace

ordered_json SpinScenario::Report(int spinNumber) const {
    const auto& slot = _session->Slot;
    const auto& controller = _session->Controller;
    const auto& values = ValueCalculator::Instance();
    ordered_json coins = ordered_json::array();
    for (const auto& c : values.Coins) {
        auto s = slot.GetSymbol(c.target);
        // A coin record can name an instance the slot no longer finds; it is still listed, with id
        // 0.
        coins.push_back(ordered_json{{"iid", c.target},
                                     {"id", s ? s->DataID : 0},
                                     {"add", c.add},
                                     {"mult", c.mult},
                                     {"coins", c.coins}});
    }
    ordered_json cells = ordered_json::array();
    for (int y = 0; y < GameSlot::Height; ++y) {
        ordered_json row = ordered_json::array();
        for (int x = 0; x < GameSlot::Width; ++x) {
            // Rows run over y and columns over x, so a cell reads as cells[y][x]. 0 stands for a
            // cell without an active mark, and where marks share a cell the first in the list is
            // shown.
            int id = 0;
            for (const auto& s : slot.Symbols)
                if (s->active && s->IsMark() && s->x == x && s->y == y) {
                    id = s->DataID;
                    break;
                }
            row.push_back(id);
        }
        cells.push_back(row);
    }
    const auto& cfg = _session->DealerObject.Cfg;
    ordered_json turnWeights = ordered_json::array();
    for (const auto& list : cfg.turnWeights) {
        ordered_json scales = ordered_json::array();
        for (const auto& w : list) scales.push_back(w.scale);
        turnWeights.push_back(scales);
    }
    // An ordered_json keeps insertion order, so the order of these assignments is the order of the
    // printed keys.
    ordered_json out;
    out["spin"] = spinNumber;
    out["money"] = controller.Money;
    out["spinMoney"] = values.Money;
    // Paid by items between spins (a removal, a reroll): it joins the money at the next spin.
    out["turnMoney"] = controller.TurnMoney;
    out["coins"] = coins;
    out["cells"] = cells;
    out["symbols"] = Ids(slot.Symbols);
    out["consumed"] = Ids(slot.Consumed);
    out["removed"] = Ids(slot.Removed);
    out["remove"] = controller.TokenRemove;
    out["reroll"] = controller.TokenReroll;
    out["turnWeights"] = turnWeights;
    out["turnChance"] = cfg.turnChance;
    out["pass"] = cfg.pass;
    out["forced"] = cfg.forced;
    out["optionCount"] = cfg.optionCount;
    return out;
}

}  // namespace com::ostrune::fennicrest
