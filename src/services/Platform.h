#pragma once
#include <optional>

namespace com::ostrune::fennicrest {

// Whether the game runs on a phone or tablet: rewarded videos and the package's channel reader
// exist only there. The desktop build answers what the application reports; tests may pretend.
class Platform {
  public:
    static bool IsPhoneOrTablet();
    // Overrides the answer until cleared with std::nullopt.
    static void Pretend(std::optional<bool> phoneOrTablet) { _pretend = phoneOrTablet; }

  private:
    static inline std::optional<bool> _pretend;
};

}  // namespace com::ostrune::fennicrest
