#pragma once

#include "core/Handle.h"

#include <cstdint>
#include <span>

namespace slot {

/// The loudspeaker: 16-bit mono.
class Audio : Pinned {
public:
    static constexpr int sampleRate = 32000;
    using Source = std::function<void(std::span<std::int16_t>)>;

    virtual ~Audio() = default;

    /// Has the source fill its buffers, on this thread, until the handle is dropped. With no device it never asks.
    virtual Handle play(Source source) = 0;
};

} // namespace slot
