/*
 * Opens a side game's screen over the root or the reel screen, gives the game the shared buttons
 * and sounds, and carries its requests to the server, with the jackpot and refusals handled on the
 * way back.
 */
#include "game/side/SideGame.h"

namespace slot {

// The frame is kept by reference and must outlive the game. screen_ is declared before mc, which
// refers into it, and scope last, so that its scripts end before their screen goes.
SideGame::SideGame(GameReel& reelGame, const Frame& frame)
    : frame_(frame),
      screen_(holderOf(reelGame, frame).open(frame.screen, frame.slot)),
      ref(reelGame),
      btn(ref.btn),
      snd(ref.snd),
      mc(*screen_),
      scope(ref.root.clock())
{
    place(mc, frame);
}

std::unique_ptr<Clip> SideGame::rehearse(GameReel& reelGame, const Frame& frame, Dress dress)
{
    std::unique_ptr<Clip> screen = holderOf(reelGame, frame).rehearse(frame.screen);
    place(*screen, frame);
    if (dress)
        dress(*screen, reelGame);
    return screen;
}

Clip& SideGame::holderOf(GameReel& reelGame, const Frame& frame)
{
    return frame.onRoot ? reelGame.root.clip() : reelGame.mc;
}

void SideGame::place(Clip& screen, const Frame& frame)
{
    screen.moveTo(frame.place);
    if (frame.size)
        screen.setSize(*frame.size);
}

SideGame::~SideGame()
{
    // The buttons outlive the game, so handlers that point into it have to go.
    btn.remove_events();
    btn.disable_all();
}

RequestRecord SideGame::riskRecord() const
{
    return record("riskGame").with("bet", ref.bets().bet()).with("lines", ref.bets().play_lines());
}

Task<ReplyRecord> SideGame::ask(RequestRecord request, RequestRecord ifLost) const
{
    const ReplyRecord reply = co_await ref.root.server.ask(request, ifLost);
    // This comes before the ok test, so under `always` a refused reply updates the jackpot too.
    if (frame_.jackpot == JackpotRefresh::always || (frame_.jackpot == JackpotRefresh::whenOk && reply.ok()))
        ref.root.showRoundedJackpot(reply);
    if (!reply.ok())
        co_await ref.root.refuse(frame_.refusal, reply.message());
    co_return reply;
}

Task<SideGame::Prize> SideGame::askPrize(QString method) const
{
    const ReplyRecord reply = co_await ask(record(method));
    co_return Prize::from(reply);
}

void SideGame::showAll(const QString& stem, int first, int last, bool shown) const
{
    for (int number = first; number <= last; ++number)
        mc.at(stem, number).setVisible(shown);
}

} // namespace slot
