#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/IAdAdapter.h"
#include "services/ITapTapSdk.h"

namespace com::ostrune::fennicrest::testing {

// An advertising SDK the test answers by hand: loads and shows wait until answered.
class ScriptedAdAdapter : public IAdAdapter {
  public:
    std::vector<std::string> initialized;
    std::vector<std::function<void(bool)>> loads;  // every load asked, answered or not
    std::vector<std::function<void(bool)>> shows;

    void Initialize(const std::string& userId) override { initialized.push_back(userId); }
    void LoadRewardVideo(std::function<void(bool)> onLoaded) override {
        loads.push_back(std::move(onLoaded));
    }
    void ShowRewardVideo(std::function<void(bool)> onClosed) override {
        shows.push_back(std::move(onClosed));
    }
    void AnswerLoad(bool loaded, size_t index = npos) { Answer(loads, index, loaded); }
    void AnswerShow(bool verified, size_t index = npos) { Answer(shows, index, verified); }

  private:
    static constexpr size_t npos = static_cast<size_t>(-1);
    static void Answer(std::vector<std::function<void(bool)>>& asked, size_t index, bool value) {
        ASSERT_FALSE(asked.empty()) << "nothing was asked";
        asked[index == npos ? asked.size() - 1 : index](value);
    }
};

// A TapTap SDK the test scripts: logins and checks are answered when the test says, the
// anti-addiction kit speaks when the test says, and everything handed over is kept.
class ScriptedTapTapSdk : public ITapTapSdk {
  public:
    std::optional<TapTapConfig> config;
    std::optional<AntiAddictionConfig> kit;
    std::function<void(int, const std::string&)> kitMessage;
    std::function<void(const std::string&)> kitException;
    std::vector<std::pair<std::string, bool>> kitStarted;  // user identifier, TapTap user
    std::vector<UserAnswer> logins;
    std::string tapDbUser, tapDbName, tapDbServer;
    int logouts = 0;
    std::function<void()> pendingLogout;

    // What the remembered-login check finds; answered at once.
    std::optional<TapTapUser> currentUser;
    std::optional<TapTapError> currentUserError;
    bool authenticated = true;
    std::optional<TapTapError> authError;
    // Each answer of the check is given this many times (an SDK that answers twice).
    int answerTimes = 1;
    // Logout answers at once unless held.
    bool holdLogout = false;

    // False: a platform without the kit (a browser).
    bool available = true;
    bool Available() const override { return available; }
    void Init(const TapTapConfig& c) override { config = c; }
    void LoginWithTapTap(UserAnswer answer) override { logins.push_back(std::move(answer)); }
    int currentUserAsks = 0;
    void GetCurrentUser(UserAnswer answer) override {
        ++currentUserAsks;
        for (int i = 0; i < answerTimes; ++i) answer(currentUser, currentUserError);
    }
    void IsAuthenticated(const TapTapUser&,
                         std::function<void(bool, std::optional<TapTapError>)> answer) override {
        for (int i = 0; i < answerTimes; ++i) answer(authenticated, authError);
    }
    void Logout(std::function<void()> done) override {
        ++logouts;
        if (holdLogout)
            pendingLogout = std::move(done);
        else
            done();
    }
    void InitAntiAddiction(const AntiAddictionConfig& c,
                           std::function<void(int, const std::string&)> onMessage,
                           std::function<void(const std::string&)> onException) override {
        kit = c;
        kitMessage = std::move(onMessage);
        kitException = std::move(onException);
    }
    void StartAntiAddiction(const std::string& userIdentifier, bool isTapUser) override {
        kitStarted.emplace_back(userIdentifier, isTapUser);
    }
    void SetTapDbUser(const std::string& userId) override { tapDbUser = userId; }
    void SetTapDbName(const std::string& name) override { tapDbName = name; }
    void SetTapDbServer(const std::string& server) override { tapDbServer = server; }

    // The latest login's answer.
    void LoginSucceeds(const TapTapUser& user) { logins.back()(user, std::nullopt); }
    void LoginFails(int code, const std::string& message, bool fromSdk = true) {
        logins.back()(std::nullopt, TapTapError{code, message, fromSdk});
    }
};

// A TapTap user with an object id and a nickname.
inline TapTapUser TapUser(const std::string& objectId, std::optional<std::string> nickname = {}) {
    TapTapUser user;
    user.objectId = objectId;
    if (nickname) user.attributes["nickname"] = *nickname;
    return user;
}

}  // namespace com::ostrune::fennicrest::testing
