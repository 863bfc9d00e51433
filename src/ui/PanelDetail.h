#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// The detail of one symbol: name, picture, rarity, coins, owned count and description, with
// the symbol's action (remove a mark, use an item, switch an item) when an instance is given.
// Symbols named in the description open their own page on a tap; close goes back a page.
class PanelDetail {
  public:
    static constexpr int RemoveTextId = 10;
    static constexpr int UseTextId = 11;
    static constexpr int NotOwnedTextId = 23;
    static constexpr int NoActionTextId = 24;
    static constexpr int AskRemoveTextId = 25;
    static constexpr int NoTokenTextId = 26;
    static constexpr int AskUseTextId = 27;
    static constexpr int CannotRemoveTextId = 39;
    static constexpr int GoneTextId = 202;
    static constexpr const char* DisabledSprite = "btn_disabled";
    // The kinds' names: 标记, 道具, 精华.
    static constexpr int MarkNameTextId = 63;
    static constexpr double TipSeconds = 1.5;
    // Pointer travel, in logical pixels, from which a press on the description is no tap.
    static constexpr float TapTravel = 10;

    // One page of the back stack: a symbol id and its instance (0: none).
    struct His {
        int pid = 0;
        int iid = 0;
    };

    static inline PanelDetail* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelDetail(UiNode& root);
    ~PanelDetail();
    PanelDetail(const PanelDetail&) = delete;
    PanelDetail& operator=(const PanelDetail&) = delete;

    // Opens a page; the action is offered only when `instId` > 0. `onClose` (replacing any
    // earlier one) runs when the last page is closed.
    void Popup(int protoId, int instId, std::function<void()> onClose);
    void Bind(int pid, int iid);
    void OnClose();
    // Follows the description symbol under the pointer.
    void OnClick();

    UiNode& Root() const { return *_root; }
    bool Showing() const { return _root->Active(); }
    const std::vector<His>& History() const { return _history; }
    UiNode& CloseButton() const { return *_btClose; }
    UiNode& ActionButton() const { return *_button; }
    UiNode& Description() const { return *_lbDesc; }

  private:
    void BindButton(const std::string& sprite, const std::string& text,
                    std::function<void()> action);
    void Remove(int pid, int iid);
    void Use(int pid, int iid);
    void Toggle(int pid, int iid);
    // Redraws the page of `pid` with its first owned instance, or none.
    void BindFirstInstance(int pid);
    Routine ProcessTap();

    UiNode* _root;
    UiNode* _btClose;
    UiNode* _lbTitle;
    UiNode* _imgIcon;
    Color _cornerInk{0.36f, 0.16f, 0.04f, 1};  // the layout's colour of the corner labels
    UiNode* _imgRare;
    UiNode* _product;
    UiNode* _lbDesc;
    UiNode* _lbCount;
    UiNode* _button;
    UiNode* _lbNone;
    std::string _spButton;
    std::string _spToggleOn;
    std::string _spToggleOff;

    std::function<void()> _onclose;
    Vec2 _lastMousePoint;
    // A press seen while the page was up: the release of the press that opened it is no tap.
    bool _pressSeen = false;
    std::vector<His> _history;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
