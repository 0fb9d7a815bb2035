#pragma once

#include "game/reel/Button.h"

namespace slot {

/// A figure that goes back and forth over five places until the player stops it with `start`.
class Walk : Pinned {
public:
    static constexpr int places = 5;

    explicit Walk(Button& btn) : btn_(btn) {}

    /// Where it stands, or has set out from: 0 to 4, from the left.
    int place() const { return place_; }
    bool goesRight() const { return step_ > 0; }

    /// Lets the player press. The step under way still runs to its end.
    void offerStop()
    {
        select_ = false;
        btn_.add_event("start", [this] {
            btn_.disable_all();
            select_ = true;
        });
        btn_.enable("start");
    }

    bool stopped() const { return select_; }

    void arrive()
    {
        place_ += step_;
        if (place_ == 0 || place_ == places - 1)
            step_ = -step_;
    }

private:
    Button& btn_;
    int place_ = places / 2;
    int step_ = 1;
    bool select_ = false;
};

} // namespace slot
