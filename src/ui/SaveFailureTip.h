#pragma once

namespace com::ostrune::fennicrest {

// Tells the player in a tip when progress stops reaching the file (a full disk, an archive that
// could not be read): once when it starts, and again only after saving worked in between. The
// log alone would let a player close the game believing the run was kept.
class SaveFailureTip {
  public:
    static constexpr int TextId = 94;
    static constexpr double Duration = 4;

    // Called every frame by the scene that shows the tips.
    void Update();

  private:
    bool _told = false;
};

}  // namespace com::ostrune::fennicrest
