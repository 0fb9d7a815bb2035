/*
 * Runs the reel screen, from the first request to the server through round after round.
 * `playRound` spins, stops the reels on the server's answer and takes one of three ends: bonus,
 * win or nothing. Whoever needs the player's decision binds the shared button row, so the handlers
 * of the reel screen are put back after a win or a return from another screen. The row stays
 * disabled until `becomeReady`, and a win is shown counting up before it is booked.
 */
#include "game/reel/GameReel.h"

#include "game/frame/ErrorReport.h"
#include "game/reel/Choice.h"
#include "game/reel/CountUp.h"

namespace slot {
namespace {

constexpr std::size_t symbolsForBonus = 3;

} // namespace

GameReel::GameReel(GameRoot& gameRoot, const GameTable& table, std::unique_ptr<Scoreboard> scoreboard)
    : root(gameRoot),
      mc(root.game_reel()),
      snd(root.context.mixer, table.sounds),
      btn(root.clip(), mc, table.buttons),
      table_(table),
      scoreboard_(std::move(scoreboard)),
      bets_(mc, *scoreboard_, snd, table.bets),
      help_(root.clip(), btn, snd, table.help),
      purse_(root, *scoreboard_),
      jackpotPage_(root, purse_, snd, table.jackpot),
      cashier_(root, cashierHost()),
      scope(root.clock())
{
    for (int index = 0; reels_.size() < Reels::count; ++index)
        reels_.emplace_back(mc, index, table.reels, root.platform().random);
    // Both the handler of `cash` and the cashier's standby depend on the mode, so a change of mode
    // settles them anew.
    scope.keep(cashier_.modeChanged.listen([this] {
        bindCash();
        standBy(inaction_);
    }));
}

GameReel::GameReel(GameRoot& gameRoot, const GameTable& table)
    : GameReel(gameRoot, table, std::make_unique<Tablo>(gameRoot.game_reel()))
{
}

// Opening

/// Comes back only with a reply that can be played, and takes the mode and the jackpot from it.
template <typename Result>
Task<Result> GameReel::ask(RequestRecord request, const Refusal& refusal)
{
    // A lost request may have reached the server all the same, so it is asked for its answer, and never sent twice.
    const ReplyRecord reply = co_await root.server.ask(request, root.server.record("reStartGame"));
    const std::optional<Result> result = Result::from(reply);
    if (!reply.ok())
        co_await root.refuse(refusal, reply.message());
    // Depending on the table, an unreadable reply is either refused like a failed one or reported
    // with the bet and lines in play.
    if (!result && !table_.failures.reported)
        co_await root.refuse(refusal, unreadableReply);
    if (!result) {
        const ErrorRecord error{.method = request.method(), .bet = bets_.bet(), .lines = bets_.play_lines()};
        co_await sendError(root, error);
    }
    root.showRoundedJackpot(reply);
    // An empty result must have ended in one of the branches above, as there would be nothing to
    // dereference here.
    co_return *result;
}

Script GameReel::initGame()
{
    const std::vector<std::unique_ptr<Clip>> opening = bets_.rehearseInit(); // drawn while the standing comes
    const Standing standing = co_await ask<Standing>(root.server.record("initGame"), table_.failures.initGame);
    co_await root.paced(GameRoot::Opening::standing);
    // The mode and `kassaBtn` are set before the row is made: `btn.init` and `init_buttons` need
    // to know whether there is a `cash` button, and `bindCash` picks its handler by the mode.
    root._mode = standing.mode;
    root.kassaBtn = standing.kassaBtn;
    purse_.setBalance(standing.credit);

    mc.show();
    // Runs beside the steps below, which do not wait for the fade to end.
    scope.run(fadeLoadingScreen());
    btn.init(root.kassaBtn);
    // Binding looks buttons up by name, so the row has to exist by now.
    init_buttons();
    bets_.init();
    jackpotPage_.check(standing.jackpotWinner, standing.jackpotWin, JackpotPage::Occasion::opening);
    update();
    becomeReady();
    purse_.startBalancePoll();
}

Script GameReel::fadeLoadingScreen()
{
    co_await table_.fade.transition(*root.loadingApp, 1s, table_.fade.cells);
    root.loaded();
    react(Moment::loaded);
}

// Between rounds

void GameReel::init_buttons()
{
    bindSpinButtons();
    btn.add_event("help", [this] { help_.help_show(); });
    for (std::size_t i = 0; i < btn.lines().size(); ++i) {
        const int count = btn.lines()[i];
        btn.add_event(
            btn.line(i), [this, count] { bets_.play_line_release(count); },
            [this, count] { bets_.play_line_press(count); });
    }
    if (root.kassaBtn)
        bindCash();
}

/// The buttons that mean something else while a win waits.
void GameReel::bindSpinButtons()
{
    btn.add_event("start", [this] { start_game_reel(); });
    btn.add_event("reelClick", [this] { start_game_reel(); });
    btn.add_event("bet", [this] {
        bets_.make_bet();
        update();
    });
    btn.add_event("double", [this] {
        bets_.make_max_bet();
        update();
    });
}

void GameReel::bindCash()
{
    if (root._mode)
        btn.add_event("cash", [this] { cashier_.kassaOpen(); });
    else
        btn.add_event("cash", [this] { cashier_.activatedKassaConfirm(); });
}

void GameReel::becomeReady()
{
    inaction_ = true;
    btn.enable_all();
    set_bottom_message(Message::idle);
    standBy(true);
}

void GameReel::standBy(bool idle)
{
    help_.standBy(idle);
    // The cashier stands by only while the mode is set as well; the help needs nothing but an idle
    // screen.
    cashier_.standBy(idle && root._mode);
}

std::vector<std::unique_ptr<Clip>> GameReel::rehearseReturn() const
{
    // Draws ahead what the reel screen shows on coming back from another one: the line markers and
    // the idle message.
    std::vector<std::unique_ptr<Clip>> standIns = bets_.lines.rehearseMarkers(bets_.play_lines());
    standIns.push_back(mc["msg"].rehearse(int(Message::idle)));
    return standIns;
}

void GameReel::update()
{
    scoreboard_->showWin(std::nullopt);
    purse_.update();
}

Cashier::Host GameReel::cashierHost()
{
    return {.place = {112, 47, 644, 484},
            .ask = [this](const QString& method) { return purse_.ask(method); },
            .covered = [this](bool covered) { covered ? btn.disable_all() : btn.enable_all(); },
            .refused = [this] { root.ExitApplicationYes(); }};
}

// A round

void GameReel::start_game_reel()
{
    // Credit equal to the total bet is enough: 20 credits pay for a bet of 2 on 10 lines. With
    // less, the press does nothing.
    if (credit() >= bets_.get_total_bet())
        scope.run(playRound());
}

Script GameReel::playRound()
{
    // Closes the row before the first wait, so that a second press cannot start another round over
    // this one.
    inaction_ = false;
    btn.disable_all();
    standBy(false);
    const SpinResult spin = co_await spinReels();
    // Made ready while the reels stop and the bonus symbols play, or the lines of a win show.
    const auto scatters = std::size_t(std::ranges::count(spin.reels_num, table_.scatter.symbol));
    // Counted from the server's symbols, since the reels are still turning and have no tiles to
    // show yet.
    const bool bonusComes = scatters >= symbolsForBonus;
    const std::unique_ptr<Clip> nextScreen = bonusComes ? rehearseBonus() : spin.win > 0 ? rehearseRisk() : nullptr;
    co_await wait(400ms);
    co_await stopReels(spin);
    update();

    const std::vector<Clip*> tiles = bonusTiles(spin);
    // The bonus goes first: a spin that brings both a bonus and a line win plays the bonus, which
    // is handed the whole spin.
    if (tiles.size() >= symbolsForBonus)
        co_await playBonus(spin, tiles);
    else if (spin.win > 0)
        co_await playWin(spin);
    else
        endWithoutWin(spin.standing);

    bets_.lines.make_play_line_blink(bets_.play_lines());
    becomeReady();
    purse_.endRound();
}

Task<SpinResult> GameReel::spinReels()
{
    // The reels are set turning before anything is awaited, so their motion covers the wait for
    // the purse and the server.
    bets_.lines.hide_play_lines();
    react(Moment::spinStarted);
    snd.play(table_.spin.startReel);
    for (Reels& reel : reels_)
        reel.startReel();
    set_bottom_message(Message::spinning);

    co_await purse_.beginRound(bets_.get_total_bet());
    // The row is disabled during the round, so bet and lines are still those of the stake passed
    // to `beginRound`.
    const RequestRecord request =
        root.server.record("startGame").with("bet", bets_.bet()).with("lines", bets_.play_lines());
    const SpinResult spin = co_await ask<SpinResult>(request, table_.failures.startGame);
    root._mode = spin.standing.mode;
    // Takes over the server's credit as it stands; a win is added separately, by `countIn`.
    purse_.setBalance(spin.standing.credit);
    co_return spin;
}

Script GameReel::stopReels(const SpinResult& spin)
{
    for (std::size_t i = 0; i < Reels::count; ++i) {
        if (i > 0)
            co_await wait(table_.spin.stopDelay);
        snd.play(table_.spin.stopReel);
        reels_[i].stopReel(spin.reel(i));
    }
    // Only the last reel is waited for, as it is told to stop after all the others.
    co_await next(reels_.back().stopped);
}

std::vector<Clip*> GameReel::bonusTiles(const SpinResult& spin) const
{
    std::vector<Clip*> tiles;
    for (std::size_t i = 0; i < spin.reels_num.size(); ++i)
        if (spin.reels_num[i] == table_.scatter.symbol)
            tiles.push_back(reels_[i / Reels::rows].shown(i % Reels::rows));
    return tiles;
}

// The three ends of a spin

Script GameReel::playBonus(const SpinResult& spin, const std::vector<Clip*>& tiles)
{
    react(Moment::bonusCame);
    co_await startBonus(tiles);
    // Puts back the first frame, which `startBonus` left for the animation.
    for (Clip* tile : tiles)
        tile->gotoAndStop(1);
    // The reel screen lets go of the row before the bonus binds it.
    deinit();
    const Money win = co_await bonus_game(spin);
    co_await returnInGameReel(win);
}

Script GameReel::playWin(const SpinResult& spin)
{
    // Plain constants, not an enumeration: see core/Script.h.
    constexpr int take = 0;
    constexpr int risk = 1;

    react(Moment::winCame);
    co_await showWinLines(spin);

    // These offers replace the usual handlers of the buttons, so both ways out of here have to
    // bind them again: `getWinSpin` does it for a win taken, `returnInGameReel` after the risk
    // game.
    Choice choice(btn);
    choice.offer(take, "start");
    choice.offer(take, "reelClick");
    choice.offer(risk, table_.spin.riskButton);
    const int chosen = co_await choice.made();
    if (chosen == take)
        co_return co_await getWinSpin(spin.win);

    deinit();
    const Money win = co_await double_game(spin);
    co_await returnInGameReel(win);
}

void GameReel::endWithoutWin(const Standing& standing)
{
    react(Moment::nothingCame);
    // The `cash` button can be granted in the middle of a game. The exchange is reached only when
    // the server grants it, and lets the button be added just once; a later reply without the
    // grant does not take it away.
    if (standing.kassaBtn && !std::exchange(root.kassaBtn, true)) {
        btn.addKassa();
        bindCash();
    }
    jackpotPage_.check(standing.jackpotWinner, standing.jackpotWin, JackpotPage::Occasion::spin);
    purse_.checkFunCredit();
}

Script GameReel::startBonus(const std::vector<Clip*>& tiles)
{
    for (Clip* tile : tiles) {
        tile->gotoAndStop(2);
        snd.play(table_.scatter.sound);
        // Waits for each tile's animation, so the tiles play one after another.
        co_await frames(*tile, table_.scatter.scatterAnimArr, table_.scatter.period);
    }
}

Script GameReel::showWinLines(const SpinResult& spin)
{
    Clip& info = mc["msg.info"];
    Money prize = 0;
    for (const auto& [line, win] : spin.win_lines) {
        co_await wait(600ms);
        // The fields show the running sum: lines that win 10 and 25 show 10, then 35.
        prize += win;
        snd.play(table_.spin.winLine, line);
        scoreboard_->showWin(prize);
        bets_.lines.showWon(line);
        set_bottom_message(Message::winLine);
        info["prizeline"].setNumber(line);
        info["allwin"].setNumber(prize);
    }
    co_await wait(700ms);
    set_bottom_message(Message::takeOrRisk);
    // Not every message clip has this field, so it is looked for and may be missing.
    if (Clip* upwin = info.find("upwin"))
        upwin->setNumber(prize);
}

// Booking a win

Script GameReel::getWinSpin(Money win)
{
    react(Moment::winTaken);
    co_await countIn(win, table_.takeWin.quietTicks);
    // Bound again only after the count. The buttons stay disabled until `becomeReady`, so none of
    // them can start a round before this one has ended.
    bindSpinButtons();
}

Script GameReel::returnInGameReel(Money win)
{
    inaction_ = true;
    // The other screen may have left its own handlers on the row. They are dropped here, and the
    // full set of the reel screen is bound once the win is counted.
    deinit();
    bets_.lines.make_play_line_blink(bets_.play_lines());
    update();
    if (win > 0) {
        scoreboard_->showWin(win);
        co_await countIn(win, table_.takeWin.quietTicksOfReturn);
    } else {
        // Checked only when nothing was won, as a win is about to raise the credit.
        purse_.checkFunCredit();
    }
    init_buttons();
}

Script GameReel::countIn(Money win, int quietTicks)
{
    const GameTable::TakeWin& takeWin = table_.takeWin;
    // Takes the first row that the win reaches, so the rows have to run from the highest `from` to
    // the lowest, and the last must match every win, since the search result is used unchecked.
    // With rows from 1000, 100 and 0, a win of 250 takes the second.
    const Money step = std::ranges::find_if(takeWin.steps, [win](const auto& row) { return win >= row.from; })->step;
    // A row may ask for steps of one bet per line: at a bet of 5, a win of 100 takes 20 ticks, or
    // 0.4 seconds.
    const CountUp sw = CountUp::byStep(win, step == TakeWinStep::betPerLine ? bets_.bet() : step);

    set_bottom_message(Message::idle);
    snd.play(takeWin.sound.times(sw.ticks()));
    co_await sw.run(20ms, [this, quietTicks](const CountUp::Tick& tick) {
        scoreboard_->showWin(tick.left < 1 ? 0 : tick.left); // a fraction of a credit left shows as none
        // The credit itself does not change during the count; each tick adds the amount moved so
        // far to the same starting value.
        scoreboard_->showCredit(credit() + tick.moved);
        // Ends the sound a little before the count does: with 3 quiet ticks, it stops when 3 are
        // left.
        if (tick.ticksLeft <= quietTicks)
            snd.stop("TakeWin");
    });
    // Books the exact win once, after the last tick. Booked earlier, it would show twice in the
    // credit field, and the rounded steps could not be relied on to add up to it.
    purse_.addWin(win);
    update();
}

/// Hands the screen and the row over, or takes them back.
void GameReel::deinit()
{
    btn.remove_events();
    btn.disable_all();
    bets_.lines.hide_play_lines();
}

} // namespace slot
