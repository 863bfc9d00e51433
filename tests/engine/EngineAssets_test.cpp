/*
 * Checks that sprites and audio clips are found in the assets folder, and that the headless audio
 * backend keeps correct books on what is playing. The fixture points the process-wide assets
 * folder at a scratch directory and empties the shared sprite sheet before and after a test. A
 * test writes atlas or clip files first and looks names up afterwards, so the sheet has to be
 * empty when its files appear.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Sprites.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/ui/UiNode.h"
#include "support/OddFiles.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest {
namespace {

class EngineAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        enginetest::ResetEngine();
        _dir = testing::ScratchDir("assets");
        std::filesystem::create_directories(_dir / "Symbol");
        std::filesystem::create_directories(_dir / "Audio");
        SetAssetsDir(_dir);
        SpriteSheet::Instance().Clear();
    }
    void TearDown() override {
        // The folder setting and the sheet are shared by the whole process, so both are reset
        // before the directory they refer to is deleted.
        SetAssetsDir({});
        SpriteSheet::Instance().Clear();
        std::filesystem::remove_all(_dir);
    }
    std::filesystem::path _dir;
};

TEST_F(EngineAssets, SpritesComeFromTheAtlasJsonAndMissingOnesAreAbsent) {
    // The temporary stream closes at the end of this statement, so the JSON is on disk before the
    // first lookup.
    std::ofstream(_dir / "Symbol" / "Symbol Atlas.json")
        << R"({"frames": {"1001": {"x": 0, "y": 0, "w": 64, "h": 48}}})";
    // No UI atlas at all: lookups still answer.
    auto& sheet = SpriteSheet::Instance();
    EXPECT_TRUE(sheet.Has("1001"));
    EXPECT_EQ(sheet.PixelSize("1001"), (Vec2{64, 48}));
    EXPECT_FALSE(sheet.Has("9999"));
    EXPECT_EQ(sheet.PixelSize("9999"), Vec2{});
    ASSERT_EQ(sheet.Atlases().size(), 1u);
    EXPECT_EQ(sheet.Atlases()[0].name, "Symbol/Symbol Atlas");

    UiNode node("icon");
    node.Image = UiImage{"1001"};
    node.Image->SetNativeSize(node);
    EXPECT_EQ(node.Size, (Vec2{64, 48}));
    // PixelSize answers a default Vec2 for 9999; SetNativeSize must not copy that over the 64 by
    // 48 already set.
    node.Image->sprite = "9999";
    node.Image->SetNativeSize(node);
    EXPECT_EQ(node.Size, (Vec2{64, 48})) << "an unknown sprite leaves the size";
}

TEST_F(EngineAssets, ANewAssetsFolderReloadsTheSheet) {
    EXPECT_FALSE(SpriteSheet::Instance().Has("2001")) << "nothing in the empty folder";
    const auto other = _dir / "other";
    std::filesystem::create_directories(other / "UI");
    std::ofstream(other / "UI" / "UI Atlas.json")
        << R"({"frames": {"2001": {"x": 0, "y": 0, "w": 8, "h": 8}}})";
    // There is no Clear() here: changing the folder must be enough, even though the lookup above
    // already went to the old one.
    SetAssetsDir(other);
    EXPECT_TRUE(SpriteSheet::Instance().Has("2001"));
}

TEST_F(EngineAssets, AnUnreadableAtlasIsSkipped) {
    // This is valid JSON of the wrong shape, a number where the frames object belongs; the lookup
    // must answer false and not throw.
    std::ofstream(_dir / "Symbol" / "Symbol Atlas.json") << R"({"frames": 3})";
    EXPECT_FALSE(SpriteSheet::Instance().Has("1001"));
}

TEST_F(EngineAssets, AnAtlasDescriptionThatIsNoPlainFileIsSkipped) {
    for (const auto& c : testing::OddFiles()) {
        SCOPED_TRACE(c.what);
        const auto atlas = _dir / "Symbol" / "Symbol Atlas.json";
        // The previous kind may have left something other than a plain file; remove_all takes that
        // too, and does nothing when the path is absent.
        std::filesystem::remove_all(atlas);
        ASSERT_TRUE(testing::MakeOddFile(atlas, c.kind));
        // Without this the lookup could answer from the previous kind and not touch the new file.
        SpriteSheet::Instance().Clear();
        EXPECT_FALSE(SpriteSheet::Instance().Has("1001"));
        EXPECT_TRUE(SpriteSheet::Instance().Atlases().empty());
    }
}

TEST_F(EngineAssets, ClipsResolveWavBeforeOgg) {
    // One letter is no audio data, so the choice rests on file names alone: coin falls back to its
    // ogg, win has both and gives the wav.
    std::ofstream(_dir / "Audio" / "coin.ogg") << "x";
    std::ofstream(_dir / "Audio" / "win.wav") << "x";
    std::ofstream(_dir / "Audio" / "win.ogg") << "x";
    EXPECT_EQ(Audio::ClipPath("coin").filename(), "coin.ogg");
    EXPECT_EQ(Audio::ClipPath("win").filename(), "win.wav");
    EXPECT_TRUE(Audio::ClipPath("none").empty());
}

TEST(HeadlessAudioTest, RecordsCallsAndPlaysForTheClipsLength) {
    enginetest::ResetEngine();
    Scheduler clock;
    HeadlessAudio audio(&clock);
    audio.SetClipLength("coin", 0.5);
    // The arguments are clip, volume, loop and channel. The clip lasts 0.5 on the test's own
    // clock, so it plays at 0 and is over at 0.6.
    audio.PlayClip("coin", 1, false, 1);
    audio.PlayClip("bgm", 0.7f, true, 0);
    EXPECT_TRUE(audio.IsPlaying(1));
    clock.Advance(0.6);
    EXPECT_FALSE(audio.IsPlaying(1));
    EXPECT_TRUE(audio.IsPlaying(0)) << "a loop plays until stopped";
    EXPECT_EQ(audio.ClipOn(0), "bgm");
    audio.StopChannel(0);
    EXPECT_FALSE(audio.IsPlaying(0));
    // Stopping a channel leaves its last volume readable.
    EXPECT_FLOAT_EQ(audio.ChannelVolume(0), 0.7f);
    EXPECT_EQ(audio.PlayedClips(), (std::vector<std::string>{"coin", "bgm"}));
    EXPECT_FALSE(audio.IsPlaying(5));
}

}  // namespace
}  // namespace com::ostrune::fennicrest
