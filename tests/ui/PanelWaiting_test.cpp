/*
 * Checks a waiting cover that turns its sign while shown, and a label that shows the platform's
 * version text. The cover is switched by the static Show and Hide, which reach the panel built in
 * SetUp, so that panel must exist first. Rotation is read back after simulated time has been
 * advanced.
 */
#include <gtest/gtest.h>

#include "engine/HostPlatform.h"
#include "ui/PanelVersion.h"
#include "ui/PanelWaiting.h"
#include "ui/PopupFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class PanelWaitingTest : public PopupFixture {
  protected:
    void SetUp() override {
        Begin(OneMark(101), false);
        panel = Build<PanelWaiting>("PanelWaiting");
    }
    void TearDown() override {
        panel.reset();
        PopupFixture::TearDown();
    }
    std::unique_ptr<PanelWaiting> panel;
};

TEST_F(PanelWaitingTest, TheCoverSpinsItsSignClockwiseWhileShown) {
    EXPECT_FALSE(Visible("PanelWaiting/content"));
    PanelWaiting::Show();
    EXPECT_TRUE(panel->Showing());
    EXPECT_TRUE(Visible("PanelWaiting/content"));
    Advance(0.25);
    // A full turn takes one second and clockwise is negative: 0.25 s gives -90, and 0.75 s in
    // total gives -270.
    EXPECT_NEAR(panel->Sign().Rotation, -90, 0.5);
    Advance(0.5);
    EXPECT_NEAR(panel->Sign().Rotation, -270, 0.5);

    PanelWaiting::Hide();
    EXPECT_FALSE(Visible("PanelWaiting/content"));
    float rotation = panel->Sign().Rotation;
    Advance(0.5);
    EXPECT_EQ(panel->Sign().Rotation, rotation) << "no update while hidden";
}

TEST_F(PanelWaitingTest, TheSignTurnsOnGameTime) {
    PanelWaiting::Show();
    Scheduler::Instance().SetTimeScale(2);
    for (int i = 0; i < 6; ++i) Frames();  // 0.1 real seconds
    Scheduler::Instance().SetTimeScale(1);
    // At double scale 0.1 real seconds are 0.2 game seconds: 0.2 * -360 = -72, where real time
    // would give -36.
    EXPECT_NEAR(panel->Sign().Rotation, -72, 0.5);
}

TEST_F(PanelWaitingTest, TheVersionLabelReadsVAndTheVersion) {
    auto version = Build<PanelVersion>("PanelVersion");
    EXPECT_EQ(Text("PanelVersion/text"), "V" + HostPlatform::Current().VersionText());
    EXPECT_EQ(Text("PanelVersion/text").substr(0, 1), "V");
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
