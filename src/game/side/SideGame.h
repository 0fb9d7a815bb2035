#pragma once

#include "game/reel/Choice.h"
#include "game/reel/GameReel.h"

namespace slot {

/// What the risk, bonus and super bonus games share. Each is an object that lives for one game, with its screen over
/// the reels, and a script `play` that tells it. Whatever it runs in its scope ends with it.
class SideGame : Pinned {
public:
    enum class JackpotRefresh { always, whenOk, never };

    struct Frame {
        const char* screen;
        const char* slot;
        QPointF place{};
        std::optional<QSizeF> size;
        bool onRoot = false; ///< otherwise on the reel screen
        Refusal refusal;
        JackpotRefresh jackpot = JackpotRefresh::always;
    };

    /// How a screen opens, on the screen itself or on its stand-in.
    using Dress = void (*)(Clip& screen, const GameReel& reelGame);

    /// A stand-in for the screen that a game of this frame opens, placed and dressed as that will be: see
    /// `Clip::rehearse`. Without a dress, it is as its design has it.
    static std::unique_ptr<Clip> rehearse(GameReel& reelGame, const Frame& frame, Dress dress = nullptr);

protected:
    /// One step of a bonus: a prize, and its multiple of the total bet.
    struct Prize {
        static Prize from(const ReplyRecord& reply)
        {
            return {.win = reply.amount("win"), .xBet = reply.amount("xBet")};
        }

        Money win;
        Money xBet;
    };

    SideGame(GameReel& reelGame, const Frame& frame);
    ~SideGame();

    RequestRecord record(const QString& method) const { return ref.root.server.record(method); }
    RequestRecord riskRecord() const;
    /// Comes back only with an "ok". A lost request is never sent again: the server is asked for its answer.
    Task<ReplyRecord> ask(RequestRecord request, RequestRecord ifLost) const;
    Task<ReplyRecord> ask(const RequestRecord& request) const { return ask(request, record("reStartGame")); }
    Task<Prize> askPrize(QString method) const;

    int allbet() const { return ref.bets().get_total_bet(); }
    Random& random() const { return ref.root.platform().random; }

    /// Shows or hides the children `stem` + `first` to `stem` + `last`.
    void showAll(const QString& stem, int first, int last, bool shown) const;

private:
    static Clip& holderOf(GameReel& reelGame, const Frame& frame);
    static void place(Clip& screen, const Frame& frame);

    const Frame& frame_;
    std::unique_ptr<Clip> screen_;

protected:
    GameReel& ref;
    Button& btn;
    SoundGame& snd;
    Clip& mc;
    Scope scope;
};

/// Opens a side game, plays it and closes it.
template <std::derived_from<SideGame> Game, typename... Args>
auto playThrough(GameReel& ref, const Args&... args) -> decltype(std::declval<Game>().play())
{
    Game game(ref, args...);
    co_return co_await game.play();
}

/// How a bonus that may lead on to a super bonus has ended.
struct BonusOutcome {
    Money totalWin;
    bool complete;
};

template <std::derived_from<SideGame> Bonus, std::derived_from<SideGame> SuperBonus>
Task<Money> playBonusAndSuperBonus(GameReel& ref)
{
    const BonusOutcome bonus = co_await playThrough<Bonus>(ref);
    if (!bonus.complete)
        co_return bonus.totalWin;
    co_return co_await playThrough<SuperBonus>(ref, bonus.totalWin);
}

} // namespace slot
