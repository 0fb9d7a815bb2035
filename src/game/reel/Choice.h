#pragma once

#include "game/reel/Button.h"

namespace slot {

/// One decision of the player, among options that each have buttons, touch areas or both.
class Choice : Pinned {
public:
    explicit Choice(Button& btn) : btn_(btn) {}

    /// Binds and enables the button.
    void offer(int option, const QString& button)
    {
        btn_.add_event(button, pick(option));
        btn_.enable(button);
    }

    void offer(int option, Clip& area) { areas_.push_back(area.on(Pointer::press, pick(option))); }

    /// Waits for the first press. After it the whole row is disabled, and the areas are deaf.
    Task<int> made()
    {
        const int option = co_await next(*chosen_);
        areas_.clear();
        btn_.disable_all();
        co_return option;
    }

private:
    Callback pick(int option) const
    {
        return [chosen = chosen_, option] { chosen->emit(option); };
    }

    Button& btn_;
    std::shared_ptr<Signal<int>> chosen_ = std::make_shared<Signal<int>>(); // the row may keep its handlers longer
    std::vector<Handle> areas_;
};

} // namespace slot
