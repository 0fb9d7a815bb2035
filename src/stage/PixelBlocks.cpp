#include "stage/PixelBlocks.h"

#include "stage/Aside.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace slot::pixelBlocks {
namespace {

constexpr std::size_t smallest = std::size_t(64) << 10; // below, the heaps hand back what is freed
/// How much larger a spare block may be than what it is taken for.
constexpr std::size_t slackDivisor = 8;
/// What spare blocks keep at most between tidyings: a few screenfuls at full screen.
constexpr std::size_t mostSpare = std::size_t(32) << 20;

struct Block {
    void* data;
    std::size_t bytes;
};

class Blocks {
public:
    /// A block of at least that many bytes, spare or new; none if there is no memory for it.
    Block take(std::size_t bytes)
    {
        {
            const std::scoped_lock lock(lock_);
            const auto best = std::ranges::min_element(
                spare_, {}, [bytes](const Block& block) { return block.bytes >= bytes ? block.bytes : SIZE_MAX; });
            if (best != spare_.end() && best->bytes >= bytes && best->bytes - bytes <= bytes / slackDivisor) {
                const Block taken = *best;
                spareBytes_ -= taken.bytes;
                spare_.erase(best);
                return taken;
            }
        }
        void* const data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return data == MAP_FAILED ? Block{nullptr, 0} : Block{data, bytes};
    }

    /// Keeps it for the next image of about its size, and lets go of the oldest beyond what may be kept, on a thread
    /// of its own: handing a screenful back takes a millisecond, and a frame that lets go of a screen would wait for
    /// every one.
    void giveBack(Block block)
    {
        std::vector<Block> gone;
        {
            const std::scoped_lock lock(lock_);
            spare_.push_back(block);
            spareBytes_ += block.bytes;
            while (spareBytes_ > mostSpare) {
                gone.push_back(spare_.front());
                spareBytes_ -= spare_.front().bytes;
                spare_.erase(spare_.begin());
            }
        }
        if (!gone.empty())
            (void)unmapping_.then([gone = std::move(gone)] { unmap(gone); });
    }

    void handBack()
    {
        std::vector<Block> gone;
        {
            const std::scoped_lock lock(lock_);
            gone.swap(spare_);
            spareBytes_ = 0;
        }
        unmap(gone);
    }

    std::size_t spare() const
    {
        const std::scoped_lock lock(lock_);
        return spareBytes_;
    }

private:
    static void unmap(const std::vector<Block>& blocks)
    {
        for (const Block& block : blocks)
            ::munmap(block.data, block.bytes);
    }

    mutable std::mutex lock_;
    std::vector<Block> spare_; ///< oldest first
    std::size_t spareBytes_ = 0;
    Aside unmapping_;
};

/// Outlives every image, whichever static lets go of one last.
Blocks& blocks()
{
    static auto* const all = new Blocks;
    return *all;
}

std::size_t pageRounded(std::size_t bytes)
{
    static const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void release(void* info)
{
    auto* const block = static_cast<Block*>(info);
    blocks().giveBack(*block);
    delete block;
}

} // namespace

QImage image(QSize size, QImage::Format format)
{
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const std::size_t bytes = size.isEmpty() ? 0 : std::size_t(bytesPerLine) * std::size_t(size.height());
    if (QImage::toPixelFormat(format).bitsPerPixel() != 32 || bytes < smallest)
        return {size, format};
    auto kept = std::make_unique<Block>(blocks().take(pageRounded(bytes)));
    if (!kept->data)
        return {};
    QImage made(static_cast<uchar*>(kept->data), size.width(), size.height(), bytesPerLine, format, release,
                kept.get());
    if (made.isNull()) { // the image never took the block
        blocks().giveBack(*kept);
        return {};
    }
    (void)kept.release(); // to the image, which gives it back
    return made;
}

void handBack()
{
    blocks().handBack();
}

std::size_t spare()
{
    return blocks().spare();
}

void boundHeaps()
{
    constexpr int bound = 1 << 20;
    ::mallopt(M_MMAP_THRESHOLD, bound);
    ::mallopt(M_TRIM_THRESHOLD, bound);
}

} // namespace slot::pixelBlocks
