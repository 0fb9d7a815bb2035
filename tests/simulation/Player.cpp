/*
 * Makes one move per call of actAtRandom or headForLobby, and both look first for an open dialog,
 * then for a web page, and only then at the stage. The first picks its move at random; the second
 * picks the press that closes what it found, so the caller repeats it with time passing in
 * between. Choices are drawn from the random source given to the player, which the caller shares.
 */
#include "simulation/Player.h"

namespace slot::test {
namespace {

/// The middles of the areas that a finger can reach.
void collectTargets(Clip& clip, std::vector<QPointF>& targets)
{
    // A hidden clip ends the search for its whole branch, so its children are no targets either.
    if (!clip.visible())
        return;
    if (clip.hitArea()) {
        const QPointF middle = clip.toStage(clip.hitArea()->center());
        // A middle that another clip covers is left out, since a press there would reach that
        // other clip.
        if (&clip.stage().clipAt(middle) == &clip)
            targets.push_back(middle);
    }
    for (Clip* child : clip.children())
        collectTargets(*child, targets);
}

} // namespace

void Player::actAtRandom()
{
    if (client_.dialogs.any())
        return answerAtRandom();
    if (client_.webViews.any())
        return useWebGame();
    if (oneIn(200))
        return client_.app.activeChanged.emit(oneIn(2));
    if (oneIn(40))
        return drag();
    // Even with a start button in reach, a third of these moves tap anywhere.
    if (!client_.game() || !client_.find("start") || oneIn(3))
        return tapAt(anyTarget());

    const QStringList enabled = client_.enabledButtons();
    const bool wasIdle = enabled.contains("help");
    client_.tap(wasIdle || enabled.isEmpty() ? "start" : random_.pick(enabled));
    // An idle press on start that brought no spinning message began no spin, so the bet is changed
    // before the next try.
    if (wasIdle && client_.frame("msg") != int(GameReel::Message::spinning))
        lowerStake();
}

void Player::headForLobby()
{
    if (client_.dialogs.any()) {
        const VirtualDialogs::Shown& dialog = client_.dialogs.top();
        if (!dialog.buttons.isEmpty())
            client_.answer(dialog.title == "Выйти в меню?" ? "ДА" : QString(dialog.buttons.front()));
    } else if (client_.webViews.any()) {
        client_.webViews.pages.back().client.message(R"({"type": "closeGame"})");
    } else if (const QString kassa = client_.game() ? "kassa" : "LobbyApp.kassa"; client_.find(kassa)) {
        client_.tap(kassa + ".closeKassa");
    } else if (client_.game()) {
        const QStringList enabled = client_.enabledButtons();
        const bool idle = enabled.contains("help");
        if (idle || !enabled.isEmpty())
            client_.tap(idle ? "bg_game.appClose" : enabled.back());
    }
}

bool Player::inLobby() const
{
    return !client_.game() && !client_.dialogs.any() && !client_.webViews.any() && !client_.find("LobbyApp.kassa") &&
           !client_.find("LobbyApp.switchMode");
}

// Between yes and no, no is chosen 3/4 + 1/4 * 1/2 = 7 times in 8.
void Player::answerAtRandom()
{
    // A copy, so that the buttons can still be read whatever typed does to the list of dialogs.
    const VirtualDialogs::Shown dialog = client_.dialogs.top();
    if (dialog.typed)
        dialog.typed(random_.pick(std::array{"", "5", "2500", "1e3", "4276000011112222", "410011234567890"}));
    if (dialog.buttons.isEmpty())
        return;
    // Said every other time, yes would have the player leave or switch before anything else had happened.
    client_.answer(dialog.buttons.contains("НЕТ") && !oneIn(4) ? "НЕТ" : random_.pick(dialog.buttons));
}

void Player::useWebGame()
{
    const WebView::Events page = client_.webViews.pages.back().client;
    if (oneIn(2))
        page.loaded(oneIn(4) ? 404 : 200);
    else
        page.message(oneIn(3) ? "{\"type\"" : R"({"type": "closeGame"})");
}

void Player::lowerStake()
{
    client_.tap(oneIn(4) ? "line1" : "bet");
}

void Player::drag()
{
    Stage& stage = client_.context.stage;
    // Both ends come from the stage as it is before the press, which may itself change what can be
    // reached.
    const QPointF end = anyTarget();
    stage.press(anyTarget());
    client_.advance(Duration(random_.below(100)));
    stage.move(end);
    client_.advance(Duration(random_.below(100)));
    stage.release(end);
}

QPointF Player::anyTarget()
{
    // The random point also keeps the list from being empty when no clip can be hit.
    std::vector<QPointF> targets{QPointF(random_.below(868), random_.below(584))};
    collectTargets(client_.context.stage.root(), targets);
    return random_.pick(targets);
}

void Player::tapAt(QPointF point)
{
    client_.context.stage.press(point);
    client_.context.stage.release(point);
}

} // namespace slot::test
