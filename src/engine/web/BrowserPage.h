#pragma once
#include <string>

namespace com::ostrune::fennicrest {

// The page around the game (index.html, life.pre.js): the first frame takes the loading screen
// away; the back gesture reaches the game as its back key. `firstScene`: the screen on which a
// back with nothing to close asks the player before leaving the page.
void OnFirstBrowserFrame(const std::string& firstScene);

}  // namespace com::ostrune::fennicrest
