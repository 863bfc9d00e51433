/*
 * Checks the effect sources, the lowering of the music, the settings and the track fades of
 * AudioManager by what reaches a recording backend. The fixture gives each test a new manager and
 * backend; a test calls the manager, steps scaled time with Advance and reads clips, channels and
 * volumes back. Effects share a growing pool of sources, while the music has a channel of its own.
 * Fades and the restoring of lowered music run as scheduler routines, so they move only while time
 * is stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AudioManager.h"
#include "services/AudioTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

using StackClipID = AudioManager::StackClipID;

class AudioManagerTest : public AudioFixture {
  protected:
    // Keeps the order of the calls and skips those of other kinds, so back() is the channel of the
    // sound started last.
    std::vector<int> PlayChannels() {
        std::vector<int> out;
        for (const auto& c : Backend().Calls())
            if (c.kind == HeadlessAudio::Call::Kind::Play) out.push_back(c.channel);
        return out;
    }
};

TEST_F(AudioManagerTest, TheResourceNamesTheStackClips) {
    const auto& clips = Manager().StackClips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].clip, "error");
    EXPECT_EQ(clips[1].clip, "win");
    EXPECT_EQ(clips[2].clip, "lose");
    EXPECT_EQ(Manager().SoundPool().size(), 1u) << "the template's own source";

    Manager().PlayStackSound(StackClipID::Loose, false);
    EXPECT_EQ(Backend().PlayedClips(), std::vector<std::string>{"lose"});
    // The ids index the three clips, so 7 is past the end and must be ignored.
    Manager().PlayStackSound(static_cast<StackClipID>(7), false);
    EXPECT_EQ(Backend().PlayedClips().size(), 1u) << "no clip for that id";
    Manager().PlaySound("", true);
    EXPECT_EQ(Backend().PlayedClips().size(), 1u);
    EXPECT_FLOAT_EQ(MusicVolume(), 1) << "a missing clip lowers nothing";
}

TEST_F(AudioManagerTest, BusySourcesMakeThePoolGrowAndIdleOnesAreReused) {
    // No time passes between these calls, so each sound is still busy at the next one. The first
    // takes the template's source, and the second and third each add one.
    Manager().PlaySound("coin_0", false);
    Manager().PlaySound("coin_1", false);
    EXPECT_EQ(Manager().SoundPool().size(), 2u);
    Manager().PlaySound("coin_2", false);
    EXPECT_EQ(Manager().SoundPool().size(), 3u);
    std::vector<int> channels = PlayChannels();
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_NE(channels[0], channels[1]);
    EXPECT_NE(channels[1], channels[2]);
    EXPECT_NE(channels[0], Manager().MusicChannel());

    Advance(1.1);  // every effect has ended
    Manager().PlaySound("coin_3", false);
    EXPECT_EQ(Manager().SoundPool().size(), 3u);
    EXPECT_EQ(PlayChannels().back(), channels[0]) << "the first idle source";
}

TEST_F(AudioManagerTest, ALoweringEffectHalvesTheMusicUntilItEnds) {
    // The last argument starts the track at once instead of fading over to it; the one before it
    // is the looping.
    Manager().PlayMusic("music_main", true, true);
    // Shorter than the restore routine's two seconds, so that the effect ends well before the
    // routine looks.
    Backend().SetClipLength("win", 0.5);
    Manager().PlaySound("win", true);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f);
    Manager().PlaySound("click", false);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f) << "still held down while the win sounds";

    // The restore routine looks every two seconds.
    Advance(2.05);
    EXPECT_FLOAT_EQ(MusicVolume(), 1);

    // Or the next effect after the lowering one has ended.
    Manager().PlaySound("win", true);
    // The win has ended by now, but the routine looked at about 2 seconds and is not due again
    // until about 4. At 2.65 the music is therefore still low, and the next effect is what raises
    // it.
    Advance(0.6);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f);
    Manager().PlaySound("click", false);
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
}

TEST_F(AudioManagerTest, LoweredMusicWithMusicOffStaysSilent) {
    Manager().SetMusicOn(false);
    Manager().ApplySettings();
    // Lowering halves the current volume, and half of 0 stays 0; setting a fixed 0.5 would make
    // the music audible.
    Manager().PlaySound("win", true);
    EXPECT_FLOAT_EQ(MusicVolume(), 0);
}

TEST_F(AudioManagerTest, SettingsTakeEffectOnlyWhenApplied) {
    EXPECT_TRUE(Manager().SoundsOn());
    // The preference is written at once, but the sources keep their volume until ApplySettings.
    Manager().SetSoundsOn(false);
    EXPECT_FALSE(Manager().SoundsOn());
    EXPECT_EQ(Preferences::Instance().GetInt("SoundsOn", 1), 0);
    Manager().PlaySound("click", false);
    EXPECT_FLOAT_EQ(Backend().Calls().back().volume, 1) << "nothing audible changed yet";

    Manager().ApplySettings();
    // Lets the first click end, so the next one reuses the same source and shows its changed
    // volume. The click after that finds it busy and needs a new source.
    Advance(1.1);
    Manager().PlaySound("click", false);
    EXPECT_FLOAT_EQ(Backend().Calls().back().volume, 0);
    // A source made later starts with the template's volume.
    Manager().PlaySound("click", false);
    EXPECT_EQ(Manager().SoundPool().size(), 2u);
    EXPECT_FLOAT_EQ(Backend().Calls().back().volume, 0);
}

TEST_F(AudioManagerTest, AbsentSettingsCountAsOn) {
    // Removes the values the fixture wrote; its TearDown sets them to 1 again.
    Preferences::Instance().DeleteAll();
    EXPECT_TRUE(Manager().SoundsOn());
    EXPECT_TRUE(Manager().MusicOn());
    Preferences::Instance().SetInt("MusicOn", 2);
    EXPECT_FALSE(Manager().MusicOn()) << "on is exactly 1";
}

TEST_F(AudioManagerTest, ATrackChangeFadesDownSwitchesAndFadesUp) {
    Manager().PlayMusic("music_menu", true, true);
    EXPECT_EQ(Backend().ClipOn(Manager().MusicChannel()), "music_menu");
    Manager().PlayMusic("music_main", true, false);
    // The new name is reported from the request on, while the backend still plays the old clip
    // until the fade down is over.
    EXPECT_EQ(Manager().PlayingMusic(), "music_main");

    Advance(0.5);  // half of the fade to 0.2 over 1 second
    // The fade is linear: 1 - 0.8 * 0.5 = 0.6. One frame changes the volume by about 0.013, which
    // the tolerance covers.
    EXPECT_NEAR(MusicVolume(), 0.6f, 0.02f);
    EXPECT_EQ(Backend().ClipOn(Manager().MusicChannel()), "music_menu");
    Advance(0.52);
    EXPECT_EQ(Backend().ClipOn(Manager().MusicChannel()), "music_main");
    EXPECT_NEAR(MusicVolume(), 0.2f, 0.03f);
    // Halfway up again: 0.2 + 0.8 * 0.5 = 0.6.
    Advance(0.5);
    EXPECT_NEAR(MusicVolume(), 0.6f, 0.03f);
    Advance(0.55);
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
    EXPECT_TRUE(Manager().IsMusicPlaying());
}

TEST_F(AudioManagerTest, MusicSwitchedOffDuringAFadeStaysOff) {
    Manager().PlayMusic("music_menu", true, true);
    Manager().PlayMusic("music_main", true, false);
    Advance(0.3);  // still fading the old track down
    Manager().SetMusicOn(false);
    // Applying the settings cuts the running fade short, so the new track starts now, at volume 0.
    Manager().ApplySettings();
    EXPECT_EQ(Backend().ClipOn(Manager().MusicChannel()), "music_main") << "the new track starts";
    // Watches for longer than both one-second fades together, so a fade still running would be
    // caught raising the volume.
    for (double t = 0; t < 2.5; t += 0.25) {
        EXPECT_FLOAT_EQ(MusicVolume(), 0) << "at " << t << " s";
        Advance(0.25);
    }
    Manager().SetMusicOn(true);
    Manager().ApplySettings();
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
}

TEST_F(AudioManagerTest, WithMusicOffATrackChangesSilently) {
    Manager().SetMusicOn(false);
    Manager().ApplySettings();
    Manager().PlayMusic("music_main", true, false);
    Advance(0.05);
    EXPECT_EQ(Backend().ClipOn(Manager().MusicChannel()), "music_main") << "a fade of 0 seconds";
    for (double t = 0; t < 1.2; t += 0.1) {
        EXPECT_FLOAT_EQ(MusicVolume(), 0);
        Advance(0.1);
    }
}

TEST_F(AudioManagerTest, TheSameTrackAgainOnlyUpdatesTheLooping) {
    Manager().PlayMusic("music_main", true, true);
    Backend().ClearCalls();
    // Without an immediate start, the same track leaves even the looping as it was. Only the
    // immediate call further down changes it, and it does so without restarting the clip.
    Manager().PlayMusic("music_main", false, false);
    Manager().PlayMusic("", true, false);
    // Long enough for a fade and a switch to happen, had one been started.
    Advance(1.5);
    EXPECT_TRUE(Backend().PlayedClips().empty());
    EXPECT_TRUE(Manager().MusicLoop());
    Manager().PlayMusic("music_main", false, true);
    EXPECT_FALSE(Manager().MusicLoop());
    EXPECT_TRUE(Backend().PlayedClips().empty());
}

TEST_F(AudioManagerTest, FadesRunOnScaledTime) {
    Manager().PlayMusic("music_menu", true, true);
    Manager().PlayMusic("music_main", true, false);
    Scheduler::Instance().SetTimeScale(2);
    // Only 0.55 real seconds pass, so a fade on real time would be just about halfway and the old
    // clip would still play.
    for (int i = 0; i < 33; ++i) Scheduler::Instance().Advance(Frame);  // 1.1 scaled seconds
    EXPECT_EQ(Backend().ClipOn(Manager().MusicChannel()), "music_main");
}

TEST_F(AudioManagerTest, InitializeAgainRestartsAStoppedRestoreRoutine) {
    // This also ends the manager's own restore routine. The second Initialize must bring it back
    // without adding another source to the pool.
    Scheduler::Instance().StopAll();
    EXPECT_FALSE(Manager().RestoreRunning());
    Manager().Initialize();
    EXPECT_TRUE(Manager().RestoreRunning());
    EXPECT_EQ(Manager().SoundPool().size(), 1u);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
