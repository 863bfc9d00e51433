/*
 * Tests the save streams: a writer that puts out JSON piece by piece and a reader that takes the
 * tokens back in the same order. Names are written but not compared on reading, so an object's
 * save and load must go through the same members in the same sequence. Records read through
 * ObjectProperty differ, as their fields are matched by key. The sample classes here go through
 * the Save and Load helpers, and tests compare either the exact text or the restored values.
 * Others feed hand-written JSON to the reader to show which tokens it refuses.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "save/JsonRecord.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"

namespace com::ostrune::fennicrest {
namespace {

// The values have gaps, so a stored 7 shows that the number of the enumerator is written and not
// its position.
enum class Suit { Hearts = 1, Spades = 7 };

struct Booked {
    int id = 0;
    bool visit = false;
};
FENNICREST_JSON_RECORD(Booked, id, visit)

struct Trace {
    int taskId = 0;
    double coin = 0;
    std::vector<int> picks;
};
FENNICREST_JSON_RECORD(Trace, taskId, coin, picks)

// An element of a list: its id is the header, the rest is its own save.
class Chip : public IJsonSerializer {
  public:
    explicit Chip(int id = 0) : Id(id) {}
    // Leaves out the id. In a list, the header callback writes it before this runs, into the same
    // object; a chip that is a plain member has no id in the text.
    void OnSave(JsonStreamWriter& w) override {
        w.Property("count", Count);
        w.Property("weight", Weight);
    }
    void OnLoad(JsonStreamReader& r) override {
        r.Property("count", Count);
        r.Property("weight", Weight);
    }
    int Id;
    int Count = 0;
    double Weight = 0;
};

// An object without members must still be written as {} and read back without upsetting the
// position of what follows.
class Nothing : public IJsonSerializer {
  public:
    void OnSave(JsonStreamWriter&) override {}
    void OnLoad(JsonStreamReader&) override {}
};

// Uses every stream operation once, in a fixed order.
class Table : public IJsonSerializer {
  public:
    void OnSave(JsonStreamWriter& w) override {
        w.Property("level", Level);
        w.Property("coin", Coin);
        w.Property("playing", Playing);
        w.Property("big", Big);
        w.Property("title", Title);
        w.Property("suit", Kind);
        w.Array("unlock", Unlock);
        w.Array("tags", Tags);
        w.ObjectProperty("book", Book);
        w.ObjectProperty("trace", T);
        w.Property("inner", Inner);
        w.Property("empty", Empty);
        // The callback adds to the element's object before its own members, which gives
        // {"id":3,"count":1,"weight":-0.25}.
        w.Array("chips", Chips, [&](Chip& c) { w.Property("id", c.Id); });
    }
    void OnLoad(JsonStreamReader& r) override {
        r.Property("level", Level);
        r.Property("coin", Coin);
        r.Property("playing", Playing);
        r.Property("big", Big);
        r.Property("title", Title);
        r.Property("suit", Kind);
        r.Array("unlock", Unlock);
        r.Array("tags", Tags);
        // The returned value replaces the old one, whereas Array adds to the list it is given.
        Book = r.ObjectProperty<std::vector<Booked>>("book");
        T = r.ObjectProperty<Trace>("trace");
        r.Property("inner", Inner);
        r.Property("empty", Empty);
        // The factory has to read exactly what the header callback wrote. If it skipped the id,
        // the element's own load would take that number for its count.
        r.Array("chips", Chips, [&] {
            int id = 0;
            r.Property("id", id);
            ++FactoryCalls;
            return std::make_shared<Chip>(id);
        });
    }

    int Level = 0;
    double Coin = 0;
    bool Playing = false;
    int64_t Big = 0;
    std::string Title;
    Suit Kind = Suit::Hearts;
    std::vector<int> Unlock;
    std::vector<std::string> Tags;
    std::vector<Booked> Book;
    Trace T;
    Chip Inner;
    Nothing Empty;
    std::vector<std::shared_ptr<Chip>> Chips;
    // Shows how many elements the reader asked for, and that an empty list asks for none.
    int FactoryCalls = 0;
};

std::string Save(IJsonSerializer& root) {
    std::string text;
    JsonTextWriter js(text);
    JsonStreamWriter w(js);
    // The root has no name, since it is not a member of any object.
    w.Property(nullptr, root);
    return text;
}

// Loads the whole text into root and checks that every token was used.
void Load(const std::string& text, IJsonSerializer& root) {
    JsonTokenReader js(text);
    JsonStreamReader r(js);
    r.Property(nullptr, root);
    EXPECT_TRUE(js.AtEnd()) << "tokens left at " << js.Position();
}

Table SampleTable() {
    Table t;
    t.Level = -3;
    t.Coin = 12;
    t.Playing = true;
    // Above 4294967295, so it cannot pass through 32 bits unharmed.
    t.Big = 5000000000LL;
    // Covers a quote, a backslash, a line break and a character outside ASCII. The first three are
    // escaped in the text; the last is written as it is.
    t.Title = "a\"b\\c\n中";
    t.Kind = Suit::Spades;
    t.Unlock = {1, 2};
    t.Tags = {"x"};
    t.Book = {{1001, false}};
    t.T.taskId = 101;
    // Large enough for the writer to change to exponent form, 1E+20.
    t.T.coin = 1e20;
    t.Inner.Count = 2;
    t.Inner.Weight = 0.5;
    auto chip = std::make_shared<Chip>(3);
    chip->Count = 1;
    chip->Weight = -0.25;
    t.Chips = {chip};
    return t;
}

TEST(JsonStreams, SmallSaveHasExactText) {
    Table t = SampleTable();
    // The .0 in 12.0 is needed, not decoration: the typed read of a double refuses an integer
    // token.
    EXPECT_EQ(Save(t),
              R"({"level":-3,"coin":12.0,"playing":true,"big":5000000000,"title":"a\"b\\c\n中",)"
              R"("suit":7,"unlock":[1,2],"tags":["x"],"book":[{"id":1001,"visit":false}],)"
              R"("trace":{"taskId":101,"coin":1E+20,"picks":[]},"inner":{"count":2,"weight":0.5},)"
              R"("empty":{},"chips":[{"id":3,"count":1,"weight":-0.25}]})");
}

TEST(JsonStreams, RoundTripRestoresEveryValue) {
    Table t = SampleTable();
    // The limits of both integer types and a negative zero are the values most easily lost on the
    // way through text.
    t.Level = std::numeric_limits<int>::min();
    t.Big = std::numeric_limits<int64_t>::max();
    t.Coin = -0.0;
    t.Chips.push_back(std::make_shared<Chip>(9));
    t.Book.push_back({2002, true});

    Table back;
    Load(Save(t), back);
    EXPECT_EQ(back.Level, t.Level);
    EXPECT_EQ(back.Coin, 0.0);
    // Negative zero equals zero, so the comparison above cannot see the sign.
    EXPECT_TRUE(std::signbit(back.Coin));
    EXPECT_TRUE(back.Playing);
    EXPECT_EQ(back.Big, t.Big);
    EXPECT_EQ(back.Title, t.Title);
    EXPECT_EQ(back.Kind, Suit::Spades);
    EXPECT_EQ(back.Unlock, t.Unlock);
    EXPECT_EQ(back.Tags, t.Tags);
    ASSERT_EQ(back.Book.size(), 2u);
    EXPECT_EQ(back.Book[1].id, 2002);
    EXPECT_TRUE(back.Book[1].visit);
    EXPECT_EQ(back.T.taskId, 101);
    EXPECT_EQ(back.T.coin, 1e20);
    EXPECT_EQ(back.Inner.Count, 2);
    EXPECT_EQ(back.Inner.Weight, 0.5);
    // A wrong size has to stop the test here, because the elements are accessed by index below.
    ASSERT_EQ(back.Chips.size(), 2u);
    // One call for each element, not more.
    EXPECT_EQ(back.FactoryCalls, 2);
    EXPECT_EQ(back.Chips[0]->Id, 3);
    EXPECT_EQ(back.Chips[0]->Count, 1);
    EXPECT_EQ(back.Chips[0]->Weight, -0.25);
    EXPECT_EQ(back.Chips[1]->Id, 9);
}

TEST(JsonStreams, EmptyListsRoundTripWithoutCallingTheFactory) {
    Table t;
    // A default table has only empty lists, and each must still be written as [] so that the
    // reader finds its place.
    std::string text = Save(t);
    EXPECT_NE(text.find(R"("unlock":[],"tags":[])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("chips":[])"), std::string::npos) << text;

    Table back;
    back.Unlock = {5};  // lists are appended to, not replaced
    Load(text, back);
    EXPECT_EQ(back.Unlock, std::vector<int>{5});
    EXPECT_TRUE(back.Chips.empty());
    EXPECT_EQ(back.FactoryCalls, 0);
}

TEST(JsonStreams, NullNamesWriteAndConsumeNoName) {
    Chip chip(4);
    chip.Count = 8;
    std::string text;
    JsonTextWriter js(text);
    JsonStreamWriter w(js);
    // Values without names are allowed in an array only, so the writer opens one directly.
    js.WriteStartArray();
    w.Property(nullptr, 1);
    w.Property(nullptr, 2.0);
    w.Property(nullptr, false);
    w.Property(nullptr, int64_t{-5});
    // A string literal converts to bool more readily than to std::string, so this makes sure that
    // "s" is written and not true.
    w.Property(nullptr, "s");
    w.Property(nullptr, Suit::Spades);
    w.Property(nullptr, chip);
    w.ObjectProperty(nullptr, Booked{7, true});
    w.Array(nullptr, std::vector<int>{3});
    w.Array(nullptr, std::vector<std::string>{"t"});
    w.Array(nullptr, std::vector<Chip*>{&chip}, [&](Chip& c) { w.Property("id", c.Id); });
    js.WriteEndArray();
    EXPECT_EQ(text,
              R"([1,2.0,false,-5,"s",7,{"count":8,"weight":0.0},{"id":7,"visit":true},[3],["t"],)"
              R"([{"id":4,"count":8,"weight":0.0}]])");

    JsonTokenReader tokens(text);
    JsonStreamReader r(tokens);
    int i = 0;
    double d = 0;
    // Starts as true so that reading false makes a visible difference.
    bool b = true;
    int64_t l = 0;
    std::string s;
    Suit e = Suit::Hearts;
    Chip chipBack;
    std::vector<int> ints;
    std::vector<std::string> strings;
    // Table keeps its chips in shared pointers; here the same Array call fills unique ones.
    std::vector<std::unique_ptr<Chip>> chips;
    // Enters whatever container comes next, here an array despite the name, and EndObject leaves
    // it again.
    r.BeginObject();
    r.Property(nullptr, i);
    r.Property(nullptr, d);
    r.Property(nullptr, b);
    r.Property(nullptr, l);
    r.Property(nullptr, s);
    r.Property(nullptr, e);
    r.Property(nullptr, chipBack);
    Booked booked = r.ObjectProperty<Booked>(nullptr);
    r.Array(nullptr, ints);
    r.Array(nullptr, strings);
    r.Array(nullptr, chips, [&] {
        int id = 0;
        r.Property("id", id);
        return std::make_unique<Chip>(id);
    });
    r.EndObject();
    EXPECT_TRUE(tokens.AtEnd());
    EXPECT_EQ(i, 1);
    EXPECT_EQ(d, 2.0);
    EXPECT_FALSE(b);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(s, "s");
    EXPECT_EQ(e, Suit::Spades);
    EXPECT_EQ(chipBack.Count, 8);
    EXPECT_EQ(booked.id, 7);
    EXPECT_EQ(ints, std::vector<int>{3});
    EXPECT_EQ(strings, std::vector<std::string>{"t"});
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_EQ(chips[0]->Id, 4);
}

TEST(JsonStreams, ReaderGoesByPositionNotByName) {
    JsonTokenReader tokens(R"({"a":1,"b":2})");
    JsonStreamReader r(tokens);
    int first = 0, second = 0;
    r.BeginObject();
    // Asks for "b" but gets the value of "a", because the name plays no part in finding the value.
    // Swapping two reads of the same type therefore goes unnoticed.
    r.Property("b", first);
    r.Property("zzz", second);
    r.EndObject();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST(JsonStreams, ObjectPropertyReadsOneWholeValue) {
    JsonTokenReader tokens(R"({"cfg":{"w":[{"r":1,"s":2.5}],"n":null},"next":3})");
    JsonStreamReader r(tokens);
    r.BeginObject();
    // Without a record type the value comes back as a JSON tree. The read has to stop right after
    // the object's closing brace, or "next" below would be missed.
    nlohmann::ordered_json cfg = r.ObjectProperty("cfg");
    int next = 0;
    r.Property("next", next);
    r.EndObject();
    EXPECT_EQ(cfg.dump(), R"({"w":[{"r":1,"s":2.5}],"n":null})");
    // The tree keeps integers apart from doubles, so 1 does not turn into 1.0.
    EXPECT_TRUE(cfg["w"][0]["r"].is_number_integer());
    EXPECT_EQ(next, 3);
}

TEST(JsonStreams, RecordsMatchByKeyAndKeepDefaults) {
    JsonTokenReader tokens(R"([{"coin":2,"extra":true,"taskId":5}])");
    JsonStreamReader r(tokens);
    auto traces = r.ObjectProperty<std::vector<Trace>>(nullptr);
    // The keys stand in another order than the fields, one is unknown and picks is absent. The
    // integer 2 is accepted for the double coin, which a direct double read would refuse.
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].taskId, 5);
    EXPECT_EQ(traces[0].coin, 2.0);
    EXPECT_TRUE(traces[0].picks.empty());

    // The list itself is fine, but its element is a number where an object is needed.
    JsonTokenReader wrong(R"([7])");
    JsonStreamReader r2(wrong);
    EXPECT_THROW(r2.ObjectProperty<std::vector<Trace>>(nullptr), JsonStreamError);
}

TEST(JsonStreams, Int64AcceptsAnyNumberKind) {
    struct Case {
        const char* text;
        int64_t expected;
    };
    // Fractions are rounded to the nearest integer: -7.6 gives -8, where cutting off would give
    // -7. The tie 2.5 goes to 2. The last text is the double for -2^63, the lowest value that
    // still fits.
    const Case cases[] = {
        {"[5]", 5},
        {"[5.0]", 5},
        {"[2.5]", 2},
        {"[-7.6]", -8},
        {"[-9.2233720368547758E+18]", std::numeric_limits<int64_t>::min()},
    };
    for (const auto& c : cases) {
        JsonTokenReader tokens(c.text);
        JsonStreamReader r(tokens);
        int64_t v = 0;
        r.BeginObject();
        r.Property(nullptr, v);
        EXPECT_EQ(v, c.expected) << c.text;
    }
}

TEST(JsonStreams, NonFiniteDoublesRoundTrip) {
    std::string text;
    JsonTextWriter js(text);
    JsonStreamWriter w(js);
    js.WriteStartArray();
    // JSON has no number literal for NaN or infinity, so the writer and the reader have to agree
    // on a notation of their own.
    w.Property(nullptr, std::numeric_limits<double>::quiet_NaN());
    w.Property(nullptr, -HUGE_VAL);
    js.WriteEndArray();

    JsonTokenReader tokens(text);
    JsonStreamReader r(tokens);
    double nan = 0, inf = 0;
    r.BeginObject();
    r.Property(nullptr, nan);
    r.Property(nullptr, inf);
    // NaN is not equal even to itself, so it cannot be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(inf, -HUGE_VAL);
}

// Each case reads the value of the one member of {"v":...}.
struct BadRead {
    const char* what;
    const char* value;
    // The functions below capture the test's local variables by reference, so a case must not be
    // used after that test ends.
    std::function<void(JsonStreamReader&)> read;
};

TEST(JsonStreams, TypedReadsRefuseOtherTokenKinds) {
    int i = 0;
    double d = 0;
    bool b = false;
    std::string s;
    int64_t l = 0;
    Suit e = Suit::Hearts;
    std::vector<int> ints;
    std::vector<std::string> strings;
    // The kind of token decides, not whether the value would fit: 12 is refused for a double and
    // 1.0 for an int. Range counts as well, since 2147483648 is one too many for int and 1E+19 is
    // beyond int64.
    const BadRead cases[] = {
        {"integer into double", "12", [&](JsonStreamReader& r) { r.Property("v", d); }},
        {"null into double", "null", [&](JsonStreamReader& r) { r.Property("v", d); }},
        {"other string into double", R"("nan")", [&](JsonStreamReader& r) { r.Property("v", d); }},
        {"null into int", "null", [&](JsonStreamReader& r) { r.Property("v", i); }},
        {"bool into int", "true", [&](JsonStreamReader& r) { r.Property("v", i); }},
        {"float into int", "1.0", [&](JsonStreamReader& r) { r.Property("v", i); }},
        {"64-bit into int", "2147483648", [&](JsonStreamReader& r) { r.Property("v", i); }},
        {"object into int", "{}", [&](JsonStreamReader& r) { r.Property("v", i); }},
        {"int into bool", "1", [&](JsonStreamReader& r) { r.Property("v", b); }},
        {"string into bool", R"("true")", [&](JsonStreamReader& r) { r.Property("v", b); }},
        {"int into string", "5", [&](JsonStreamReader& r) { r.Property("v", s); }},
        {"null into string", "null", [&](JsonStreamReader& r) { r.Property("v", s); }},
        {"null into int64", "null", [&](JsonStreamReader& r) { r.Property("v", l); }},
        {"string into int64", R"("5")", [&](JsonStreamReader& r) { r.Property("v", l); }},
        {"huge float into int64", "1E+19", [&](JsonStreamReader& r) { r.Property("v", l); }},
        {"float into enum", "7.0", [&](JsonStreamReader& r) { r.Property("v", e); }},
        {"float in int list", "[1,2.0]", [&](JsonStreamReader& r) { r.Array("v", ints); }},
        {"null in string list", R"(["a",null])",
         [&](JsonStreamReader& r) { r.Array("v", strings); }},
        {"record from a number", "3",
         [&](JsonStreamReader& r) { (void)r.ObjectProperty<Booked>("v"); }},
        {"record field of wrong kind", R"({"id":"x"})",
         [&](JsonStreamReader& r) { (void)r.ObjectProperty<Booked>("v"); }},
    };
    for (const auto& c : cases) {
        // Every case gets a reader of its own, so a read that failed halfway cannot affect the
        // next one.
        JsonTokenReader tokens(std::string(R"({"v":)") + c.value + "}");
        JsonStreamReader r(tokens);
        r.BeginObject();
        try {
            c.read(r);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const JsonStreamError& err) {
            std::string message = err.what();
            EXPECT_NE(message.find("invalid cast"), std::string::npos) << c.what << ": " << message;
            // The member read from the stream is named even when the fault lies deeper, as with
            // the "id" inside a record.
            EXPECT_NE(message.find("\"v\""), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(JsonStreams, ObjectPropertyRefusesAStructuralToken) {
    JsonTokenReader tokens("[]");
    JsonStreamReader r(tokens);
    r.BeginObject();
    // After the array is entered the next token is its end, which is not a value that could be
    // returned.
    EXPECT_THROW((void)r.ObjectProperty(nullptr), JsonStreamError);
}

TEST(JsonStreams, ReadingPastTheEndRaises) {
    Table back;
    // The text is valid JSON but stops short of what Table reads: after level and coin, the read
    // of playing meets the closing brace.
    EXPECT_THROW(Load(R"({"level":1,"coin":2.0})", back), JsonStreamError);
    // Truncated text fails before anything is read.
    EXPECT_THROW(JsonTokenReader("[[1,2"), JsonStreamError);
}

TEST(JsonStreams, ShiftedReadRaisesAtNextTypedRead) {
    // A newer reader expects "coin" that an older writer did not write.
    JsonTokenReader tokens(R"({"level":1,"playing":true})");
    JsonStreamReader r(tokens);
    int level = 0;
    double coin = 0;
    r.BeginObject();
    r.Property("level", level);
    // The next token is the true of "playing", which is no double. Only the difference in kind
    // reveals the shift; had both been doubles, the wrong value would have been taken without an
    // error.
    EXPECT_THROW(r.Property("coin", coin), JsonStreamError);
}

TEST(JsonStreams, NullPointersInListsAreErrors) {
    std::string text;
    JsonTextWriter js(text);
    JsonStreamWriter w(js);
    std::vector<std::shared_ptr<Chip>> chips{nullptr};
    // The writer has to look at each pointer before it hands the element to the callback as a
    // reference.
    EXPECT_THROW(w.Array(nullptr, chips, [](Chip&) {}), JsonStreamError);

    JsonTokenReader tokens(R"([{"id":1}])");
    JsonStreamReader r(tokens);
    std::vector<std::shared_ptr<Chip>> back;
    // The id is read correctly, so the error can only come from the null that the factory returns.
    // The return type is spelled out because nullptr alone would not give the lambda a pointer
    // type to the element.
    EXPECT_THROW(r.Array(nullptr, back,
                         [&]() -> std::shared_ptr<Chip> {
                             int id = 0;
                             r.Property("id", id);
                             return nullptr;
                         }),
                 JsonStreamError);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
