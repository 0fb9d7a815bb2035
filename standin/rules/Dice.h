#pragma once

#include "core/Random.h"

#include <span>

namespace slot::standin {

/// The chance of something, on a plain and on a lucky server.
struct Odds {
    double plain;
    double lucky;
};

struct Weighted {
    int value;
    int weight;
};

/// All the chance there is in the rules. Replays from its seed.
class Dice {
public:
    Dice(std::uint32_t seed, bool lucky) : random_(seed), lucky_(lucky) {}

    bool lucky() const { return lucky_; }
    bool hit(Odds odds) { return random_() / (Random::max() + 1.0) < (lucky_ ? odds.lucky : odds.plain); }
    int below(int count) { return random_.below(count); }
    int pick(const auto& choices) { return random_.pick(choices); }
    void shuffle(auto& items) { random_.shuffle(items); }
    /// One of the values, each as likely as its weight says.
    int draw(std::span<const Weighted> table);

private:
    SeededRandom random_;
    bool lucky_;
};

} // namespace slot::standin
