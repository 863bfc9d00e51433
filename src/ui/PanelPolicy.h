#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

// The user agreement and privacy policy: a rich text whose links open in the system browser.
// Opened with a callback it asks to agree or disagree; without one it only closes.
class PanelPolicy {
  public:
    struct LinkData {
        std::string id;
        std::string url;
    };
    // Pointer travel below which a release over a link is a tap.
    static constexpr float TapDistance = 10;

    static inline PanelPolicy* Instance = nullptr;
    // Opens an address in the system browser (the platform's; tests record it).
    static inline std::function<void(const std::string&)> OpenUrl;

    PanelPolicy(UiNode& root, std::vector<LinkData> links);
    ~PanelPolicy();
    PanelPolicy(const PanelPolicy&) = delete;
    PanelPolicy& operator=(const PanelPolicy&) = delete;

    void Popup(std::function<void(bool)> onClose);
    void Close(bool agree);
    // The link under the pointer, followed when the press was a tap.
    void OnClick(Vec2 world);

    UiNode& Root() const { return *_root; }
    const std::vector<LinkData>& Links() const { return _links; }

  private:
    Routine ProcessPointer();
    void FitToText();

    UiNode* _root;
    UiNode* _btAgree;
    UiNode* _btDisagree;
    UiNode* _btClose;
    std::string _file;
    UiNode* _lbContent;
    std::vector<LinkData> _links;
    std::function<void(bool)> _onClose;
    Vec2 _lastMousePoint;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
