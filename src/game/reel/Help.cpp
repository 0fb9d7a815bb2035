#include "game/reel/Help.h"

namespace slot {

void Help::help_show()
{
    screen_ = root_.open(table_.screen, "helpScreen");
    screen_->moveTo(table_.place);
    firstPage_.reset();
    rehearseNeighbours();

    btn_.push();
    bind(btn_.line(0), "prev", [this] { turn(-1, "HelpBack"); });
    bind(btn_.line(btn_.lines().size() - 1), "next", [this] { turn(+1, "HelpNext"); });
    bind("start", "exit", [this] { help_exit(); });
}

void Help::standBy(bool reachable)
{
    reachable_ = reachable;
    if (!reachable || screen_) {
        firstPage_.reset();
    } else if (!firstPage_) {
        firstPage_ = root_.rehearse(table_.screen);
        firstPage_->moveTo(table_.place);
    }
}

void Help::bind(const QString& button, const QString& ownButton, const Callback& handler)
{
    btn_.add_event(button, handler);
    btn_.enable(button);
    if (table_.hasOwnButtons)
        scope_.keep((*screen_)[ownButton].on(Pointer::press, handler));
}

void Help::turn(int pages, const QString& sound)
{
    snd_.playSoundId(sound);
    const int total = screen_->totalFrames();
    // Frames count from 1, so the sum is done from 0, and adding total keeps it from going
    // negative. With 5 pages, back from page 1 gives (0 - 1 + 5) % 5 + 1 = 5.
    screen_->gotoAndStop((screen_->currentFrame() - 1 + pages + total) % total + 1);
    rehearseNeighbours();
}

void Help::rehearseNeighbours()
{
    const int total = screen_->totalFrames();
    const int page = screen_->currentFrame();
    // Next page first, then the previous one: page 5 of 5 gives 1 and 4.
    const std::array pages{page % total + 1, (page + total - 2) % total + 1};
    for (std::size_t side = 0; side < pages.size(); ++side)
        if (neighbours_[side]) // moved on rather than made anew, which would build all of it again
            neighbours_[side]->gotoAndStop(pages[side]);
        else
            neighbours_[side] = screen_->rehearse(pages[side]);
}

void Help::help_exit()
{
    snd_.playSoundId("HelpExit");
    btn_.pop();
    scope_.clear();
    neighbours_ = {};
    screen_.reset();
    // Must follow the reset of screen_, since standBy draws no first page while a screen is open.
    standBy(reachable_);
}

} // namespace slot
