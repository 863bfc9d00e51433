#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/CellView.h"
#include "core/SymbolHooks.h"
#include "core/SymbolRefs.h"

namespace com::ostrune::fennicrest {

class Symbol;

// A small reusable behaviour attached to a symbol; it receives the host's hooks first.
class SymbolComponent {
  public:
    Symbol* SymbolObject = nullptr;

    virtual ~SymbolComponent() = default;
    void Init(Symbol* host) {
        SymbolObject = host;
        OnInit();
    }

    virtual void OnInit() {}
    FENNICREST_BROADCAST_HOOKS(FENNICREST_HOOK_VIRTUAL)
    virtual void OnToggle(bool on) {}
    virtual void OnUse() {}
    virtual void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {}
};

// A spawn chance that other symbols may raise, add to or scale during a turn.
class SpawnRandomCmp : public SymbolComponent {
  public:
    int percentSet = 0;
    int percentAdd = 0;
    double percentScale = 1.0;
    std::optional<std::vector<double>> SpawnWeight;

    void OnTurnBegin() override;
    void SetSpawnPercent(int per, bool max);
    void AddSpawnPercent(int per) { percentAdd += per; }
    void ScaleSpawnPercent(double scale) { percentScale *= scale; }
    int SpawnPercent() const;
    void ScaleSpawnWeight(const std::vector<double>& scale);
};

// Who counts as a neighbour: the cells around, or every mark once FindAll is set this turn.
class NeighborFinderCmp : public SymbolComponent {
  public:
    bool FindAll = false;
    void OnTurnBegin() override { FindAll = false; }
    SymbolRefs GetNeighbors() const;
};

// How many times an effect applies this turn.
class EffectiveTimesCmp : public SymbolComponent {
  public:
    int _times = 0;
    void OnTurnBegin() override { _times = 0; }
    void SetTimes(int tm, bool max);
    bool IsOver(int tm) const { return tm >= _times; }
};

}  // namespace com::ostrune::fennicrest
