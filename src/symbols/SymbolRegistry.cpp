/*
 * Binds the catalogue's text keys to symbol classes, so that a deck can go from a key in the data
 * to a C++ type. RegisterSymbolClasses hands the deck one class per key, together with its
 * settings type where it has one, and CatalogueKeys lists the same 93 keys without needing a deck.
 * The two lists run in the same order and are kept in step by hand: a new symbol needs its
 * include, its key in the array and its AddClass line at the matching position.
 */
#include "symbols/SymbolRegistry.h"

#include "core/GameDeck.h"
#include "symbols/S0001.h"
#include "symbols/S0002.h"
#include "symbols/S1001.h"
#include "symbols/S1003.h"
#include "symbols/S1006.h"
#include "symbols/S1007.h"
#include "symbols/S1008.h"
#include "symbols/S1009.h"
#include "symbols/S1010.h"
#include "symbols/S1013.h"
#include "symbols/S1017.h"
#include "symbols/S1019.h"
#include "symbols/S1021.h"
#include "symbols/S1022.h"
#include "symbols/S1028.h"
#include "symbols/S1035.h"
#include "symbols/S1039.h"
#include "symbols/S1040.h"
#include "symbols/S1041.h"
#include "symbols/S1042.h"
#include "symbols/S1044.h"
#include "symbols/S1045.h"
#include "symbols/S1054.h"
#include "symbols/S1055.h"
#include "symbols/S1057.h"
#include "symbols/S1058.h"
#include "symbols/S1060.h"
#include "symbols/S1061.h"
#include "symbols/S1062.h"
#include "symbols/S1063.h"
#include "symbols/S1066.h"
#include "symbols/S1069.h"
#include "symbols/S1070.h"
#include "symbols/S1073.h"
#include "symbols/S1077.h"
#include "symbols/S1079.h"
#include "symbols/S1085.h"
#include "symbols/S1088.h"
#include "symbols/S1089.h"
#include "symbols/S1093.h"
#include "symbols/S1101.h"
#include "symbols/S1104.h"
#include "symbols/S1106.h"
#include "symbols/S1109.h"
#include "symbols/S1110.h"
#include "symbols/S1115.h"
#include "symbols/S2001.h"
#include "symbols/S2002.h"
#include "symbols/S2003.h"
#include "symbols/S2004.h"
#include "symbols/S2005.h"
#include "symbols/S2006.h"
#include "symbols/S2007.h"
#include "symbols/S2008.h"
#include "symbols/S2010.h"
#include "symbols/S2011.h"
#include "symbols/S2012.h"
#include "symbols/S2013.h"
#include "symbols/S2015.h"
#include "symbols/S2016.h"
#include "symbols/S2017.h"
#include "symbols/S2018.h"
#include "symbols/S2019.h"
#include "symbols/S2020.h"
#include "symbols/S2023.h"
#include "symbols/S2024.h"
#include "symbols/S2026.h"
#include "symbols/S2028.h"
#include "symbols/S2029.h"
#include "symbols/S2031.h"
#include "symbols/S2032.h"
#include "symbols/S2033.h"
#include "symbols/S2034.h"
#include "symbols/S2035.h"
#include "symbols/S2036.h"
#include "symbols/S2037.h"
#include "symbols/S2041.h"
#include "symbols/S2042.h"
#include "symbols/S2043.h"
#include "symbols/S2044.h"
#include "symbols/S2046.h"
#include "symbols/S2047.h"
#include "symbols/S2048.h"
#include "symbols/S2049.h"
#include "symbols/S2050.h"
#include "symbols/S2051.h"
#include "symbols/S2052.h"
#include "symbols/S2053.h"
#include "symbols/S2054.h"
#include "symbols/S2056.h"
#include "symbols/S2057.h"
#include "symbols/S2060.h"
#include "symbols/S2061.h"

