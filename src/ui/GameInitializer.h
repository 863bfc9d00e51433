#pragma once
#include <string>

namespace com::ostrune::fennicrest {

// Every scene asks it first: the process always starts in "splash", where the services are
// made; any other scene opened first forwards there.
class GameInitializer {
  public:
    static constexpr const char* SplashScene = "splash";

    // True from the first scene check made in "splash" on.
    static bool Ready() { return _ready; }
    // False when `scene` must not go on: "splash" has been asked for instead.
    static bool Check(const std::string& scene);
    // Tests that open a scene without the start-up.
    static void SetReady(bool ready) { _ready = ready; }

  private:
    static inline bool _ready = false;
};

}  // namespace com::ostrune::fennicrest
