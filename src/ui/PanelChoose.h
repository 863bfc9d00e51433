#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayScreens.h"
#include "engine/CallbackYield.h"
#include "engine/Routine.h"
#include "engine/ui/UiNode.h"
#include "ui/CollectionPanel.h"

namespace com::ostrune::fennicrest {

struct DealRequest;

// Shows one offer of the dealer as cards: pick one, pick a video card after a rewarded video,
// skip, or spend a reroll token on fresh options. Active exactly while ProcessChoose runs.
class PanelChoose : public IPanelChoose {
  public:
    // Text ids: title and empty label are offset by the symbol type.
    static constexpr int TitleTextBase = 1;
    static constexpr int EmptyTextBase = 4;
    static constexpr int TaskTextId = 8;
    static constexpr int RerollTextId = 12;
    static constexpr const char* VideoSource = "pick3in1";
    // Where the cards sit: step between card centres, at most the template's own width.
    static constexpr float ListWidth = 660;
    // Between reroll and skip; the row is centred on the buttons shown.
    static constexpr float ButtonGap = 60;

    static inline PanelChoose* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelChoose(UiNode& root);
    ~PanelChoose() override;
    PanelChoose(const PanelChoose&) = delete;
    PanelChoose& operator=(const PanelChoose&) = delete;

    Routine ProcessChoose(DealRequest& req, std::function<void(DealRequest&)> onReroll) override;
    void UpdatePanel();
    void BindList();
    void OnChoose(bool isVideo, int dataId);
    void OnIgnore();
    // Steps the offer aside to look at the board and the bar, or brings it back.
    void Peek(bool on);
    bool Peeking() const { return _peeking; }
    void OnReroll();

    // The tutorial's scripted offers (its steps 3 and 6 hand them over).
    static constexpr std::array<int, 3> TutorialStep3Options{1001, 1004, 1002};
    static constexpr std::array<int, 3> TutorialStep6Options{1001, 1003, 1002};
    void SetTutorialStep3Options();
    void SetTutorialStep6Options();

    UiNode& Root() const { return *_root; }
    // The request on show, nullptr when none.
    DealRequest* Request() const { return _request; }
    // True while the routine waits for an answer.
    bool WaitingForChoice() const { return _waitChoose && _waitChoose->KeepWaiting(); }
    // The bound card of option `index` (in the request's order), nullptr past the last.
    UiNode* Card(int index) const;
    UiNode& RerollButton() const { return *_btReroll; }
    UiNode& IgnoreButton() const { return *_btIgnore; }

  private:
    void ApplyBackground(const std::array<std::string, 2>& sprites);
    void BindCard(UiNode& view, int id);
    void PlaceCards();
    void ReplaceOptions(const std::array<int, 3>& ids);

    UiNode* _root;
    std::array<std::string, 2> _bkgMark;
    std::array<std::string, 2> _bkgItem;
    std::array<std::string, 2> _bkgEssence;
    CollectionPanel _list;
    UiNode* _lbTitle;
    UiNode* _lbEmpty;
    UiNode* _lbTask;
    UiNode* _imgBkg;
    UiNode* _imgBar;
    UiNode* _btReroll;
    UiNode* _btIgnore;
    UiNode* _btPeek = nullptr;
    UiNode* _btBack = nullptr;
    bool _peeking = false;
    float _shade = 1;

    DealRequest* _request = nullptr;
    std::function<void(DealRequest&)> _onReroll;
    std::shared_ptr<CallbackYield> _waitChoose;
};

}  // namespace com::ostrune::fennicrest
