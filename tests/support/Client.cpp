/*
 * Runs the client on virtual time and works it as a player would, by touching points on the stage.
 * Paths lead to clips and clips to points, so a touch lands on whatever lies there. Touches end by
 * advancing the clock by nothing, which runs what is already due; longer waits go through
 * advanceUntil. Sounds pile up in heard until takeSounds empties it.
 */
#include "support/Client.h"

#include <QRegularExpression>

namespace slot::test {

// Shared by the clients of the whole process and handed out as mutable, so a change made in one
// test would reach the next.
Library& assets()
{
    static Library library(Library::packed());
    return library;
}

// The platform base is built first, as the server needs it. hearing_ is declared after heard and
// context, so both exist when the listener is added and outlive the handle.
Client::Client(standin::Options options)
    : VirtualPlatform(options.seed),
      server(*this, options),
      hearing_(context.mixer.started.listen([this](const Playback& sound) {
          heard.push_back({clock.now(), sound});
      }))
{
}

void Client::start()
{
    // A second call destroys the old lobby before it builds the next one on the same platform.
    lobby.emplace(context);
    advance(0ms);
}

void Client::openGame(const QString& name)
{
    if (!lobby)
        start();
    tapTile(name);
    advanceUntil([this] { return game() && !find("loadingApp"); });
}

void Client::tapTile(const QString& name)
{
    tap("LobbyApp.swipeContainer.listGame." + name);
}

void Client::leaveGame()
{
    tap("bg_game.appClose");
    answer("ДА");
}

Clip* Client::game()
{
    const std::vector<Clip*>& roots = context.stage.root().children();
    // The lobby alone makes one child; a game is a further root, and the last one counts.
    return roots.size() > 1 ? roots.back() : nullptr;
}

// Jumps from one deadline to the next and tests the condition after each, so the time given is
// that of the step that met it. From 10 s with a limit of 2 min, a deadline at 130 s still runs,
// while one at 131 s throws before the clock moves. It also throws when nothing is scheduled.
Duration Client::advanceUntil(const std::function<bool()>& done, Duration limit)
{
    const Duration began = clock.now();
    while (!done()) {
        const auto due = clock.nextDeadline();
        if (!due || *due - began > limit)
            throw std::runtime_error("waited in vain");
        advance(*due - clock.now());
    }
    return clock.now() - began;
}

Clip* Client::find(const QString& path)
{
    Clip* const reelScreen = game() ? game()->find("game_reel") : nullptr;
    // The first match wins, so a path that exists under the stage's root hides the same path in
    // the game.
    for (const Clip* base : {&context.stage.root(), game(), reelScreen})
        if (Clip* found = base ? base->find(path) : nullptr)
            return found;
    return nullptr;
}

Clip& Client::clip(const QString& path)
{
    if (Clip* found = find(path))
        return *found;
    throw std::runtime_error("no clip " + path.toStdString());
}

bool Client::shows(const QString& path)
{
    const Clip* found = find(path);
    return found && found->onScreen();
}

// Needs an open game. Buttons that the game lacks are left out.
QStringList Client::enabledButtons()
{
    constexpr int disabled = 3;
    QStringList names;
    for (const char* name :
         {"cash", "help", "line1", "line3", "line5", "line7", "line9", "line10", "line15", "bet", "double", "start"})
        if (const Clip* button = game()->find(name); button && button->currentFrame() != disabled)
            names.append(name);
    return names;
}

QPointF Client::pointOf(const QString& path)
{
    const Clip& target = clip(path);
    return target.toStage(target.hitArea().value_or(target.bounds()).center());
}

void Client::tap(const QString& path)
{
    requireNoDialog();
    // Worked out once, so the release lands on the same spot even if the press moves or removes
    // the clip.
    const QPointF point = pointOf(path);
    context.stage.press(point);
    context.stage.release(point);
    advance(0ms);
}

void Client::press(const QString& path)
{
    requireNoDialog();
    context.stage.press(pointOf(path));
    advance(0ms);
}

void Client::release(const QString& path)
{
    // Looks the clip up again, so it must still exist; unlike press, this does not mind a dialog
    // that opened meanwhile.
    context.stage.release(pointOf(path));
    advance(0ms);
}

void Client::answer(const QString& button)
{
    dialogs.press(button);
    advance(0ms);
}

std::vector<std::string> Client::takeSounds()
{
    std::vector<std::string> classes;
    for (const Heard& sound : std::exchange(heard, {}))
        classes.push_back(sound.playback.sound.className.toStdString());
    return classes;
}

QString Client::login() const
{
    return QRegularExpression("<login>(.*)</login>")
        .match(QString::fromUtf8(storage.files.at(Account::APP_CONFIG_FILE)))
        .captured(1);
}

void Client::requireNoDialog() const
{
    if (dialogs.any())
        throw std::logic_error("the stage is behind a dialog: " + dialogs.texts().back());
}

} // namespace slot::test
