/*
 * Checks that BgmPlayer goes through its tracks in order from a random start, by stepping the
 * scheduler and asking the audio manager which track is on.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "services/AudioTestSupport.h"
#include "services/BgmPlayer.h"

namespace com::ostrune::fennicrest::testing {
namespace {

using BgmPlayerTest = AudioFixture;

TEST_F(BgmPlayerTest, RotatesItsTracksOnceAMinuteFromARandomStart) {
    std::set<std::string> firsts;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        EngineRandom::Instance().Seed(seed);
        // Each seed gets a new manager, so the track of the previous round is not still playing.
        AudioManager::Reset();
        BgmPlayer player({"a", "b", "c"});
        player.OnEnable();
        std::string first = Manager().PlayingMusic();
        firsts.insert(first);
        std::vector<std::string> order{first};
        for (int i = 0; i < 3; ++i) {
            Advance(BgmPlayer::TrackSeconds);
            order.push_back(Manager().PlayingMusic());
        }
        // The list written twice lets the order wrap: starting from "c", index 2, the expected
        // tracks are c, a, b, c.
        std::string abc = "abcabc";
        auto start = abc.find(first);
        ASSERT_NE(start, std::string::npos);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(order[i], std::string(1, abc[(start + i) % 3])) << "seed " << seed;
        EXPECT_TRUE(Manager().MusicLoop());
    }
    EXPECT_GT(firsts.size(), 1u) << "the first track is drawn";
}

TEST_F(BgmPlayerTest, WithoutTracksNothingPlays) {
    // An empty list must be accepted: there is no track to draw, so no music starts.
    BgmPlayer player({});
    player.OnEnable();
    Advance(1);
    EXPECT_TRUE(Manager().PlayingMusic().empty());
    EXPECT_TRUE(Backend().PlayedClips().empty());
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
