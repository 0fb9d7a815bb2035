#pragma once

#include "game/reel/PayLines.h"
#include "game/reel/Scoreboard.h"
#include "game/reel/SoundGame.h"

namespace slot {

/// The bet per line and the lines played, as the player sets them between spins.
class Bets : Pinned {
public:
    /// A high enough total bet has one loss in the bonus game forgiven.
    struct ExtraLife {
        const char* indicator;
        int from;
        Cue gained{};          ///< may be silent
        Cue gainedOnRelease{}; ///< of a line button
    };

    struct Table {
        PayLines::Table lines;
        double volume = 1; ///< of the selection sounds
        Duration pos{};
        std::optional<ExtraLife> extraLife;
        bool opensWithLinesHeld = false;
    };

    Bets(Clip& game_reel, Scoreboard& board, SoundGame& snd, const Table& table);

    void init();
    /// Stand-ins for the lines that `init` shows.
    std::vector<std::unique_ptr<Clip>> rehearseInit() const;

    int bet() const { return bet_; }
    int play_lines() const { return play_lines_; }
    int get_total_bet() const { return bet_ * play_lines_; }
    bool extralife() const { return extralife_; }

    void make_bet();
    void make_max_bet();
    void play_line_release(int count); ///< a line button goes down
    void play_line_press(int count);   ///< a line button comes up

    PayLines lines;

private:
    void playSelection(const char* key);
    void update(Cue ExtraLife::*sound = &ExtraLife::gained);

    Clip& mc_;
    Scoreboard& board_;
    SoundGame& snd_;
    const Table& table_;
    int bet_ = 1;
    int play_lines_;
    bool extralife_ = false;
};

} // namespace slot
