/*
 * Exercises saving and loading an object through a list of named fields. A class lists its fields
 * once in ListFields, and both OnSave and OnLoad build a PersistFieldList from that and hand it to
 * WriteFieldMap or ReadFieldMap under the key "map". The fixture wraps this in whole-text Save and
 * Load helpers and captures the log, so the tests can check the text, the restored values, the
 * exceptions and the logged message.
 */
#include "save/PersistedFields.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace com::ostrune::fennicrest {
namespace {

// A base with counters and a derived class adding its own; base fields are listed first.
class Counters : public IJsonSerializer {
  public:
    void OnSave(JsonStreamWriter& w) override {
        PersistFieldList fields;
        ListFields(fields);
        WriteFieldMap(w, "map", fields);
    }
    void OnLoad(JsonStreamReader& r) override {
        PersistFieldList fields;
        ListFields(fields);
        ReadFieldMap(r, "map", fields);
    }
    // Used for saving and loading alike, so keys and types cannot drift apart. The fields are
    // bound to the members themselves, which is how loading fills them in.
    virtual void ListFields(PersistFieldList& f) {
        f.Int("count", Count);
        f.Double("scale", Scale);
        f.Bool("on", On);
    }

    int Count = 0;
    double Scale = 1;
    bool On = false;
    int NotSaved = 0;
};

class Charged : public Counters {
  public:
    void ListFields(PersistFieldList& f) override {
        // Without this call the base's counters would be neither saved nor loaded. Calling it
        // first puts them ahead of "charge" in the text.
        Counters::ListFields(f);
        f.Int("charge", Charge);
    }
    int Charge = 0;
};

class FieldMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _previous = spdlog::default_logger();
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(_log);
        // Level, then message, with no timestamp, so that log text can be compared exactly.
        sink->set_pattern("%l:%v");
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    // Restoring the old logger also drops the default logger's hold on the sink, which writes into
    // _log and must not be used once the fixture is gone.
    void TearDown() override { spdlog::set_default_logger(_previous); }

    static std::string Save(IJsonSerializer& s) {
        std::string text;
        JsonTextWriter js(text);
        JsonStreamWriter w(js);
        // The null key writes the object as the root value, with no property name before it.
        w.Property(nullptr, s);
        return text;
    }
    static void Load(const std::string& text, IJsonSerializer& s) {
        JsonTokenReader js(text);
        JsonStreamReader r(js);
        r.Property(nullptr, s);
        // Loading must consume the whole text, including members it does not recognise.
        EXPECT_TRUE(js.AtEnd());
    }
    std::string Log() const { return _log.str(); }

  private:
    std::ostringstream _log;
    std::shared_ptr<spdlog::logger> _previous;
};

TEST_F(FieldMapTest, WritesListedFieldsInOrderUnderTheKey) {
    Charged c;
    c.Count = 3;
    c.Scale = 1;
    c.On = true;
    c.Charge = -2;
    c.NotSaved = 99;
    EXPECT_EQ(Save(c), R"({"map":{"count":3,"scale":1.0,"on":true,"charge":-2}})");
}

TEST_F(FieldMapTest, RoundTrips) {
    Charged c;
    c.Count = -40;
    // 0.125 is exact in binary and short in decimal, so it can be compared with plain equality
    // after the trip through text.
    c.Scale = 0.125;
    c.On = true;
    c.Charge = 7;
    Charged back;
    Load(Save(c), back);
    EXPECT_EQ(back.Count, -40);
    EXPECT_EQ(back.Scale, 0.125);
    EXPECT_TRUE(back.On);
    EXPECT_EQ(back.Charge, 7);
}

TEST_F(FieldMapTest, MatchesByKeyInAnyOrderAndIgnoresUnknownMembers) {
    Charged back;
    Load(R"({"map":{"charge":5,"old":1,"on":true,"scale":2,"count":9}})", back);
    EXPECT_EQ(back.Count, 9);
    EXPECT_EQ(back.Scale, 2.0);  // a double field takes an integer too
    EXPECT_TRUE(back.On);
    EXPECT_EQ(back.Charge, 5);
}

TEST_F(FieldMapTest, MissingFieldLogsErrAndFails) {
    // Written before "charge" was added to the class.
    Charged back;
    EXPECT_THROW(Load(R"({"map":{"count":1,"scale":1.0,"on":false}})", back), JsonStreamError);
    EXPECT_EQ(Log(), "error:err: persisted field \"charge\" is missing from the save\n");
}

// The limit itself is allowed: 1000000000 loads, 1000000001 does not. The error has to name the
// field, which is why the message is searched for "count" in its quotes.
TEST_F(FieldMapTest, CountersBeyondOneBillionAreDamage) {
    // One more step of a counter at the integer limit would overflow it.
    for (const char* value : {"2147483647", "-2147483648", "1000000001", "1e300"}) {
        Charged back;
        std::string text =
            std::string(R"({"map":{"count":)") + value + R"(,"scale":1.0,"on":false,"charge":1}})";
        try {
            Load(text, back);
            ADD_FAILURE() << value << " was accepted";
        } catch (const JsonStreamError& e) {
            EXPECT_NE(std::string(e.what()).find("\"count\""), std::string::npos) << e.what();
        }
    }
    Charged back;
    Load(R"({"map":{"count":1000000000,"scale":1.0,"on":false,"charge":1}})", back);
    EXPECT_EQ(back.Count, 1000000000);
}

// Loads into Counters, not Charged, so the absent "charge" cannot be what makes a case fail.
// 3000000000 is an integer token but too large for the int field. The log must stay empty, as the
// logged error belongs to missing fields.
TEST_F(FieldMapTest, WrongKindsFail) {
    const char* cases[] = {
        R"({"map":{"count":1.5,"scale":1.0,"on":false}})",
        R"({"map":{"count":3000000000,"scale":1.0,"on":false}})",
        R"({"map":{"count":1,"scale":"1","on":false}})",
        R"({"map":{"count":1,"scale":null,"on":false}})",
        R"({"map":{"count":1,"scale":1.0,"on":1}})",
        R"({"map":[1,2,3]})",
    };
    for (const char* text : cases) {
        Counters back;
        EXPECT_THROW(Load(text, back), JsonStreamError) << text;
    }
    EXPECT_EQ(Log(), "");
}

TEST(PersistFieldList, RefusesANameListedTwice) {
    int a = 0, b = 0;
    PersistFieldList f;
    f.Int("count", a);
    // Raises logic_error instead of JsonStreamError, because a repeated name is a mistake in the
    // class and does not depend on the save text.
    EXPECT_THROW(f.Int("count", b), std::logic_error);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
