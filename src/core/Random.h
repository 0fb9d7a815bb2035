#pragma once

#include "core/Handle.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstdint>
#include <random>

namespace slot {

/// A source of chance; a uniform random bit generator in the standard's sense.
class Random : Pinned {
public:
    using result_type = std::uint32_t;

    virtual ~Random() = default;
    virtual result_type operator()() = 0;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT32_MAX; }

    /// One of 0 to count - 1, each as likely.
    int below(int count) { return std::uniform_int_distribution(0, count - 1)(*this); }

    auto pick(const auto& choices) { return *std::next(std::begin(choices), below(int(std::size(choices)))); }
    void shuffle(auto& items) { std::shuffle(std::begin(items), std::end(items), *this); }
};

/// Replays from its seed.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(result_type seed) : engine_(seed) {}
    result_type operator()() override { return result_type(engine_()); }

private:
    std::mt19937 engine_;
};

/// The system's secure generator.
class SecureRandom final : public Random {
public:
    result_type operator()() override { return QRandomGenerator::system()->generate(); }
};

} // namespace slot
