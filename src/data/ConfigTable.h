#pragma once
#include <string>
#include <vector>

#include "data/DataTable.h"

namespace com::ostrune::fennicrest {

// File "config": designer numbers and texts by key.
class ConfigTable : public DataTable {
  public:
    // Keys the game reads.
    static constexpr int KeyBoardHeight = 1;
    static constexpr int KeyBoardWidth = 2;
    static constexpr int KeyRevivalMoney = 3;
    static constexpr int KeySkipVerifyName = 4;
    static constexpr int KeySkipVerifyIdCard = 5;
    static constexpr int KeySkipVerifyAccount = 6;

    // A key is read either as a number or as a text, so each row may leave out
    // the one it does not use.
    struct Data {
        int id = 0;
        int number = 0;
        std::string str;
    };

    std::vector<Data> Table;

    // First row with the id, or nullptr.
    const Data* Find(int id) const;
    // `number` / `str` of the id; 0 / empty (and logged) when the id is missing.
    int Number(int id) const;
    std::string Str(int id) const;

    // Lookups on GameTables::Instance().
    static int GetInt(int id);
    static std::string GetString(int id);
};

void from_json(const nlohmann::ordered_json& j, ConfigTable::Data& d);
void to_json(nlohmann::ordered_json& j, const ConfigTable::Data& d);
void from_json(const nlohmann::ordered_json& j, ConfigTable& t);

}  // namespace com::ostrune::fennicrest
