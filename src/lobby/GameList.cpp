#include "lobby/GameList.h"

namespace slot {
namespace {

constexpr double listWidth = 855;
constexpr double rowHeight = 171;

/// Far beyond any lobby's list, of games and of rows alike: what lies past it is not listed, so that a list that
/// has run away costs no more than this.
constexpr std::size_t longestList = 500;

constexpr ScrollController::Options verticalOnly{
    .horizontalScrollingEnabled = false, .displayVerticalScrollbar = false, .displayHorizontalScrollbar = false};

std::vector<GameListRow> cut(const std::vector<GameListRow>& arrGameList)
{
    std::vector<GameListRow> rows;
    std::size_t games = 0;
    std::size_t listed = 0;
    for (const GameListRow& row : arrGameList) {
        listed += row.size();
        if (rows.size() == longestList || games == longestList)
            continue;
        const std::size_t taken = std::min(row.size(), longestList - games);
        rows.emplace_back(row.begin(), row.begin() + std::ptrdiff_t(taken));
        games += taken;
    }
    if (rows.size() < arrGameList.size() || games < listed)
        qWarning("The list of games is cut to %zu games in %zu rows, of %zu in %zu.", games, rows.size(), listed,
                 arrGameList.size());
    return rows;
}

} // namespace

GameList::GameList(Clip& lobby, const std::vector<GameListRow>& arrGameList, Select select)
    : select_(std::move(select)), scope_(lobby.stage().clock())
{
    Clip& swipeContainer = lobby.add("SwipeConteyner", "swipeContainer");
    Clip& containerEnd = swipeContainer.add("SwipeContainerBg");
    Clip& listGame = swipeContainer.add("GameList", "listGame");

    const std::vector<GameListRow> rows = cut(arrGameList);
    Clip& background = listGame.add("ListGameBg", "bgListGame");
    background.setAlpha(0.1);
    if (!rows.empty())
        background.setSize({listWidth, rowHeight * double(rows.size())});
    for (const GameListRow& row : rows)
        for (const ListedGame& game : row)
            addTile(listGame, game);

    // The scroller measures the whole stage, so this leaves room to bring the last row out from under the footer.
    containerEnd.setY(listGame.bounds().height() + 100);
    scroll_.emplace(listGame, lobby.stage().root(), verticalOnly, Stage::area, Stage::area.toRect());
}

void GameList::addTile(Clip& listGame, const ListedGame& game)
{
    ++countgame_;
    const QString picture = game.name + "Img";
    if (!listGame.stage().library().has(picture))
        return qDebug("%s: класс не найден!", qUtf8Printable(game.name));

    Clip& tile = listGame.add("ItemGame", game.name);
    tile.moveTo(game.pos);
    tile["pic"].add(picture);
    scope_.keep(tile.on(Pointer::tap, [this, name = game.name] {
        if (!scroll_->scrolling())
            select_(name);
    }));
}

} // namespace slot