namespace com::ostrune::fennicrest {

// The length is part of the return type, so adding or dropping a key changes the 93 here, in the
// header's declaration and in the static array below. The keys must stay in the order of the
// AddClass calls, entry for entry.
const std::array<std::string_view, 93>& CatalogueKeys() {
    // Built once, on the first call, and alive until the program ends, so callers may keep the
    // returned reference. The views point at string literals and own nothing. One key too many for
    // the stated length fails to compile, but one too few compiles and leaves an empty view at the
    // end.
    static const std::array<std::string_view, 93> keys = {
        "s1",    "s2",    "s1001", "s1003", "s1006", "s1007", "s1008", "s1009", "s1010", "s1013",
        "s1017", "s1019", "s1021", "s1022", "s1028", "s1035", "s1039", "s1040", "s1041", "s1042",
        "s1044", "s1045", "s1054", "s1055", "s1057", "s1058", "s1060", "s1061", "s1062", "s1063",
        "s1066", "s1069", "s1070", "s1073", "s1077", "s1079", "s1085", "s1088", "s1089", "s1093",
        "s1101", "s1104", "s1106", "s1109", "s1110", "s1115", "s2001", "s2002", "s2003", "s2004",
        "s2005", "s2006", "s2007", "s2008", "s2010", "s2011", "s2012", "s2013", "s2015", "s2016",
        "s2017", "s2018", "s2019", "s2020", "s2023", "s2024", "s2026", "s2028", "s2029", "s2031",
        "s2032", "s2033", "s2034", "s2035", "s2036", "s2037", "s2041", "s2042", "s2043", "s2044",
        "s2046", "s2047", "s2048", "s2049", "s2050", "s2051", "s2052", "s2053", "s2054", "s2056",
        "s2057", "s2060", "s2061"};
    return keys;
}

// In catalogue order; the order is part of the data contract.
void RegisterSymbolClasses(GameDeck& deck) {
    // The key is the class number without leading zeros, so S0001 goes by "s1" while S1001 keeps
    // all four digits. This form with one type is for classes registered without a settings type
    // of their own.
    deck.AddClass<S0001>("s1");
    // The second type is the settings struct nested in the class. Naming it needs the full class
    // definition, which is why the symbol headers are included above rather than forward declared.
    deck.AddClass<S0002, S0002::C>("s2");
    deck.AddClass<S1001>("s1001");
    // The numbers have gaps, so a key can't be worked out from its position: "s1003" is the fourth
    // entry, at index 3.
    deck.AddClass<S1003, S1003::C>("s1003");
    deck.AddClass<S1006, S1006::C>("s1006");
    deck.AddClass<S1007, S1007::C>("s1007");
    deck.AddClass<S1008, S1008::C>("s1008");
    deck.AddClass<S1009, S1009::C>("s1009");
    deck.AddClass<S1010, S1010::C>("s1010");
    deck.AddClass<S1013, S1013::C>("s1013");
    deck.AddClass<S1017, S1017::C>("s1017");
    deck.AddClass<S1019, S1019::C>("s1019");
    deck.AddClass<S1021, S1021::C>("s1021");
    deck.AddClass<S1022, S1022::C>("s1022");
    deck.AddClass<S1028, S1028::C>("s1028");
    deck.AddClass<S1035, S1035::C>("s1035");
    deck.AddClass<S1039, S1039::C>("s1039");
    deck.AddClass<S1040, S1040::C>("s1040");
    deck.AddClass<S1041, S1041::C>("s1041");
    deck.AddClass<S1042, S1042::C>("s1042");
    deck.AddClass<S1044, S1044::C>("s1044");
    deck.AddClass<S1045, S1045::C>("s1045");
    deck.AddClass<S1054, S1054::C>("s1054");
    deck.AddClass<S1055, S1055::C>("s1055");
    deck.AddClass<S1057, S1057::C>("s1057");
    deck.AddClass<S1058, S1058::C>("s1058");
    deck.AddClass<S1060>("s1060");
    deck.AddClass<S1061, S1061::C>("s1061");
    deck.AddClass<S1062, S1062::C>("s1062");
    deck.AddClass<S1063, S1063::C>("s1063");
    deck.AddClass<S1066, S1066::C>("s1066");
    deck.AddClass<S1069, S1069::C>("s1069");
    deck.AddClass<S1070, S1070::C>("s1070");
    deck.AddClass<S1073, S1073::C>("s1073");
    deck.AddClass<S1077, S1077::C>("s1077");
    deck.AddClass<S1079, S1079::C>("s1079");
    deck.AddClass<S1085, S1085::C>("s1085");
    deck.AddClass<S1088, S1088::C>("s1088");
    deck.AddClass<S1089, S1089::C>("s1089");
    deck.AddClass<S1093, S1093::C>("s1093");
    deck.AddClass<S1101, S1101::C>("s1101");
    deck.AddClass<S1104>("s1104");
    deck.AddClass<S1106, S1106::C>("s1106");
    deck.AddClass<S1109, S1109::C>("s1109");
    deck.AddClass<S1110, S1110::C>("s1110");
    deck.AddClass<S1115, S1115::C>("s1115");
    deck.AddClass<S2001>("s2001");
    deck.AddClass<S2002, S2002::C>("s2002");
    deck.AddClass<S2003>("s2003");
    deck.AddClass<S2004, S2004::C>("s2004");
    deck.AddClass<S2005>("s2005");
    deck.AddClass<S2006, S2006::C>("s2006");
    deck.AddClass<S2007, S2007::C>("s2007");
    deck.AddClass<S2008>("s2008");
    deck.AddClass<S2010, S2010::C>("s2010");
    deck.AddClass<S2011, S2011::C>("s2011");
    deck.AddClass<S2012, S2012::C>("s2012");
    deck.AddClass<S2013, S2013::C>("s2013");
    deck.AddClass<S2015, S2015::C>("s2015");
    deck.AddClass<S2016, S2016::C>("s2016");
    deck.AddClass<S2017, S2017::C>("s2017");
    deck.AddClass<S2018, S2018::C>("s2018");
    deck.AddClass<S2019>("s2019");
    deck.AddClass<S2020, S2020::C>("s2020");
    deck.AddClass<S2023, S2023::C>("s2023");
    deck.AddClass<S2024, S2024::C>("s2024");
    deck.AddClass<S2026, S2026::C>("s2026");
    deck.AddClass<S2028, S2028::C>("s2028");
    deck.AddClass<S2029, S2029::C>("s2029");
    deck.AddClass<S2031, S2031::C>("s2031");
    deck.AddClass<S2032, S2032::C>("s2032");
    deck.AddClass<S2033, S2033::C>("s2033");
    deck.AddClass<S2034, S2034::C>("s2034");
    deck.AddClass<S2035, S2035::C>("s2035");
    deck.AddClass<S2036, S2036::C>("s2036");
    deck.AddClass<S2037, S2037::C>("s2037");
    deck.AddClass<S2041>("s2041");
    deck.AddClass<S2042, S2042::C>("s2042");
    deck.AddClass<S2043, S2043::C>("s2043");
    deck.AddClass<S2044, S2044::C>("s2044");
    deck.AddClass<S2046, S2046::C>("s2046");
    deck.AddClass<S2047, S2047::C>("s2047");
    deck.AddClass<S2048, S2048::C>("s2048");
    deck.AddClass<S2049, S2049::C>("s2049");
    deck.AddClass<S2050, S2050::C>("s2050");
    deck.AddClass<S2051, S2051::C>("s2051");
    deck.AddClass<S2052, S2052::C>("s2052");
    deck.AddClass<S2053, S2053::C>("s2053");
    // S2054 looks up its deck through cc<C>(), and objects to a consumption only while it is
    // active, still on the board, and the symbol's DataID is in that deck.
    deck.AddClass<S2054, S2054::C>("s2054");
    // With count 3 and add 2, S2056 raises its yield at the third and sixth consumption, so after
    // seven it produces 4 coins a spin.
    deck.AddClass<S2056, S2056::C>("s2056");
    // With add 10 and sub 3, two repeated kinds leave S2057 a yield of 4; four would give -2,
    // which is raised to 0.
    deck.AddClass<S2057, S2057::C>("s2057");
    // With turn 3, S2060 can make neighbours while its counter is 0, 3 or 6, but not at 1 or 2.
    deck.AddClass<S2060, S2060::C>("s2060");
    // S2061 has no settings to read, so the one-type form is enough. Its OnUse walks a snapshot:
    // three marks give three clones, and the new clones aren't cloned in turn.
    deck.AddClass<S2061>("s2061");
}

}  // namespace com::ostrune::fennicrest
