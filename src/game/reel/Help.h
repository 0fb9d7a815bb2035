#pragma once

#include "game/reel/Button.h"
#include "game/reel/SoundGame.h"

namespace slot {

/// The help pages. While they are open they have the button row, and they give it back as it was.
class Help : Pinned {
public:
    struct Table {
        const char* screen;
        QPointF place{112, 47};
        bool hasOwnButtons = true;
    };

    Help(Clip& root, Button& btn, SoundGame& snd, const Table& table)
        : root_(root), btn_(btn), snd_(snd), table_(table), scope_(root.stage().clock())
    {
    }

    void help_show();
    /// Whether ИНФО may open the help with the next press: while it may, its first page is drawn ahead.
    void standBy(bool reachable);

private:
    void bind(const QString& button, const QString& ownButton, const Callback& handler);
    void turn(int pages, const QString& sound);
    /// Draws ahead the pages that the buttons turn to from this one.
    void rehearseNeighbours();
    void help_exit();

    Clip& root_;
    Button& btn_;
    SoundGame& snd_;
    const Table& table_;
    std::unique_ptr<Clip> screen_;
    std::unique_ptr<Clip> firstPage_;                 ///< a stand-in, while the help may open
    std::array<std::unique_ptr<Clip>, 2> neighbours_; ///< stand-ins, while it shows
    bool reachable_ = false;
    Scope scope_;
};

} // namespace slot
