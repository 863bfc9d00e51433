#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/SymbolType.h"
#include "engine/Routine.h"
#include "save/IJsonSerializer.h"

namespace com::ostrune::fennicrest {

class SymbolPrototype;

struct WeightScale {
    int rarity = 1;
    double scale = 0.0;

    // Four entries for rarities 1 to 4, each rounded to single precision; missing numbers are 0.
    static std::vector<WeightScale> Parse(const std::vector<double>& numbers);
};

using RarityWeights = std::vector<WeightScale>;

// One offer: what may be drawn, the drawn options and the player's answer.
struct DealRequest {
    SymbolType symbolType = SymbolType::Mark;
    bool forced = false;
    int optionCount = 0;
    std::optional<std::vector<int>> includes;
    std::optional<std::vector<int>> excludes;
    std::optional<std::vector<RarityWeights>> optionWeights;
    std::optional<std::vector<int>> options;
    int result = 0;
};

// Decides what is offered: a rarity by weight, then a symbol of it weighted by its supply.
class Dealer : public IJsonSerializer {
  public:
    struct Config {
        std::vector<RarityWeights> gameWeights;
        int gameChance = 0;
        std::optional<RarityWeights> insureOneMarkRarity;
        bool pass = false;
        bool forced = false;
        std::vector<RarityWeights> turnWeights;
        int turnChance = 0;
        int optionCount = 0;

        void Init();
        void TurnRest();
    };

    static Dealer& Instance();
    static Dealer* InstancePtr() { return _instance; }
    static void SetInstance(Dealer* dealer) { _instance = dealer; }

    Config Cfg;

    void Init();
    Routine ProcessTurnDeal();
    Routine ProcessFirstTurnDeal();
    Routine ProcessTaskDeal();
    void AddItemDealRequest(int count);
    void ManualDeal(SymbolType tp, int chance, const std::optional<std::vector<double>>& rare);
    Routine ProcessRequest();
    void BuildOptions(DealRequest& q);
    RarityWeights GetCurrentWeights(SymbolType tp, const std::optional<std::vector<int>>& includes);
    void ResetTurn() { Cfg.TurnRest(); }
    void OnReroll(DealRequest& req);

    const std::deque<std::shared_ptr<DealRequest>>& Requests() const { return _dealRequest; }
    void Enqueue(DealRequest q) {
        _dealRequest.push_back(std::make_shared<DealRequest>(std::move(q)));
    }

    void OnSave(JsonStreamWriter& w) override;
    void OnLoad(JsonStreamReader& r) override;

  private:
    static inline Dealer* _instance = nullptr;
    // Shared so that a request on show stays valid while the queue is worked from two routines.
    std::deque<std::shared_ptr<DealRequest>> _dealRequest;
    // The prototypes one option is drawn from; kept for the next draw (one per spin or more).
    std::vector<const SymbolPrototype*> _candidates;
    // The text of the configuration last saved, and the values it was written from (once
    // `_cfgSaved`, see SnapshotConfig): most steps change none of them.
    bool _cfgSaved = false;
    std::vector<uint64_t> _savedCfgBits;
    std::string _savedCfgText;
};

void to_json(nlohmann::ordered_json& j, const WeightScale& w);
void from_json(const nlohmann::ordered_json& j, WeightScale& w);
void to_json(nlohmann::ordered_json& j, const DealRequest& q);
void from_json(const nlohmann::ordered_json& j, DealRequest& q);
void to_json(nlohmann::ordered_json& j, const Dealer::Config& c);
void from_json(const nlohmann::ordered_json& j, Dealer::Config& c);

}  // namespace com::ostrune::fennicrest
