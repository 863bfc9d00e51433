#pragma once
#include <string>
#include <vector>

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// The screen of the "menu" scene: new game, continue, options, and the level choice, a paged
// view with one character card per level (dark and anonymous while the level is locked).
// Choosing a level stores it in the archive and opens the "main" scene on a new run.
class PanelMenu {
  public:
    static constexpr int StartTextId = 16;
    static constexpr int ContinueTextId = 17;
    static constexpr int HeightTextId = 13;
    static constexpr int WeightTextId = 14;
    static constexpr int FiguresTextId = 15;
    // Asked before a new run replaces the stored one.
    static constexpr int ReplaceRunTextId = 167;
    static constexpr const char* PageName = "menu";

    static inline PanelMenu* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelMenu(UiNode& root);
    ~PanelMenu();
    PanelMenu(const PanelMenu&) = delete;
    PanelMenu& operator=(const PanelMenu&) = delete;

    void OnNewGame();
    void OnContinue();
    void OnBack();
    // A stored run is replaced only after the player says so.
    void OnSelected(int level);
    void StartLevel(int level);
    void OnGirlCentered(int newPos, int oldPos);

    UiNode& Root() const { return *_root; }
    UiNode& StartButton() const { return *_btStart; }
    UiNode& ContinueButton() const { return *_btContinue; }
    UiNode& OptionButton() const { return *_btOption; }
    UiNode& Levels() const { return *_panelLevels; }
    UiNode& Snaper() const { return *_snaper; }
    UiNode& PrevButton() const { return *_btPrev; }
    UiNode& NextButton() const { return *_btNext; }
    UiNode& BackButton() const { return *_btBack; }
    // The pages in view order, one per level row (the template first).
    const std::vector<UiNode*>& Pages() const { return _pages; }
    // The page of a level id, -1 when no row has it.
    int PageOfLevel(int level) const;
    int CentredPage() const;
    const std::string& Music() const { return _bgm; }

  private:
    void ShowTitleCards() const;
    void EnsurePages(size_t count);
    void ShowPortrait(UiNode& head, const std::string& sprite) const;

    UiNode* _root;
    UiNode* _btStart;
    UiNode* _btContinue;
    UiNode* _btOption;
    std::string _bgm;
    UiNode* _panelLevels;
    UiNode* _girlTemplate;
    UiNode* _snaper;
    std::string _heads;
    UiNode* _btPrev;
    UiNode* _btNext;
    UiNode* _btBack;
    std::vector<UiNode*> _pages;
};

}  // namespace com::ostrune::fennicrest
