#pragma once
#include <vector>

namespace com::ostrune::fennicrest {

// Turns the coin wishes of a spin into one coin record per symbol and the spin's total.
class ValueCalculator {
  public:
    // One coin wish that went into a record: who raised it and what it gave.
    struct Part {
        int source = 0;
        bool isMult = false;
        int add = 0;
        double mult = 1.0;
    };
    struct Coin {
        int target = 0;
        int add = 0;
        double mult = 1.0;
        double coins = 0.0;
        std::vector<Part> parts;  // in the order the wishes were raised
    };

    static ValueCalculator& Instance();

    // Records in insertion order (a few dozen at most, so a vector beats a map).
    std::vector<Coin> Coins;
    double Money = 0.0;

    void ExecuteCoinWish();
    const Coin* Find(int target) const;

  private:
    Coin& Record(int target);
};

}  // namespace com::ostrune::fennicrest
