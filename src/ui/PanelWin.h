#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayScreens.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// The result popup of a level: a win offers endless play, a loss a revival paid by a rewarded
// video while a revival token is left and the task is not the level's final one.
class PanelWin : public IPanelWin {
  public:
    static constexpr int WinTextId = 21;
    static constexpr int LoseTextId = 22;
    static constexpr const char* RevivalSource = "revival";
    // Between the buttons of the row, which is centred on whatever is offered.
    static constexpr float ButtonGap = 40;

    static inline PanelWin* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelWin(UiNode& root);
    ~PanelWin() override;
    PanelWin(const PanelWin&) = delete;
    PanelWin& operator=(const PanelWin&) = delete;

    // `onChoose(true)`: play goes on (endless, or revived); false: the player closed it.
    void Popup(bool win, std::function<void(bool)> onChoose) override;

    UiNode& Root() const { return *_root; }
    bool Showing() const { return _root->Active(); }
    UiNode& CloseButton() const { return *_btClose; }
    UiNode& RevivalButton() const { return *_btRevival; }
    UiNode& EndlessButton() const { return *_btEndless; }
    UiNode& EndlessTip() const { return *_endlessTip; }
    UiNode* Summary() const { return _lbSummary; }

  private:
    void OnRevival(const std::function<void(bool)>& onChoose);
    void CentreButtons();

    UiNode* _root;
    UiNode* _lbTitle;
    UiNode* _img;
    UiNode* _lbSummary;
    std::string _spWin;
    std::string _spLose;
    UiNode* _btClose;
    UiNode* _btRevival;
    UiNode* _btEndless;
    UiNode* _endlessTip;
    // Bumped by every Popup, so a video answer for an earlier one is dropped.
    int _shown = 0;
};

}  // namespace com::ostrune::fennicrest
