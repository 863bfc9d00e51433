#pragma once
#include <memory>
#include <string>

#include "core/PlayScreens.h"
#include "engine/CallbackYield.h"
#include "engine/Routine.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// The task popup: a level's beginning, a task's review, its paid goal and its reward tokens.
// It only tells; the game loop has already changed the model.
class PanelTask : public IPanelTask {
  public:
    using State = IPanelTask::State;

    static constexpr int LevelBeginTextId = 28;
    // The greeting of a later level: its character's name and its number of tasks.
    static constexpr int NextLevelBeginTextId = 181;
    static constexpr int ReviewTextId = 29;
    static constexpr int TaskEndTextId = 31;
    static constexpr int ProgressTextId = 32;
    static constexpr int PaidOkTextId = 35;
    static constexpr int OkTextId = 36;
    static constexpr int TokenTextId = 37;
    static constexpr int RewardTextId = 38;
    static constexpr int RemoveRewardTextId = 200;
    static constexpr int RerollRewardTextId = 201;
    // Between the token grants; one grant alone sits in the middle.
    static constexpr float TokenGap = 40;

    static inline PanelTask* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelTask(UiNode& root);
    ~PanelTask() override;
    PanelTask(const PanelTask&) = delete;
    PanelTask& operator=(const PanelTask&) = delete;

    // Ends when the popup is closed, or at once when there is nothing to show.
    Routine ProcessPopUp(State st) override;
    // Shows without waiting (the task button's review).
    void PopUp(State st);
    void OnClose();

    UiNode& Root() const { return *_root; }
    bool Showing() const { return _root->Active(); }
    UiNode& OkButton() const { return *_btOk; }
    // The clip the next OK press plays.
    const std::string& Clip() const { return _clip; }

  private:
    void SetContent(const std::string& designerText);

    UiNode* _root;
    UiNode* _imgHead;
    UiNode* _lbProgress;
    UiNode* _lbContent;
    UiNode* _lbRemove;
    UiNode* _lbReroll;
    UiNode* _btOk;
    std::string _heads;
    std::string _clipClose;
    std::string _clipBuy;

    std::shared_ptr<CallbackYield> _waitClose;
    std::string _clip;
};

}  // namespace com::ostrune::fennicrest
