// The lists of what left the board keep their saved text and append to it: the text must stay
// byte for byte what a full write of the list gives, however the list changed in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/HeadlessRun.h"
#include "core/SavedSymbolList.h"
#include "data/GameTables.h"
#include "save/ArchiveManager.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Puts one list into the object the caller has already opened, going through the elements afresh
// each time and keeping nothing between calls. That makes it the yardstick for the kept text, so
// it must use the same property names and order as the real save.
void WriteInFull(JsonStreamWriter& w, const char* name, const SymbolList& list) {
    w.Array(name, list, [&w](Symbol& s) {
        w.Property("iid", s.InstID);
        w.Property("did", s.DataID);
    });
}

// A list as the board wrote it before any text was kept: every element in full.
std::string FullWrite(const SymbolList& list) {
    std::string text;
    JsonTextWriter js(text);
    JsonStreamWriter w(js);
    w.BeginObject();
    WriteInFull(w, "consume", list);
    w.EndObject();
    return text;
}

// The whole board the same way.
std::string FullWrite(GameSlot& slot) {
    // The arrays must come in the order the slot saves them, since the tests compare whole
    // strings. Swapping two of them would fail the comparison even with the same elements.
    std::string text;
    JsonTextWriter js(text);
    JsonStreamWriter w(js);
    w.BeginObject();
    WriteInFull(w, "symbol", slot.Symbols);
    WriteInFull(w, "consume", slot.Consumed);
    WriteInFull(w, "removed", slot.Removed);
    WriteInFull(w, "replace", slot.Replaced());
    w.EndObject();
    return text;
}

// Wraps the array in the same object and under the same name as the single-list FullWrite, so the
// two strings can be compared directly. The kept list comes in by reference: what it remembers
// from one call has to be there for the next.
std::string KeptWrite(SavedSymbolList& kept, const SymbolList& list) {
    std::string text;
    JsonTextWriter js(text);
    js.WriteStartObject();
    kept.Write(js, "consume", list);
    js.WriteEndObject();
    return text;
}

class SavedSymbolListTest : public CoreBoard {
  protected:
    void SetUp() override {
        CoreBoard::SetUp();
        Start();
        for (int i = 0; i < 12; ++i) {
            auto p = AddProbe();
            p->counter = i;
            probes.push_back(p);
        }
        Slot().Spin();
    }
    // Removes by instance id, which lands the symbol in Consumed. Each probe can leave only once,
    // so a test must not pass the same index twice; at() throws for an index past the twelve
    // probes.
    void Consume(int i) { Slot().Remove(probes.at(i)->InstID, true, nullptr); }

    std::vector<std::shared_ptr<ProbeSymbol>> probes;
};

TEST_F(SavedSymbolListTest, EveryWriteEqualsAFullWriteOfTheList) {
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    auto& consumed = Slot().Consumed;
    // The steps build on each other and must run in this order. By probe index the list goes 0;
    // then 0,1,2; unchanged; 0,2; 0,3; 4,5; and at last 4 to 11. Two steps end with the same
    // length as before but other elements, so comparing sizes alone would miss the change.
    const std::vector<Change> changes = {
        {"one consumed", [&] { Consume(0); }},
        {"two more, one changed on the board before",
         [&] {
             probes[1]->counter = 40;
             Consume(1);
             Consume(2);
         }},
        {"nothing new", [] {}},
        {"one taken out of the middle (a revival)", [&] { consumed.erase(consumed.begin() + 1); }},
        {"the last one taken out, then one consumed",
         [&] {
             consumed.pop_back();
             Consume(3);
         }},
        {"emptied and filled anew",
         [&] {
             consumed.clear();
             Consume(4);
             Consume(5);
         }},
        {"several at once",
         [&] {
             for (int i = 6; i < 12; ++i) Consume(i);
         }},
    };
    // Lives across the whole loop on purpose. A new one for each step would test nothing but first
    // writes.
    SavedSymbolList kept;
    for (const auto& c : changes) {
        c.apply();
        EXPECT_EQ(KeptWrite(kept, consumed), FullWrite(consumed)) << c.name;
        // Repeats the check through the slot's own save, where the other lists are written beside
        // the consumed one.
        EXPECT_EQ(SaveText(Slot()), FullWrite(Slot())) << c.name;
    }
}

TEST_F(SavedSymbolListTest, AListLoadedAnewReadsAndWritesAsTheFullWrite) {
    for (int i = 0; i < 4; ++i) Consume(i);
    // This save comes before the fifth removal, so the next one has to extend text that already
    // exists instead of building it in one go.
    SaveText(Slot());
    Consume(4);
    const std::string kept = SaveText(Slot());
    const std::string full = FullWrite(Slot());
    ASSERT_EQ(kept, full);
    Slot().Clear();
    LoadText(kept, Slot());
    EXPECT_EQ(SaveText(Slot()), full);
    // After the load the probe object is the old one; just its id is used, to find the loaded
    // symbol on the board.
    Consume(5);
    EXPECT_EQ(SaveText(Slot()), FullWrite(Slot()));
}

TEST_F(SavedSymbolListTest, ThePlayerSwitchingASymbolThatLeftTheBoardIsWritten) {
    auto item = AddProbe(kProbeItem);
    Slot().Remove(item->InstID, true, nullptr);
    const std::string before = SaveText(Slot());
    // The package panel reaches it by its id, as the detail panel switches it.
    item->active = !item->active;
    Slot().OnToggle(item->InstID, item->active);
    const std::string after = SaveText(Slot());
    // Without this check the test would also pass if the switch reached neither text.
    EXPECT_NE(after, before);
    EXPECT_EQ(after, FullWrite(Slot()));
}

// Whole endless runs on the game's own tables, every save checked against a full write.
TEST(SavedSymbolListRuns, LongEndlessRunsWriteWhatAFullWriteWould) {
    GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
    SavedSymbolList::CheckEveryWrite = true;
    int saves = 0;
    for (uint64_t seed : {9, 10, 14}) {
        HeadlessRun::Options options;
        options.policy = ChoosePolicy::Greedy;
        options.endless = 20;
        options.seed = seed;
        EXPECT_NO_THROW({
            HeadlessRun::Result r = HeadlessRun::Play(options);
            EXPECT_EQ(r.outcome, "win") << "seed " << seed;
        }) << "seed "
           << seed;
        saves += ArchiveManager::SaveCount();
    }
    // The flag is static, so it would stay on for later tests in the same process.
    SavedSymbolList::CheckEveryWrite = false;
    ArchiveManager::Shutdown();
    ForgetScreens();
    // Guards against an empty success: runs that ended early or hardly saved would have compared
    // almost nothing.
    EXPECT_GT(saves, 2000);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
