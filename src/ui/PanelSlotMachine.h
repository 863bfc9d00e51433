#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayScreens.h"
#include "core/Symbol.h"
#include "core/SymbolType.h"
#include "core/ValueCalculator.h"
#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/ui/UiNode.h"
#include "ui/CollectionPanel.h"

namespace com::ostrune::fennicrest {

class PanelItemBar;
class PanelCoin;

// The main play screen: the board's cells, the turn and token counters, the spin button, and
// the three animations of a spin (reels, wishes, coins) that the game loop waits for.
class PanelSlotMachine : public IPanelSlotMachine {
  public:
    struct Slot {
        SymbolPtr symbol;
        UiNode* transf = nullptr;  // the cell in the grid
        UiNode* extra = nullptr;   // its wrap copy, one board height away
    };

    // Wish animations of one source and kind, played together.
    struct AnimInfo {
        int source = 0;
        SlotAnimType anim = SlotAnimType::None;
        std::vector<int> targets;
    };

    // Seconds one group of wish animations holds the loop.
    static constexpr double AnimTime = 1.3;
    // Pause after each group of equal coin values.
    static constexpr double CoinGroupPause = 0.4;
    // Fast play: the wish groups of a pass play together for this long, and the coins of a
    // spin leave together, so that a full board's spin stays short.
    static constexpr double FastAnimTime = 0.8;

    // The goal bar's fill: dark enough under the line's light text, green once the money
    // covers the amount due.
    static constexpr float GoalFillInset = 4;
    static constexpr Color GoalShortColor{0.42f, 0.27f, 0.05f, 1};
    static constexpr Color GoalMetColor{0.1f, 0.36f, 0.14f, 1};

    // What a cell earned: "{0}本次赚了{1}金币", then "+{0}（{1}）" per addition and
    // "×{0}（{1}）" per factor, each with the symbol that gave it.
    static constexpr int EarnedTextId = 177;
    static constexpr int EarnedAddTextId = 178;
    static constexpr int EarnedMultTextId = 179;

    static inline PanelSlotMachine* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    PanelSlotMachine(UiNode& root, PanelItemBar* itemBar, PanelCoin* coin);
    ~PanelSlotMachine() override;
    PanelSlotMachine(const PanelSlotMachine&) = delete;
    PanelSlotMachine& operator=(const PanelSlotMachine&) = delete;

    void Bind() override;
    // The goal line: spins left, the amount due and the money's progress toward it (the money
    // as the coin panel shows it at this moment, which counts down while a payment is made).
    void BindGoal(double shownMoney);
    Routine ProcessSpin() override;
    Routine ProcessAnim() override;
    Routine ProcessCollectCoin() override;
    Routine PlayAnim(AnimInfo ai);
    // What a cell's symbol earned this spin and why (base, additions, factors and who gave
    // each), from the coin records of the spin; false when it earned nothing this spin.
    bool ShowEarned(int instId);
    void HideEarned();
    UiNode* EarnedBox() const { return _earned; }
    // Fires the group's animation on its cells.
    void Trigger(const AnimInfo& ai);
    // The spin button: starts a spin while the loop waits for it, hurries one in progress.
    void OnSpinClick();
    // A press during a spin's animations plays the rest of them at `HurryScale` times the
    // speed, to the same result and saves, until the spin is resolved (`UpdateHurry`).
    void Hurry();
    // Every frame: the speed goes back once the spin is resolved.
    void UpdateHurry();
    bool Hurrying() const { return _hurrying; }
    static constexpr double HurryScale = 40;
    // The spin button looks pressable only while the loop waits for it (the scene tells it
    // every frame); presses at other times change nothing either way.
    void ShowSpinReady(bool ready);
    void SpinColumn(int x, float yOffset);
    Vec2 RoundToSlot(Vec2 p) const;

    // Effect channels of the audio backend (channel 0 is the music's).
    static constexpr int FirstEffectChannel = 1;
    static constexpr int EffectChannels = 8;
    // Plays an effect on the first idle effect channel, silent when "SoundsOn" is off.
    static void PlayEffect(const std::string& clip);
    // How the panel plays its effects; the audio manager takes this over once it exists.
    std::function<void(const std::string& clip)> PlaySound = PlayEffect;

    const std::vector<Slot>& Slots() const { return _slots; }
    UiNode& Root() const { return *_root; }
    UiNode& SpinButton() const { return *_btSpin; }
    UiNode& Grid() const;
    Vec2 SlotSize() const { return _slotSize; }
    const std::vector<std::string>& CoinSounds() const { return _coinSounds; }

  private:
    Routine ProcessColumn(int x, std::shared_ptr<int> finished);
    void BindCell(UiNode& cell, const SymbolPtr& d);

    UiNode* _root;
    PanelItemBar* _itemBar;
    PanelCoin* _coin;
    UiNode* _lbTurn;
    UiNode* _goalFill;
    UiNode* _lbRemove;
    UiNode* _lbReroll;
    CollectionPanel _slotGird;
    UiNode* _extrRoot;
    UiNode* _btSpin;
    Vec2 _slotSize{100, 100};
    std::vector<std::string> _coinSounds;
    float _spinSpeed = 20;
    float _spinTime = 0.4f;
    float _bounceTime = 0.2f;
    float _bounceHeight = 0.4f;
    float _columnDelay = 0.1f;
    std::string _spSpinReady;
    std::string _spSpinBusy;

    std::vector<Slot> _slots;
    bool _hurrying = false;
    // The coin records this panel collected in the last spin.
    std::vector<ValueCalculator::Coin> _spinCoins;
    UiNode* _earned = nullptr;
    int _earnedFor = 0;
    double _scaleBeforeHurry = 1;
    std::array<std::string, 4> _animId;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
