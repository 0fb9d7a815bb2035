/*
 * Runs the jackpot page as one script, from opening through the player's press to the claim.
 * `check` starts it when the reported winner is this login, and page_ doubles as the sign that it
 * is under way. The claim goes through the purse, whose turns keep it apart from a round in play.
 */
#include "game/reel/JackpotPage.h"

#include "stage/Animation.h"

namespace slot {

void JackpotPage::check(const QString& jackpotWinner, const QString& jackpotWin, Occasion occasion)
{
    if (!page_ && !jackpotWinner.isEmpty() && jackpotWinner == root_.server.login)
        scope_.run(show(jackpotWin, occasion == Occasion::opening ? table_.volumeAtOpening : table_.music.volume));
}

Script JackpotPage::show(QString jackpotWin, double volume)
{
    page_ = root_.clip().open("pageJackpot", "jackpotPage");
    page_->moveTo(table_.place);
    snd_.play(table_.music.at(volume));

    Clip& btnOk = (*page_)["btnOk"];
    if (table_.ceremony) {
        co_await jackpotAnim(jackpotWin, volume);
        co_await pressOn(btnOk);
    } else {
        (*page_)["summa"].setNumber(whole(json::number(jackpotWin).value_or(0)));
        btnOk.show();
        co_await pressOn(btnOk);
        snd_.stop(table_.music.key);
    }
    snd_.play(table_.exit);
    co_await giveJackPot();
    // Held until the claim is answered, so that a repeated report of the win meanwhile starts no
    // second claim.
    page_.reset();
}

Script JackpotPage::jackpotAnim(QString jackpotWin, double volume)
{
    scope_.after(1200ms, [this, volume] { snd_.play({"JackPotVoice", volume}); });
    // Runs beside the typing below, which takes 100 ms plus 200 ms a character: seven characters
    // are done after 1.5 s, 2.5 s before the button shows.
    scope_.after(4s, [this] { (*page_)["btnOk"].show(); });

    Clip& summa = (*page_)["summa"];
    co_await wait(100ms);
    for (qsizetype typed = 1; typed <= jackpotWin.size(); ++typed) {
        co_await wait(200ms);
        summa.setText(jackpotWin.left(typed));
    }
}

Script JackpotPage::giveJackPot()
{
    // The claim waits for the round to end, and the page must not cover that round meanwhile.
    if (purse_.inRound())
        page_->hide();
    co_await purse_.ask("giveJackPot");
}

} // namespace slot
