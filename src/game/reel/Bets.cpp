/*
 * Keeps the bet per line and the line count, and shows each change on the scoreboard. The changes
 * go through `update`, which also decides whether the total bet earns the extra life. The line
 * pictures and the selection sounds follow from the same calls.
 */
#include "game/reel/Bets.h"

namespace slot {
namespace {

constexpr int maxBet = 100;

} // namespace

Bets::Bets(Clip& game_reel, Scoreboard& board, SoundGame& snd, const Table& table)
    : lines(game_reel, table.lines),
      mc_(game_reel),
      board_(board),
      snd_(snd),
      table_(table),
      play_lines_(table.lines.count)
{
}

void Bets::init()
{
    if (table_.opensWithLinesHeld)
        play_line_release(play_lines_);
    else
        play_line_press(play_lines_);
}

std::vector<std::unique_ptr<Clip>> Bets::rehearseInit() const
{
    return table_.opensWithLinesHeld ? lines.rehearseHeld(play_lines_) : lines.rehearseReleased(play_lines_);
}

void Bets::make_bet()
{
    const int betStep = bet_ < 10 ? 1 : 5;
    // Runs 1 to 10 by ones, then 15, 20 and so on by fives to 100, and then starts again at 1.
    bet_ = bet_ < maxBet ? bet_ + betStep : 1;
    for (const char* key : {"SelectBet", "SelectLine", "SelectMaxBet"})
        snd_.stop(key);
    playSelection(bet_ == maxBet ? "SelectMaxBet" : "SelectLine");
    update();
}

void Bets::make_max_bet()
{
    bet_ = maxBet;
    update();
    snd_.stop("SelectMaxBet");
    playSelection("SelectMaxBet");
}

void Bets::play_line_release(int count)
{
    play_lines_ = count;
    update();
    playSelection("SelectLine");
    lines.showHeld(count);
}

void Bets::play_line_press(int count)
{
    // The finger may have slid here from another button. What is staked must be what is shown.
    if (!table_.lines.linger && std::exchange(play_lines_, count) != count)
        lines.make_play_line_blink(count);
    update(&ExtraLife::gainedOnRelease);
    lines.showReleased(play_lines_);
}

void Bets::playSelection(const char* key)
{
    snd_.play({.key = key, .volume = table_.volume, .pos = table_.pos});
}

void Bets::update(Cue ExtraLife::*sound)
{
    board_.showBets(bet_, play_lines_);
    if (!table_.extraLife)
        return;
    const ExtraLife& life = *table_.extraLife;
    // Sounds only when the threshold is crossed upwards. With `from` at 50, going from 45 to 50
    // plays the cue, and going on to 60 is silent.
    const bool had = std::exchange(extralife_, get_total_bet() >= life.from);
    mc_[life.indicator].setVisible(extralife_);
    if (extralife_ && !had)
        snd_.play(life.*sound);
}

} // namespace slot
