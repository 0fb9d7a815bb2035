#include "lobby/GameList.h"

namespace slot {
namespace {

constexpr double listWidth = 855;
constexpr double rowHeight = 171;

constexpr ScrollController::Options verticalOnly{
    .horizontalScrollingEnabled = false, .displayVerticalScrollbar = false, .displayHorizontalScrollbar = false};

} // namespace

GameList::GameList(Clip& lobby, const std::vector<GameListRow>& arrGameList, Select select)
    : select_(std::move(select)), scope_(lobby.stage().clock())
{
    Clip& swipeContainer = lobby.add("SwipeConteyner", "swipeContainer");
    Clip& containerEnd = swipeContainer.add("SwipeContainerBg");
    Clip& listGame = swipeContainer.add("GameList", "listGame");

    Clip& background = listGame.add("ListGameBg", "bgListGame");
    background.setAlpha(0.1);
    if (!arrGameList.empty())
        background.setSize({listWidth, rowHeight * double(arrGameList.size())});
    for (const GameListRow& row : arrGameList)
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
