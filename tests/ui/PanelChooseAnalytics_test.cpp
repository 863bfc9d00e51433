/*
 * Checks that one press of the reroll button sends its two analytics events in order and that a
 * press without a token adds none. The panel's routine hands the request to the real dealer, and
 * the observer hook collects the name of each event that reaches the service.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Dealer.h"
#include "core/GameController.h"
#include "save/ArchiveManager.h"
#include "core/PlayScreens.h"
#include "services/AnalyticsManager.h"
#include "ui/PanelChoose.h"
#include "ui/PopupFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// The choose panel on a board whose screens report to the analytics service.
class PanelChooseAnalyticsTest : public PopupFixture {
  protected:
    std::vector<std::string> events;

    void TearDown() override {
        // The observer lambda captures this fixture while the service is a singleton that outlives
        // it, so the hook is cleared before anything is destroyed.
        AnalyticsManager::Instance().Observer = nullptr;
        choose.reset();
        PopupFixture::TearDown();
    }
    std::unique_ptr<PanelChoose> choose;
};

TEST_F(PanelChooseAnalyticsTest, ARerollIsReportedOnceTheTokenIsSpent) {
    tables.Symbol(1003, "s1001", 1, nullptr, 1, 1, 20);
    // The third argument gives a single reroll token, so the first press below succeeds and the
    // second finds none left.
    Begin(OneMark(101, 0, 1), false);
    choose = Build<PanelChoose>("PanelChoose");
    PlayScreens::Current().Analytics = &AnalyticsManager::Instance();
    AnalyticsManager::Instance().Observer = [this](const AnalyticsManager::Event& e) {
        events.push_back(e.hook);
    };
    DealRequest request;
    request.symbolType = SymbolType::Mark;
    request.optionCount = 3;
    request.options = std::vector<int>{1001, 1001, 1001};
    auto handle = Start(
        choose->ProcessChoose(request, [](DealRequest& r) { Dealer::Instance().OnReroll(r); }));

    ASSERT_TRUE(Press("PanelChoose/bkg/reroll"));
    EXPECT_EQ(events, (std::vector<std::string>{"OnSymbolPass", "OnUseReroll"}));
    EXPECT_EQ(ArchiveManager::Archive().levelTraceInfo.tokenReroll, 0)
        << "the statistics are taken after the token is spent";
    EXPECT_FALSE(Press("PanelChoose/bkg/reroll")) << "no token left";
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
