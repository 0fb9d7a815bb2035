#include "game/reel/PayLines.h"

namespace slot {

void PayLines::showHeld(int lines)
{
    showDrawings(lines, bright);
    showMarkers(lines);
}

void PayLines::showReleased(int lines)
{
    // Without linger the drawings go and the markers stay as they were. With it, the played lines
    // stay in the dim look with their markers.
    showDrawings(table_.linger ? lines : 0, dim);
    if (table_.linger)
        showMarkers(lines);
}

void PayLines::showWon(int line)
{
    if (line < 1 || line > table_.count)
        return;
    // The drawing may still be in the dim look from a release, so the look is set again here.
    mc_.at("line", line).gotoAndStop(bright);
    mc_.at("line", line).show();
    showMarker(line, true);
}

void PayLines::hide_play_lines()
{
    // Zero lines clears the drawings in either kind of game, but the markers only where lines
    // linger.
    showReleased(0);
}

void PayLines::make_play_line_blink(int lines)
{
    showDrawings(0, dim);
    showMarkers(lines);
}

std::vector<std::unique_ptr<Clip>> PayLines::rehearseMarkers(int lines) const
{
    std::vector<std::unique_ptr<Clip>> standIns;
    for (int line = 1; line <= std::min(lines, table_.count); ++line)
        for (const char* marker : table_.markers)
            if (marker) {
                const Clip& shown = mc_.at(marker, line);
                standIns.push_back(shown.rehearse(shown.currentFrame()));
            }
    return standIns;
}

std::vector<std::unique_ptr<Clip>> PayLines::rehearseHeld(int lines) const
{
    return rehearseDrawn(lines, bright);
}

std::vector<std::unique_ptr<Clip>> PayLines::rehearseReleased(int lines) const
{
    // Without linger a release draws nothing new, so there is nothing to make ready.
    return table_.linger ? rehearseDrawn(lines, dim) : std::vector<std::unique_ptr<Clip>>{};
}

std::vector<std::unique_ptr<Clip>> PayLines::rehearseDrawn(int lines, Look look) const
{
    std::vector<std::unique_ptr<Clip>> standIns = rehearseMarkers(lines);
    for (int line = 1; line <= std::min(lines, table_.count); ++line)
        standIns.push_back(mc_.at("line", line).rehearse(look));
    return standIns;
}

void PayLines::showDrawings(int lines, Look look)
{
    for (int line = 1; line <= table_.count; ++line) {
        Clip& drawing = mc_.at("line", line);
        drawing.gotoAndStop(look);
        // With 9 lines in the table and 3 asked for, 1 to 3 show and 4 to 9 are hidden.
        drawing.setVisible(line <= lines);
    }
}

void PayLines::showMarkers(int lines)
{
    for (int line = 1; line <= table_.count; ++line)
        showMarker(line, line <= lines);
}

void PayLines::showMarker(int line, bool shown)
{
    for (const char* marker : table_.markers)
        if (marker)
            mc_.at(marker, line).setVisible(shown);
}

} // namespace slot
