#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/ui/UiNode.h"
#include "services/LoginTypes.h"

namespace com::ostrune::fennicrest {

// The guest login: a real-name verification (name and identity-card number checked by the
// verification service) before a guest account is made for this device. The name and the
// number are sent to the service and nowhere else: never logged, stored or kept.
class PanelLogin {
  public:
    using Finish = std::function<void(LoginResult, const std::string& account)>;
    static constexpr const char* AccountKey = "GuestAccount1";
    static constexpr const char* AccountPrefix = "guest_";
    // Answers of the service: 0 a verified adult, 1 under age, 2 anything else.
    static constexpr int ResponseAdult = 0;
    static constexpr int ResponseUnderAge = 1;
    static constexpr int ResponseOther = 2;

    static inline PanelLogin* Instance = nullptr;

    // The stored guest account ("guest_" and the device identifier), empty when none.
    static std::string NativeAccount();
    static void SetNativeAccount(const std::string& account);
    // The 8 characters after "guest_" of an account longer than 14; else empty.
    static std::string NativeName();
    // The preset test account is signed in: every level counts as unlocked.
    static bool Shigmma();
    static bool CheckLogin() { return !NativeAccount().empty(); }
    static inline ProfileType LoginType = ProfileType::Guest;
    static inline std::string LoginNickName;

    explicit PanelLogin(UiNode& root);
    ~PanelLogin();
    PanelLogin(const PanelLogin&) = delete;
    PanelLogin& operator=(const PanelLogin&) = delete;

    void PopUp(Finish onFinish);
    void OnSubmit();
    void OnQuit();
    void OnClose();

    UiNode& Root() const { return *_root; }
    int Response() const { return _response; }
    // A verification request is running.
    bool Requesting() const { return _routines.Count() > 0; }

  private:
    Routine ProcessVerify(std::string name, std::string idCard);
    void ShowAnswer(const std::string& text);
    void Answer(LoginResult result, const std::string& account);

    UiNode* _root;
    UiNode* _panelInput;
    UiNode* _iptName;
    UiNode* _iptId;
    UiNode* _btSubmit;
    UiNode* _btQuit;
    UiNode* _panelResponse;
    UiNode* _lbResponse;
    UiNode* _btClose;
    Finish _onFinish;
    int _response = ResponseAdult;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
