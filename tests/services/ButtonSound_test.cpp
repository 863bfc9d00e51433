/*
 * Sends pointer events to a single button and checks which clips reach the recording audio
 * backend. Queue collects events and Frame handles them, first in Input and then in the
 * scheduler's routines. Clicks have two sources: a ButtonSound that a test attaches, and the
 * ButtonClicks watcher that starts with the audio manager and leaves a button with its own sound
 * alone. The last test needs no input and checks how ButtonActivor switches a button's look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/ui/UiNode.h"
#include "services/AudioTestSupport.h"
#include "services/ButtonActivor.h"
#include "services/ButtonSound.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// A full-screen root with one 100 x 100 button in the middle of the screen.
class ButtonSoundTest : public AudioFixture {
  protected:
    void SetUp() override {
        // Runs first because it installs the backend and starts the watcher that the clicks below
        // depend on.
        AudioFixture::SetUp();
        Input::Instance().Reset();
        root = std::make_shared<UiNode>("root");
        root->AnchorMin = {0, 0};
        root->AnchorMax = {1, 1};
        // With the anchors at both corners, a size of 0 adds nothing to the stretched area, so the
        // root covers exactly the screen.
        root->Size = {0, 0};
        // A plain pointer into the tree that `root` owns, valid as long as the root lives. Neither
        // size nor anchors are set, so the button keeps the node's defaults.
        button = &root->AddChild("button");
        button->Button.emplace();
        button->Image.emplace();
        button->Button->AddHandler([this] { ++presses; });
    }
    void TearDown() override {
        // The sound was built on a button that `root` owns, so it has to go before the tree does.
        sound.reset();
        root.reset();
        Input::Instance().Reset();
        AudioFixture::TearDown();
    }
    // One frame as the game runs it: input first, then the routines.
    void Frame() {
        Input::Instance().ProcessFrame(root.get());
        // Qualified because this method's own name hides the frame length of the base class. The
        // routines run after the input, so they can see what this frame's events did.
        Scheduler::Instance().Advance(AudioFixture::Frame);
    }
    // Nothing is handled until the next Frame, so a press and a release queued together fall into
    // one frame.
    void Queue(Input::EventKind kind, Vec2 p) { Input::Instance().Queue({kind, p, {}}); }

    // The button reaches 50 units from here, from 310 to 410 across and from 590 to 690 in height;
    // Outside hits only the root.
    static constexpr Vec2 Centre{360, 640};
    static constexpr Vec2 Outside{50, 50};
    UiNodePtr root;
    UiNode* button = nullptr;
    std::unique_ptr<ButtonSound> sound;
    int presses = 0;
};

TEST_F(ButtonSoundTest, AClickOnAnInteractableButtonSounds) {
    sound = std::make_unique<ButtonSound>(*button, "click");
    Queue(Input::EventKind::PointerDown, Centre);
    Frame();
    // The sound notes at the press whether the button could be used, and the release goes by that
    // note.
    EXPECT_TRUE(sound->interactable);
    EXPECT_TRUE(Backend().PlayedClips().empty()) << "not on the press";
    Queue(Input::EventKind::PointerUp, Centre);
    Frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Backend().PlayedClips(), std::vector<std::string>{"click"});

    // A tap within one frame too; a release elsewhere is no click.
    Queue(Input::EventKind::PointerDown, Centre);
    Queue(Input::EventKind::PointerUp, Centre);
    Frame();
    EXPECT_EQ(Backend().PlayedClips().size(), 2u);
    Queue(Input::EventKind::PointerDown, Centre);
    Frame();
    Queue(Input::EventKind::PointerUp, Outside);
    Frame();
    EXPECT_EQ(Backend().PlayedClips().size(), 2u);
}

TEST_F(ButtonSoundTest, AButtonDisabledAtThePressStaysSilentEvenIfEnabledBeforeRelease) {
    sound = std::make_unique<ButtonSound>(*button, "click");
    button->Button->interactable = false;
    Queue(Input::EventKind::PointerDown, Centre);
    Frame();
    EXPECT_FALSE(sound->interactable);
    // Enabled again before the release, so only the state kept from the press can still silence
    // the click.
    button->Button->interactable = true;
    Queue(Input::EventKind::PointerUp, Centre);
    Frame();
    EXPECT_TRUE(Backend().PlayedClips().empty());
}

TEST_F(ButtonSoundTest, TheHoverSoundPlaysOnEnteringAnInteractableButton) {
    sound = std::make_unique<ButtonSound>(*button, "click", "hover");
    // Puts the pointer at a known place off the button first, so that the next move is a real
    // entry.
    Queue(Input::EventKind::PointerMove, Outside);
    Frame();
    Queue(Input::EventKind::PointerMove, Centre);
    Frame();
    // Still on the button, so it is a move and not a second entry.
    Queue(Input::EventKind::PointerMove, Vec2{365, 645});
    Frame();
    EXPECT_EQ(Backend().PlayedClips(), std::vector<std::string>{"hover"}) << "once per entry";

    button->Button->interactable = false;
    Queue(Input::EventKind::PointerMove, Outside);
    Frame();
    Queue(Input::EventKind::PointerMove, Centre);
    Frame();
    EXPECT_EQ(Backend().PlayedClips().size(), 1u);
}

TEST_F(ButtonSoundTest, WithoutAHoverClipEnteringIsSilent) {
    sound = std::make_unique<ButtonSound>(*button, "click");
    Queue(Input::EventKind::PointerMove, Centre);
    Frame();
    EXPECT_TRUE(Backend().PlayedClips().empty());
}

// No panel wires these: the watcher that the audio manager's Initialize starts clicks them.
TEST_F(ButtonSoundTest, EveryButtonClicksWithoutWiring) {
    EXPECT_TRUE(ButtonClicks::Instance().Running());
    Queue(Input::EventKind::PointerDown, Centre);
    Queue(Input::EventKind::PointerUp, Centre);
    Frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Backend().PlayedClips(), std::vector<std::string>{ButtonClicks::DefaultClip});

    // Not a click: a release elsewhere, a release without a press, a disabled button.
    Queue(Input::EventKind::PointerDown, Centre);
    Frame();
    Queue(Input::EventKind::PointerUp, Outside);
    Frame();
    Queue(Input::EventKind::PointerUp, Centre);
    Frame();
    button->Button->interactable = false;
    Queue(Input::EventKind::PointerDown, Centre);
    Queue(Input::EventKind::PointerUp, Centre);
    Frame();
    EXPECT_EQ(Backend().PlayedClips().size(), 1u);
}

TEST_F(ButtonSoundTest, ADragThatScrollsAListIsNoClick) {
    root->Scroll.emplace();
    root->Scroll->Attach(root.get());
    Queue(Input::EventKind::PointerDown, Centre);
    Frame();
    // 40 units are less than the 50 to the button's edge, so the pointer never leaves it. What
    // cancels the click is the drag, not a release elsewhere.
    Queue(Input::EventKind::PointerMove, Vec2{Centre.x, Centre.y + 40});
    Frame();
    Queue(Input::EventKind::PointerUp, Centre);
    Frame();
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(Backend().PlayedClips().empty());
}

TEST_F(ButtonSoundTest, ALayoutGivesAButtonItsOwnClipOrSilence) {
    struct Case {
        nlohmann::ordered_json fields;
        std::vector<std::string> played;
    };
    // A layout without fields is a JSON null and gives the default clip, as does one that holds
    // only unrelated fields; a name under _click replaces the default.
    const std::vector<Case> cases = {
        {nullptr, {"click"}},
        {{{"_click", "reroll"}}, {"reroll"}},
        {{{"_click", ""}}, {}},
        {{{"_other", 1}}, {"click"}},
    };
    for (const auto& c : cases) {
        // Changed on the same live button between clicks, so the clip has to be read when the
        // click happens and not remembered from before.
        button->FieldsJson = c.fields;
        Backend().ClearCalls();
        Queue(Input::EventKind::PointerDown, Centre);
        Queue(Input::EventKind::PointerUp, Centre);
        Frame();
        EXPECT_EQ(Backend().PlayedClips(), c.played) << c.fields.dump();
    }
}

TEST_F(ButtonSoundTest, AButtonWithASoundOfItsOwnClicksOnce) {
    sound = std::make_unique<ButtonSound>(*button, "pop");
    Queue(Input::EventKind::PointerDown, Centre);
    Queue(Input::EventKind::PointerUp, Centre);
    Frame();
    // A single entry shows that the watcher held back; otherwise its default click would be in the
    // list as well.
    EXPECT_EQ(Backend().PlayedClips(), std::vector<std::string>{"pop"});
    // Destroying the sound hands the button back to the watcher, with nothing else to undo.
    sound.reset();
    Queue(Input::EventKind::PointerDown, Centre);
    Queue(Input::EventKind::PointerUp, Centre);
    Frame();
    EXPECT_EQ(Backend().PlayedClips(), (std::vector<std::string>{"pop", "click"}))
        << "back to the default click";
}

TEST_F(ButtonSoundTest, TheActivorSwitchesTheButtonItsActiveTextsAndImages) {
    UiNode& label = button->AddChild("label");
    label.Text.emplace();
    UiNode& hidden = button->AddChild("hidden");
    hidden.Text.emplace();
    // Hidden before the switch, so its text must keep the white it starts with while the visible
    // label turns grey.
    hidden.SetActive(false);
    const Color normal{1, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    // Each image entry names a node, its sprite while the button is usable and its sprite while it
    // is not.
    ButtonActivor activor(*button, normal, grey, {{button, "btn_ok", "btn_disabled"}});

    activor.SetInteractive(false);
    EXPECT_FALSE(activor.Interactive());
    EXPECT_FALSE(button->Button->interactable);
    EXPECT_EQ(label.Text->color, grey);
    EXPECT_EQ(hidden.Text->color, normal) << "inactive texts are left alone";
    EXPECT_EQ(button->Image->sprite, "btn_disabled");

    activor.SetInteractive(true);
    EXPECT_TRUE(activor.Interactive());
    EXPECT_EQ(label.Text->color, normal);
    EXPECT_EQ(button->Image->sprite, "btn_ok");
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
