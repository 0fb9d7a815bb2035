#pragma once

#include "stage/Clip.h"

namespace slot {

/// The drawings of the pay lines, and the markers at their ends.
class PayLines {
public:
    struct Table {
        int count;
        std::array<const char*, 2> markers; ///< their names, less the line's number; the second may be missing
        /// The drawings have a second, dim look, in which the played lines stay on the reels until a spin.
        bool linger = false;
    };

    PayLines(Clip& game_reel, const Table& table) : mc_(game_reel), table_(table) {}

    /// A line button is down: draws and marks that many lines.
    void showHeld(int lines);
    void showReleased(int lines);
    /// Adds one line to those that show; one that the game lacks draws nothing.
    void showWon(int line);

    void hide_play_lines();
    /// Marks that many lines, and draws none.
    void make_play_line_blink(int lines);
    /// Stand-ins for the markers that `make_play_line_blink` shows.
    std::vector<std::unique_ptr<Clip>> rehearseMarkers(int lines) const;
    /// Stand-ins for what `showHeld` and `showReleased` show.
    std::vector<std::unique_ptr<Clip>> rehearseHeld(int lines) const;
    std::vector<std::unique_ptr<Clip>> rehearseReleased(int lines) const;

private:
    enum Look { bright = 1, dim };

    void showDrawings(int lines, Look look);
    /// Stand-ins for that many lines, drawn in that look and marked.
    std::vector<std::unique_ptr<Clip>> rehearseDrawn(int lines, Look look) const;
    void showMarkers(int lines);
    void showMarker(int line, bool shown);

    Clip& mc_;
    const Table& table_;
};

} // namespace slot
