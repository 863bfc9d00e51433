#pragma once
#include <string>

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// The developer panel: shortcuts into the running game. The options panel opens it.
// Its inputs are text fields: the symbol id and the amount are typed, the fingerprint copied.
class PanelDebug {
  public:
    static inline PanelDebug* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelDebug(UiNode& root);
    ~PanelDebug();
    PanelDebug(const PanelDebug&) = delete;
    PanelDebug& operator=(const PanelDebug&) = delete;

    void Show() { _root->SetActive(true); }
    void Hide() { _root->SetActive(false); }

    void OnAddSymbol();
    void OnUnlock();
    void OnToken();
    void OnJump();
    void OnClearPref();
    void OnAddCoin();
    void OnSubCoin();
    void OnSha1();

    UiNode& Root() const { return *_root; }
    UiNode& SymbolInput() const { return *_inputSymbolID; }
    UiNode& CoinInput() const { return *_inputCoin; }
    UiNode& Sha1Input() const { return *_inputSha1; }

  private:
    void AddCoin(int sign);

    UiNode* _root;
    UiNode* _inputSymbolID;
    UiNode* _btAddSymbol;
    UiNode* _btUnlock;
    UiNode* _btToken;
    UiNode* _btJump;
    UiNode* _btClearPref;
    UiNode* _btAddCoin;
    UiNode* _btSubCoin;
    UiNode* _inputCoin;
    UiNode* _inputSha1;
    UiNode* _btSha1;
    UiNode* _btClose;
};

}  // namespace com::ostrune::fennicrest
