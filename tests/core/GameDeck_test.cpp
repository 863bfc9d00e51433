/*
 * Drives GameDeck through table rows built by the tests. A pop checks the supply before the class,
 * and a refused pop uses up neither an id nor supply. Tables are filled and loaded before the deck
 * is used, because the deck builds prototypes from the rows and then keeps running counts,
 * products and config records in them, apart from the rows. The persistence tests change those
 * prototypes, save them as text and load that text into a rebuilt deck.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/GameDeck.h"
#include "core/SymbolConfig.h"
#include "symbols/S1003.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// A record for classes registered by a test.
struct ProbeConfig : SymbolConfig {
    int level = 0;
    std::vector<int> ids;
    // Ties a config key to the member that receives its value, so a key missing here would leave
    // its member at the default.
    void Fields(ConfigFields& f) override {
        f.Int("level", level);
        f.IntArray("ids", ids);
    }
};

// The first three ids share class s1001 and differ in supply, the last Symbol() argument in SetUp:
// 0, -1 and 3. The two NoClass rows name s9999, which no test registers.
constexpr int kExhausted = 1020;
constexpr int kEndless = 1021;
constexpr int kThree = 1022;
constexpr int kNoClass = 1023;
constexpr int kNoClassNoSupply = 1024;
constexpr int kEater = 1003;
constexpr int kProducer = 1001;

class GameDeckTest : public CoreBoard {
  protected:
    void SetUp() override {
        CoreBoard::SetUp();
        // Only fills the tables. Start() is left to the test, so a test can add rows of its own
        // first. A row given no supply, such as 1001, gets -1.
        tables.Symbol(kProducer, "s1001", 2, Json{{"x", 1}})
            .Deck(10, {kProducer})
            .Symbol(kEater, "s1003", 1, Json{{"deck", 10}, {"add", 3}})
            .Symbol(kExhausted, "s1001", 1, nullptr, 1, 1, 0)
            .Symbol(kEndless, "s1001", 1, nullptr, 1, 1, -1)
            .Symbol(kThree, "s1001", 1, nullptr, 1, 2, 3)
            .Symbol(kNoClass, "s9999", 1, nullptr, 1, 1, 2)
            .Symbol(kNoClassNoSupply, "s9999", 1, nullptr, 1, 1, 0);
    }
    GameDeck& Deck() { return Session().Deck; }
};

TEST_F(GameDeckTest, InstanceIdsStartAtTwoAndShareOneCounter) {
    Start();
    EXPECT_EQ(Deck().PopSymbol(kThree, true, 0)->InstID, 2);
    EXPECT_EQ(Deck().NewSymbolId(), 3);
    EXPECT_EQ(Deck().PopSymbol(kEndless, false, 0)->InstID, 4);
    // A given id is used as it is and leaves the counter alone.
    EXPECT_EQ(Deck().PopSymbol(kThree, true, 50)->InstID, 50);
    // Still 4 from the pop of 1021; had the given id 50 moved the counter, the later AddSymbol
    // would not get 5.
    EXPECT_EQ(Deck().LastInstanceId(), 4);
    // Recreating a saved symbol touches neither the counter nor the supply.
    SymbolPtr again = Deck().CreateSymbol(kThree, 77);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->InstID, 77);
    EXPECT_EQ(again->DataID, kThree);
    // The two counted pops took the supply from 3 to 1, the one with a given id included.
    EXPECT_EQ(Supply(kThree), 1);
    EXPECT_EQ(Slot().AddSymbol(kEndless, 0, true)->InstID, 5);
    EXPECT_EQ(Deck().NewSymbolId(), 6);

    // Init() resets the counter on the same deck object, so ids from before it can be handed out
    // again.
    Deck().Init();
    EXPECT_EQ(Deck().NewSymbolId(), 2) << "a new run starts over";
}

// One scenario: pops calls of PopSymbol on id, then the number that returned a symbol, the supply
// left and the exact log text.
struct SupplyCase {
    // Also becomes the gtest case name, so it must be unique in the table and contain no spaces or
    // hyphens.
    const char* name;
    int id;
    bool counting;
    int pops;
    int created;
    int supplyAfter;
    std::string log;
};

// Found by gtest through argument-dependent lookup; without it a failure would print the raw bytes
// of the struct.
void PrintTo(const SupplyCase& c, std::ostream* os) {
    *os << c.name;
}

class DeckSupply : public GameDeckTest, public ::testing::WithParamInterface<SupplyCase> {};

TEST_P(DeckSupply, PopSymbolHonoursTheSupply) {
    const SupplyCase& c = GetParam();
    Start();
    LogCapture log;
    int created = 0;
    // Advanced only when a pop succeeds, so an id lost to a refusal shows up at the next symbol or
    // in the final LastInstanceId() check.
    int expectedId = Deck().LastInstanceId();
    for (int i = 0; i < c.pops; ++i) {
        SymbolPtr s = Deck().PopSymbol(c.id, c.counting, 0);
        if (!s) continue;
        ++created;
        EXPECT_EQ(s->InstID, ++expectedId) << "a refused pop must not use up an id";
        EXPECT_EQ(s->DataID, c.id);
    }
    EXPECT_EQ(created, c.created);
    EXPECT_EQ(Supply(c.id), c.supplyAfter);
    EXPECT_EQ(Deck().LastInstanceId(), expectedId);
    EXPECT_EQ(log.Text(), c.log);
}

// Only a supply of exactly 0 refuses a counted pop: 1021 goes from -1 to -6 in five pops and still
// serves, while 1022 goes 3, 2, 1, 0 and refuses the fourth. A missing class leaves the supply of
// 1023 at 2. For 1024 both checks would fail, and the expected warning shows which one comes
// first.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeckSupply,
    ::testing::Values(SupplyCase{"ExhaustedRefusesWhenCounting", kExhausted, true, 1, 0, 0,
                                 "warning:PopSymbol:Not enough symbol 1020\n"},
                      SupplyCase{"ExhaustedServesWithoutCounting", kExhausted, false, 2, 2, 0, ""},
                      SupplyCase{"NegativeNeverRunsOut", kEndless, true, 5, 5, -6, ""},
                      SupplyCase{"CountsDownToZeroThenRefuses", kThree, true, 4, 3, 0,
                                 "warning:PopSymbol:Not enough symbol 1022\n"},
                      SupplyCase{"UnregisteredClass", kNoClass, true, 1, 0, 2,
                                 "error:PoySymbol:Class not found: Symbol 1023\n"},
                      SupplyCase{"UnregisteredWithoutCounting", kNoClass, false, 1, 0, 2,
                                 "error:PoySymbol:Class not found: Symbol 1023\n"},
                      SupplyCase{"SupplyIsCheckedBeforeTheClass", kNoClassNoSupply, true, 1, 0, 0,
                                 "warning:PopSymbol:Not enough symbol 1024\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDeckTest, PushSymbolGivesOneBack) {
    Start();
    // Raises the supply from 0 to 1, which lets the counted pop below succeed and bring it back to
    // 0.
    Deck().PushSymbol(kExhausted);
    EXPECT_EQ(Supply(kExhausted), 1);
    EXPECT_TRUE(Deck().PopSymbol(kExhausted, true, 0));
    EXPECT_EQ(Supply(kExhausted), 0);
}

TEST_F(GameDeckTest, CreateSymbolOfAnUnregisteredClassFailsSilently) {
    Start();
    LogCapture log;
    // PopSymbol logs an error for this same row; CreateSymbol reports the failure only through its
    // null result.
    EXPECT_EQ(Deck().CreateSymbol(kNoClass, 40), nullptr);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(GameDeckTest, OnlyClassesWithARecordTypeGetTheirConfig) {
    tables.Symbol(1060, "probecfg", 0, Json{{"level", 4}, {"ids", {7, 8}}})
        .Symbol(1061, "probeplain", 0, Json{{"level", 4}});
    Start();
    auto eater = Deck().GetPrototype(kEater);
    auto* c = dynamic_cast<S1003::C*>(eater->C.get());
    // The cast gives null both for a missing record and for one of another type, so this check
    // must come before the fields are read.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->deck, 10);
    EXPECT_EQ(c->add, 3);
    EXPECT_EQ(Deck().GetPrototype(kProducer)->C, nullptr) << "s1001 has no record type";

    // Classes added after the deck was built: only the record form reads the rows.
    Deck().AddClass<ProbeSymbol, ProbeConfig>("probecfg");
    // Row 1061 has a level value too, but without a record type there is nothing to read it into,
    // so C stays null.
    Deck().AddClass<ProbeSymbol>("probeplain");
    auto* pc = dynamic_cast<ProbeConfig*>(Deck().GetPrototype(1060)->C.get());
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->level, 4);
    EXPECT_EQ(pc->ids, (std::vector<int>{7, 8}));
    EXPECT_EQ(Deck().GetPrototype(1061)->C, nullptr);
    SymbolPtr s = Deck().PopSymbol(1060, true, 0);
    ASSERT_TRUE(s);
    // Same pointer, not just equal values: the instance shares the prototype's record, so a change
    // to that record reaches symbols already created.
    EXPECT_EQ(s->cc<ProbeConfig>(), pc);
}

TEST_F(GameDeckTest, RegisteringAKeyTwiceIsRefused) {
    Start();
    EXPECT_THROW(Deck().AddClass<ProbeSymbol>("probe"), std::logic_error);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_THROW((Deck().AddClass<ProbeSymbol, ProbeConfig>("s1003")), std::logic_error);
    EXPECT_THROW(Deck().AddClass<ProbeSymbol>("s1"), std::logic_error);
}

// A config with one fault and the field name the error must carry. When the config as a whole is
// not an object, that name is "config".
struct BadConfig {
    const char* name;
    Json config;
    std::string field;
};

void PrintTo(const BadConfig& c, std::ostream* os) {
    *os << c.name;
}

class DeckConfigErrors : public ::testing::TestWithParam<BadConfig> {};

TEST_P(DeckConfigErrors, NameTheSymbolAndTheField) {
    const BadConfig& c = GetParam();
    TestTables tables;
    tables.Deck(10, {1001}).Symbol(1050, "s1003", 1, c.config);
    // Init() takes no tables argument and reads what Load() has put in place, so the order
    // matters.
    tables.Load();
    GameDeck deck;
    try {
        deck.Init();
        // Reached only when Init() did not throw; an exception of another type would pass the
        // handler below and fail the test.
        FAIL() << "the config " << c.config.dump() << " was accepted";
    } catch (const ConfigMapError& e) {
        EXPECT_EQ(e.SymbolId, 1050);
        EXPECT_EQ(e.Field, c.field);
        const std::string what = e.what();
        EXPECT_NE(what.find("1050"), std::string::npos) << what;
        EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
}

// Values are not converted: 1.5 is refused instead of being cut to 1, and a list holding 1 is not
// unwrapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeckConfigErrors,
    ::testing::Values(BadConfig{"TextForAnInteger", Json{{"deck", "x"}, {"add", 1}}, "deck"},
                      BadConfig{"FractionForAnInteger", Json{{"deck", 10}, {"add", 1.5}}, "add"},
                      BadConfig{"ArrayForAnInteger", Json{{"deck", 10}, {"add", {1}}}, "add"},
                      BadConfig{"NotAnObject", Json("deck"), "config"}),
    [](const auto& info) { return std::string(info.param.name); });

// Persistence.

class DeckPersistence : public GameDeckTest {
  protected:
    // What the run changed: alloc 5, the eater's supply, product and record, 1022's rarity and
    // supply; 1021 dropped and 1022 moved to the front.
    std::string SaveChangedDeck() {
        Start();
        // Hands out ids 2 to 5, which leaves 5 as the counter to be saved.
        for (int i = 0; i < 4; ++i) Deck().NewSymbolId();
        auto eater = Deck().GetPrototype(kEater);
        eater->count = 9;
        eater->product = 12;
        auto* c = dynamic_cast<S1003::C*>(eater->C.get());
        c->deck = 77;
        c->add = 8;
        auto three = Deck().GetPrototype(kThree);
        three->rarity = 3;
        three->count = 1;
        auto& list = Deck().Prototypes;
        // Rows without a class could not read their config back; a run never holds them.
        std::erase_if(list, [](const auto& p) {
            return p->id == kEndless || p->id == kNoClass || p->id == kNoClassNoSupply;
        });
        // Gives the list an order that a rebuilt deck would not have, so the load test can tell
        // saved order from table order.
        std::erase(list, three);
        list.insert(list.begin(), three);
        return SaveText(Deck());
    }
    // A fresh deck for the same tables, as the next scene builds it.
    void Rebuild() {
        // Init() drops earlier registrations, so "probe" can and must be added again before a
        // load; s1001 and s1003 are registered by Init() itself.
        Deck().Init();
        Deck().AddClass<ProbeSymbol>("probe");
    }
};

TEST_F(DeckPersistence, SavedTextHoldsTheIdTwicePerPrototype) {
    const std::string text = SaveChangedDeck();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The raw text is compared because a parsed JSON object would merge the repeated id key.
    EXPECT_EQ(text.rfind("{\"alloc\":5,\"prototype\":[{\"id\":1022,\"id\":1022,", 0), 0u) << text;
    EXPECT_NE(text.find("{\"id\":1003,\"id\":1003,\"type\":1,\"rare\":1,\"count\":9,\"product\":12,"
                        "\"config\":{\"deck\":77,\"add\":8}}"),
              std::string::npos)
        << text;
    // A class without a record type still writes the config key, with null as its value.
    EXPECT_NE(text.find("{\"id\":1001,\"id\":1001,\"type\":1,\"rare\":1,\"count\":-1,\"product\":2,"
                        "\"config\":null}"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("\"id\":1021"), std::string::npos);
}

TEST_F(DeckPersistence, LoadRestoresTheRunsPrototypes) {
    const std::string text = SaveChangedDeck();
    Rebuild();
    auto before = Deck().GetPrototype(kEater);
    LoadText(text, Deck());

    EXPECT_EQ(Deck().LastInstanceId(), 5);
    ASSERT_FALSE(Deck().Prototypes.empty());
    EXPECT_EQ(Deck().Prototypes.front()->id, kThree) << "saved order is kept";
    EXPECT_EQ(Deck().GetPrototype(kEndless), nullptr) << "an unsaved prototype is dropped";
    auto eater = Deck().GetPrototype(kEater);
    ASSERT_TRUE(eater);
    // Loading replaces the prototype objects, so a pointer fetched before the load no longer leads
    // to the deck's current state.
    EXPECT_NE(eater, before);
    EXPECT_EQ(eater->count, 9);
    EXPECT_EQ(eater->product, 12);
    ASSERT_TRUE(eater->D);
    EXPECT_EQ(eater->D->product, 1) << "the row itself never changes";
    auto* c = dynamic_cast<S1003::C*>(eater->C.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->deck, 77);
    EXPECT_EQ(c->add, 8);
    auto three = Deck().GetPrototype(kThree);
    EXPECT_EQ(three->rarity, 3);
    EXPECT_EQ(three->count, 1);
    EXPECT_EQ(Deck().GetPrototype(kProducer)->C, nullptr);

    // New instances come from the restored prototypes and the restored counter.
    SymbolPtr s = Deck().PopSymbol(kEater, true, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->InstID, 6);
    EXPECT_EQ(s->cc<S1003::C>()->deck, 77);
    // Comes from the prototype, since the row still says 1. The counted pop then takes the
    // restored supply from 9 to 8.
    EXPECT_EQ(s->Product(), 12);
    EXPECT_EQ(Supply(kEater), 8);
}

TEST_F(DeckPersistence, APrototypeThatNoLongerFitsFailsTheLoad) {
    std::string text = SaveChangedDeck();
    Rebuild();
    std::string unknown = text;
    const std::string header = "{\"id\":1022,\"id\":1022,";
    // Needed before the replace: with no match, find gives npos and replace would throw outside
    // the expected failure.
    ASSERT_NE(unknown.find(header), std::string::npos);
    unknown.replace(unknown.find(header), header.size(), "{\"id\":5555,\"id\":5555,");
    EXPECT_ANY_THROW(LoadText(unknown, Deck()));

    // The probe rows' class is not registered in a deck built afresh.
    Deck().Init();
    // The same text loads after Rebuild(), so the missing registration alone makes this load fail.
    EXPECT_ANY_THROW(LoadText(text, Deck()));
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
