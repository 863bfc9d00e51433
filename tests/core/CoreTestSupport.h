#pragma once
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "core/PlayScreens.h"
#include "core/Symbol.h"
#include "engine/Scheduler.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"
#include "save/JsonTextWriter.h"
#include "save/JsonTokenReader.h"
#include "support/BoardFixture.h"

namespace com::ostrune::fennicrest::testing {

// Copies every log line, as "level:text", for as long as it lives.
class LogCapture {
  public:
    LogCapture() : _sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(_text)) {
        _sink->set_pattern("%l:%v");
        spdlog::default_logger()->sinks().push_back(_sink);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return _text.str(); }
    bool Has(const std::string& line) const { return Text().find(line) != std::string::npos; }
    int Count(const std::string& line) const {
        const std::string text = Text();
        int n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    }
    void Reset() { _text.str(""); }

  private:
    std::ostringstream _text;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> _sink;
};

// A symbol whose reactions the test sets, and which notes every hook it receives.
class ProbeSymbol : public Symbol {
  public:
    std::vector<std::string> heard;
    std::function<void(ProbeSymbol&)> onSpin;
    std::function<void(ProbeSymbol&)> onSpinWish;
    std::function<void(ProbeSymbol&, Symbol&)> onLeave;  // consumed or removed
    std::function<void(ProbeSymbol&, Symbol&)> onSpawn;
    int spinWishes = 0;
    int counter = 0;  // persisted

    void PersistFields(PersistFieldList& fields) override {
        Symbol::PersistFields(fields);
        fields.Int("counter", counter);
    }
    void OnTaskBegin() override { heard.push_back("TaskBegin"); }
    void OnTurnBegin() override { heard.push_back("TurnBegin"); }
    void OnSpin() override {
        heard.push_back("Spin");
        if (onSpin) onSpin(*this);
    }
    void OnSpinWish() override {
        heard.push_back("SpinWish");
        ++spinWishes;
        if (onSpinWish) onSpinWish(*this);
    }
    void OnSpinEnd() override { heard.push_back("SpinEnd"); }
    void OnConsumed(Symbol& s) override {
        heard.push_back("Consumed:" + std::to_string(s.InstID));
        if (onLeave) onLeave(*this, s);
    }
    void OnRemoved(Symbol& s) override {
        heard.push_back("Removed:" + std::to_string(s.InstID));
        if (onLeave) onLeave(*this, s);
    }
    void OnSpawn(Symbol& s) override {
        heard.push_back("Spawn:" + std::to_string(s.InstID));
        if (onSpawn) onSpawn(*this, s);
    }
    void OnUse() override { heard.push_back("Use"); }
    void OnToggle(bool on) override { heard.push_back(on ? "Toggle:on" : "Toggle:off"); }

    int Heard(const std::string& what) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), what));
    }
};

inline std::string Event(const char* hook, const Symbol& s) {
    return std::string(hook) + ":" + std::to_string(s.InstID);
}

// Writes a serializer as the top-level object, as the archive writes its members.
inline std::string SaveText(IJsonSerializer& s) {
    std::string text;
    JsonTextWriter js(text);
    JsonStreamWriter w(js);
    w.Property(nullptr, s);
    return text;
}

inline void LoadText(const std::string& text, IJsonSerializer& s) {
    JsonTokenReader js(text);
    JsonStreamReader r(js);
    r.Property(nullptr, s);
}

// Runs a routine frame by frame until it ends; rethrows what it failed with.
inline void RunRoutine(Routine routine, const char* name) {
    Scheduler& scheduler = Scheduler::Instance();
    RoutineHandle handle = scheduler.Start(std::move(routine), name);
    for (int frame = 0; frame < 1000 && !handle.Done(); ++frame) scheduler.Advance(1.0 / 60.0);
    if (!handle.Done()) throw std::runtime_error(std::string(name) + " did not end");
    if (handle.Failed()) std::rethrow_exception(handle.Error());
}

// The headless screens die with the scenario; later sessions in the same process must not
// reach them through the current screens.
inline void ForgetScreens() {
    PlayScreens::Current() = PlayScreens{};
}

// Symbol ids of the probe rows every core board carries.
constexpr int kProbeMark = 1100;
constexpr int kProbeItem = 2100;
// A mark with no rule of its own (the empty mark's class under an ordinary id).
constexpr int kPlainMark = 1010;

// A game with an empty board, the probe class registered and rows for probes and plain marks.
class CoreBoard : public BoardFixture {
  protected:
    void SetUp() override {
        tables.Symbol(kProbeMark, "probe", 1, nullptr, 1, 1, -1)
            .Symbol(kProbeItem, "probe", 0, nullptr, 2, 1, -1)
            .Symbol(kPlainMark, "s1", 0, nullptr, 1, 1, -1);
    }

    void TearDown() override {
        BoardFixture::TearDown();
        ForgetScreens();
    }

    // The probe class is registered after the deck was built, as a late class would be.
    void Start(uint64_t seed = 1) {
        Begin({}, seed);
        Session().Deck.AddClass<ProbeSymbol>("probe");
    }

    std::shared_ptr<ProbeSymbol> AddProbe(int id = kProbeMark) {
        auto s = std::dynamic_pointer_cast<ProbeSymbol>(Slot().AddSymbol(id, 0, true));
        if (!s) throw std::runtime_error("probe " + std::to_string(id) + " did not join");
        return s;
    }
    SymbolPtr Add(int id) {
        SymbolPtr s = Slot().AddSymbol(id, 0, true);
        if (!s) throw std::runtime_error("symbol " + std::to_string(id) + " did not join");
        return s;
    }

    // Moves an active mark onto a cell, swapping with whichever active mark holds it.
    void Place(const SymbolPtr& s, int x, int y) {
        for (const auto& o : Slot().Symbols)
            if (o != s && o->active && o->IsMark() && o->x == x && o->y == y) {
                o->x = s->x;
                o->y = s->y;
            }
        s->x = x;
        s->y = y;
    }

    SymbolPtr At(int x, int y) {
        for (const auto& s : Slot().Symbols)
            if (s->active && s->IsMark() && s->x == x && s->y == y) return s;
        return nullptr;
    }

    static int Count(const SymbolList& list, int dataId) {
        return static_cast<int>(std::count_if(
            list.begin(), list.end(), [dataId](const auto& s) { return s->DataID == dataId; }));
    }
    static bool Holds(const SymbolList& list, const SymbolPtr& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    }
    int Supply(int dataId) { return Session().Deck.GetPrototype(dataId)->count; }
};

}  // namespace com::ostrune::fennicrest::testing
