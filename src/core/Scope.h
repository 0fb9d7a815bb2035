#pragma once

#include "core/Script.h"

#include <vector>

namespace slot {

/// Owns what runs later, and ends it all when it is cleared or destroyed.
///
/// That may happen from inside one of its own scripts or callbacks. The script then runs on only to its next
/// co_await or its end, and the scripts that await it are not resumed. If it has destroyed its own object, it must
/// touch no member on the way, so the call that ends a screen comes last.
class Scope : Pinned {
public:
    explicit Scope(Clock& clock) : clock_(clock) {}
    ~Scope() { clear(); }

    Clock& clock() const { return clock_; }

    /// Runs the script at once, up to its first wait.
    void run(Script script);
    /// Ends whatever the scope holds, and runs the script in its place.
    void restart(Script script);
    void after(Duration delay, Callback callback);
    /// First fires one period from now.
    void every(Duration period, Callback callback);
    void keep(Handle handle) { handles_.push_back(std::move(handle)); }
    void clear();

private:
    Clock& clock_;
    std::vector<std::shared_ptr<Strand>> strands_;
    std::vector<Handle> handles_;
};

} // namespace slot
