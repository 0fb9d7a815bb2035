#include "lobby/LobbyApp.h"

#include "game/brasmolt/Brasmolt.h"
#include "game/mirvendel/Mirvendel.h"
#include "game/quenvisk/Quenvisk.h"
#include "game/tolvarek/Tolvarek.h"

namespace slot {
namespace {

constexpr std::array nativeGames{&Tolvarek, &Mirvendel, &Brasmolt, &Quenvisk};
constexpr auto headerClass = "MenuHeader";

} // namespace

LobbyApp::LobbyApp(Context& shared) : AppRoot(shared, "LobbyApp", {}), whileInGame_(clock()), scope_(clock())
{
    scope_.run(appStart());
}

LobbyApp::~LobbyApp()
{
    context.stage.library().settle();
}

Script LobbyApp::appStart()
{
    auto loadingApp = addLoadingPage("LoadingApp");
    const auto standIns = rehearseLobby();
    Init auth(*this);
    const Configuration config = co_await auth.init();

    listGame_.emplace(clip(), config.arrGameList, [this](const QString& name) { selectGame(name); });
    Footer& footer = footerMenu_.emplace(*this);
    clip().add(headerClass, "headerMenu");
    footer.showCountgame(listGame_->countgame());
    footer.showCredit(config.balance);
    footer.showJackpot(config.jackpot);
    push_.emplace(*this, footer);

    loadingApp.reset();
    co_await nextFrame(); // once the lobby is drawn, which must not wait for these
    rehearseLoading();
    // What a tap on a tile opens under its loading screen.
    QStringList roots;
    for (const NativeGame* game : nativeGames)
        roots.append(game->name);
    context.stage.library().prepare(roots);
}

std::array<std::unique_ptr<Clip>, 2> LobbyApp::rehearseLobby()
{
    return {clip().rehearse(Footer::className), clip().rehearse(headerClass)};
}

void LobbyApp::rehearseLoading()
{
    if (game_ || !loadingPages_.empty()) // opened before the lobby's first frame, or rehearsed since it showed
        return;
    for (const NativeGame* game : nativeGames)
        loadingPages_.push_back(rehearseLoadingPage(game->loadingApp));
}

void LobbyApp::shedOtherGames(const NativeGame& opened)
{
    QStringList others;
    for (const NativeGame* game : nativeGames)
        if (game != &opened)
            others.append(QString(game->name).toLower());
    context.stage.library().shed(others);
}

void LobbyApp::forgetRestOf(const NativeGame& closed)
{
    Library& library = context.stage.library();
    QStringList rest = library.classesIn(QString(closed.name).toLower());
    for (const QString& first : {QString(closed.name), QString(closed.loadingApp), QString(closed.name) + "Img"})
        rest.removeAll(first);
    library.forget(rest);
}

void LobbyApp::selectGame(const QString& name)
{
    // Whatever covers the lobby, the cashier must not open under it.
    footerMenu_->cancelKassaAnim();
    const auto native =
        std::ranges::find(nativeGames, name, [](const NativeGame* game) { return QString(game->name); });
    if (native == nativeGames.end())
        return webGame_.startWebView(name);

    clip().hide(); // the game covers it, and a footer that nobody sees should not be drawn
    loadingPages_.clear();
    shedOtherGames(**native);
    game_.emplace(context, **native, [this] { ExitCurrentGameYes(); });
    opened_ = *native;
    whileInGame_.keep(game_->bg_game()["appClose"].on(Pointer::press, [this] { whileInGame_.run(ExitCurrentGame()); }));
}

Script LobbyApp::ExitCurrentGame()
{
    if (!game_->inaction()) {
        co_await alert(dialogs(), "Внимание!!!", "Сейчас Вы не можете выйти в меню");
        co_return;
    }
    const Handle lobby = context.stage.rehearseScreen(clip()); // drawn and composed while the question is read
    const bool wanted = co_await confirm(dialogs(), "Выйти в меню?");
    if (wanted)
        ExitCurrentGameYes();
}

void LobbyApp::ExitCurrentGameYes()
{
    whileInGame_.clear();
    game_.reset();
    forgetRestOf(*std::exchange(opened_, nullptr));
    context.stage.library().shed();
    clip().show();
    scope_.run(rehearseLoadingLater());
}

Script LobbyApp::rehearseLoadingLater()
{
    // Once the lobby is drawn, which must not wait for these; the clock may step once before it is.
    co_await nextFrame();
    co_await nextFrame();
    rehearseLoading();
}

} // namespace slot
