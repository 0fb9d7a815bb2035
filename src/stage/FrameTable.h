/*
 * Spells a sequence of numbers as short runs and expands them, in constant expressions too, into
 * one flat array with an entry for each tick.
 */
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace slot {

/// What an animation shows, tick by tick: `{hold(1, 9), 2, range(3, 7)}`.
class FrameTable {
public:
    struct Run {
        constexpr Run(int entry) : first(entry) {} // NOLINT(google-explicit-constructor): a number is a run of one
        constexpr Run(int from, int length, int stride) : first(from), count(length), step(stride) {}

        int first;
        int count = 1;
        int step = 0;
    };

    constexpr FrameTable() = default;
    constexpr FrameTable(std::initializer_list<Run> runs)
    {
        // `{hold(1, 9), 2, range(3, 7)}` becomes nine 1s, a 2, then 3 4 5 6 7: 15 entries. Past
        // the array's 130, at() throws, which in a constant expression stops the build.
        for (const Run& run : runs)
            for (int i = 0; i < run.count; ++i)
                entries_.at(size_++) = std::int16_t(run.first + i * run.step);
    }

    constexpr auto begin() const { return entries_.begin(); }
    constexpr auto end() const { return entries_.begin() + size_; }
    constexpr int size() const { return size_; }

private:
    std::array<std::int16_t, 130> entries_{};
    int size_ = 0;
};

constexpr FrameTable::Run hold(int entry, int ticks)
{
    return {entry, ticks, 0};
}

constexpr FrameTable::Run range(int first, int last)
{
    // Both ends count, so range(3, 7) has five entries; range(7, 3) has a negative count and adds
    // none.
    return {first, last - first + 1, 1};
}

} // namespace slot
