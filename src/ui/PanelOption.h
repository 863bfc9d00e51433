#pragma once
#include <string>

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// The options popup, from the menu and from the play screen: sounds, music, fast play and spin
// animations, the account and policy popups, and one confirm button that leaves the run for the
// menu during play and offers to reset the saved game in the menu.
class PanelOption {
  public:
    static constexpr const char* ShowAnimationKey = "ShowAnimation";
    static constexpr const char* AccelerateKey = "Accelerate";
    static constexpr int BackToMenuTextId = 18;
    static constexpr int ResetTextId = 19;
    static constexpr int ResetQuestionTextId = 20;
    // Tips in a scene without the account or policy popup.
    static constexpr int AccountMissingTextId = 148;
    static constexpr int PolicyMissingTextId = 149;
    // Presses of the hidden debug button beyond which the debug panel opens, unless the layout
    // sets "_debugClicks".
    static constexpr int DefaultDebugClicks = 10;

    static inline PanelOption* Instance = nullptr;

    // The stored switches; on exactly when the stored value is 1.
    static bool ShowAnimation();
    static bool Accelerate();

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelOption(UiNode& root);
    ~PanelOption();
    PanelOption(const PanelOption&) = delete;
    PanelOption& operator=(const PanelOption&) = delete;

    // `playing`: opened from the play screen rather than the menu.
    void PopUp(bool playing);
    void Bind();
    void Hide() { _root->SetActive(false); }

    UiNode& Root() const { return *_root; }
    bool Showing() const { return _root->Active(); }
    bool IsPlaying() const { return _isPlaying; }
    int DebugClicks() const { return _nCashClick; }
    int DebugThreshold() const { return _debugThreshold; }

  private:
    void OnSounds();
    void OnMusic();
    void OnAccel();
    void OnAnim();
    void OnAccount();
    void OnPolicy();
    void OnConfirm();
    void OnDebug();
    void ShowSwitch(UiNode& button, bool on);

    UiNode* _root;
    UiNode* _btSounds;
    UiNode* _btMusic;
    UiNode* _btAccel;
    UiNode* _btAnim;
    UiNode* _btClose;
    UiNode* _btAccount;
    UiNode* _btPolicy;
    UiNode* _btConfirm;
    UiNode* _btDebug;
    std::string _spOn;
    std::string _spOff;
    int _debugThreshold = DefaultDebugClicks;

    int _nCashClick = 0;
    bool _isPlaying = false;
};

}  // namespace com::ostrune::fennicrest
