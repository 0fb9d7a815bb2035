/*
 * Tests the forms of the cashier's window: what they show, which input they turn down, what they
 * send and how long their dialogs stay. Most cases start with openWindow(), which brings a host
 * into real mode. complaint() then submits a form that must not reach the server, while sent()
 * submits one that must and gives back its request. The last cases cover answers that arrive after
 * the window has closed, and the Qiwi pages, which are built directly.
 */
#include "cashier/CashierTest.h"

namespace slot::test {
namespace {

// Opens the window under known limits and holds the steps that the cases below share.
class Kassa : public CashierTest {
protected:
    /// Opens the window of that host, under a lobby whose deposit limits are 500 and 12000.
    void openWindow(const QString& name = theLobby)
    {
        // The limits are set before the host is entered. The fraction of 500.9 must be dropped:
        // the texts say 500, and a deposit of exactly 500 is accepted.
        amendConfig({{"kassaMinPay", 500.9}, {"kassaMaxPay", 12000}});
        enter(name);
        switchToReal();
    }

    QString visa(const QString& path) const { return kassa("PayinPage.visaPage." + path); }
    QString amount() const { return visa("kassaInputSumm.summapayin"); }

    /// The window's buttons and pages that show.
    std::string parts()
    {
        // Lists only what shows, in the order given here, so one string describes the state of the
        // whole window.
        return showing(kassa() + '.', {"btnPagePayin", "btnPagePayout", "visaFastPayment", "PayinPage.visaPage",
                                       "PayinPage.yandexPage", "PayoutPage.yandexPage", "PayoutPage.plasticCardPage"});
    }

    /// The open text dialog, as "title|line|field|text|prompt".
    std::string asked() const
    {
        const auto& [title, message, name, text, prompt] = dialogs.top().input.value();
        return QStringList{title, message, name, text, prompt}.join('|').toStdString();
    }

    /// Submits a form that must be sent, sits out its refusal, and gives the request.
    QJsonObject sent(const QString& submit, const QString& method)
    {
        // A refusal leaves the window open, so a case can call this several times in a row. The 3
        // s are the time that passes before the refusal is shown.
        server.refuse(method, "Нет");
        tap(submit);
        advance(3s);
        answer("ОК");
        EXPECT_THAT(server.takeMethods(), ElementsAre(method.toStdString()));
        return server.lastOf(method);
    }

    /// The dialogs stay as they are for exactly that long.
    void expectFor(Duration span, const std::string& dialog)
    {
        // Looks at both sides of the limit: for 2 s the dialog must still stand at 1999 ms and be
        // gone at 2000 ms.
        EXPECT_THAT(dialogs.texts(), ElementsAre(dialog));
        advance(span - 1ms);
        EXPECT_THAT(dialogs.texts(), ElementsAre(dialog));
        advance(1ms);
        EXPECT_THAT(dialogs.texts(), testing::Not(Contains(dialog)));
    }

    // Sends a pay-out that the server accepts and returns while its dialog is still up, so that
    // each case decides what happens meanwhile.
    void startPayOut()
    {
        tap(kassa("btnPagePayout"));
        type(kassa("PayoutPage.yandexPage.kassaInput.valletInput"), "41001123456789");
        server.reply("payOut", {{"message", "Принято"}});
        tap(kassa("PayoutPage.yandexPage.submit"));
    }
};

TEST_F(Kassa, ShowsOnePageAtATimeAndStartsEachAfresh)
{
    openWindow();
    const std::string first = "btnPagePayout visaFastPayment PayinPage.visaPage";
    // The buttons are pressed in this order, and each row starts from the state that the row
    // before it left. The qiwi and webmoney buttons change nothing, so their rows repeat the page
    // that was already open.
    const std::pair<const char*, std::string> presses[] = {
        {"PayinPage.qiwi", first},
        {"PayinPage.webmoney", first},
        {"PayinPage.yandex", "btnPagePayout visaFastPayment PayinPage.yandexPage"},
        {"btnPagePayout", "btnPagePayin PayoutPage.yandexPage"},
        {"PayoutPage.plasticCard", "btnPagePayin PayoutPage.plasticCardPage"},
        {"PayoutPage.qiwi", "btnPagePayin PayoutPage.plasticCardPage"},
        {"PayoutPage.yandex", "btnPagePayin PayoutPage.yandexPage"},
        {"btnPagePayin", first},
    };
    const std::string atFirst = text(amount());
    tap(visa("kassaInputSumm.summa5000"));
    // Pressing the tab of the page that is already open must not reset it, so the 5000 stays.
    tap(kassa("PayinPage.visa"));
    EXPECT_EQ(text(amount()), "5000");
    for (const auto& [button, shown] : presses) {
        tap(kassa(button));
        EXPECT_EQ(parts(), shown) << button;
    }
    // After the tour through the other pages the first one is back at its starting amount, and the
    // 5000 is forgotten.
    EXPECT_EQ(text(amount()), atFirst);
}

// Paying in

TEST_F(Kassa, AFastPaymentBillsRedirectsAndHandsOffOnceThePlayerIsReportedOffline)
{
    openWindow();
    server.reply("payIn", {{"order", 77}});
    // Holds back the answer to "setOnline", to show that the browser is opened only after it has
    // come.
    server.delay("setOnline", 1s);
    tap(kassa("visaFastPayment"));
    // A second press before the dialog shows must not bill twice; a single "payIn" is expected
    // below.
    context.stage.press(pointOf(kassa("visaFastPayment"))); // before the dialog has come up
    // The quick button sends its deposit as the number 1000, whereas the forms send the text of
    // their field.
    EXPECT_EQ(server.lastOf("payIn"), (QJsonObject{{"deposit", 1000}, {"pstype", "visa"}}));

    expectFor(2s, billing);
    expectFor(2s, "Перенаправление|Подождите...");
    EXPECT_THAT(server.takeMethods(), ElementsAre("payIn", "setOnline"));
    EXPECT_EQ(server.lastOf("setOnline"), (QJsonObject{{"online", "0"}}));
    EXPECT_THAT(app.urls, IsEmpty());

    // The delayed answer is due 1 s after the redirect dialog has gone, and with it comes the
    // address that carries order 77.
    advance(1s);
    EXPECT_THAT(app.urls,
                ElementsAre("https://game.test/html5/?q=" + encrypt({{"method", "payRedirect"}, {"order", 77}})));
    // Once the hand-off is done, the button works again.
    tap(kassa("visaFastPayment"));
    EXPECT_THAT(server.takeMethods(), ElementsAre("payIn"));
}

TEST_F(Kassa, ARefusedFastPaymentSaysSoAfterThreeSecondsAndCanBeTriedAgain)
{
    openWindow();
    server.refuse("payIn", "Лимит");
    tap(kassa("visaFastPayment"));
    // The refusal is held back until the billing dialog has stood for 3 s.
    expectFor(3s, billing);
    EXPECT_THAT(dialogs.texts(), ElementsAre(information("Лимит")));

    answer("ОК");
    tap(kassa("visaFastPayment"));
    EXPECT_THAT(server.takeMethods(), ElementsAre("payIn", "payIn"));
}

TEST_F(Kassa, ALostPaymentIsSentAgainUnderItsOwnDialogWhichOutlastsTheNetworkChecks)
{
    openWindow();
    // The payment and the network check both fail, so the client takes the connection for lost and
    // shows the second dialog on top of the first.
    server.tamper("payIn", [this](ScriptedServer::Call& call) { call.status = server.probeStatus = 0; });
    tap(visa("submit"));
    EXPECT_THAT(dialogs.texts(), ElementsAre(billing, "Проверьте Интернет!|Ожидание подключения..."));

    // The network is back. After the next check the payment is sent again, and the billing dialog
    // stands for its full 2 s from then on.
    server.probeStatus = 200;
    advance(5s);
    expectFor(2s, billing);
    // The redirect dialog takes 2 s more. Two "payIn" but one "setOnline" and one address: the
    // repeat does not lead to a second hand-off.
    advance(2s);
    EXPECT_THAT(server.takeMethods(), ElementsAre("payIn", "payIn", "setOnline"));
    EXPECT_EQ(app.urls.size(), 1);
    EXPECT_FALSE(dialogs.any());
}

TEST_F(Kassa, PresetsTheSliderAndTheDialogAllWriteTheAmountThatIsSentAsText)
{
    openWindow();
    // The order matters at its end: 10000 comes last because it is sent below and must lie under
    // the limit of 12000. The 14500 shows that a preset above the limit is still written to the
    // field.
    for (const std::string preset : {"14500", "1000", "2500", "5000", "10000"}) {
        press(visa("kassaInputSumm.summa") + preset.c_str());
        EXPECT_EQ(text(amount()), preset);
    }
    EXPECT_EQ(sent(visa("submit"), "payIn"), (QJsonObject{{"deposit", "10000"}, {"pstype", "visa"}}));

    const QString slider = visa("kassaInputSumm.summaSlider_mc.summaSlider");
    // Pulled beyond its track, to 1.1 of the width, the slider stops at 14000. That is more than
    // the lobby's 12000, since the limit is checked when the form is submitted.
    drag(slider, 0.5, 1.1);
    EXPECT_EQ(text(amount()), "14000");
    drag(slider, 1, 0.3);
    EXPECT_EQ(text(amount()), "5000");

    tap(amount());
    // The dialog names the lobby's limits and offers the current amount both as its text and as
    // its prompt.
    EXPECT_EQ(asked(), "СУММА ПОПОЛНЕНИЯ| Укажите сумму от 500 до 12000 RUB|summaPayin|5000|5000");
    // Typing reaches the field at once, and Cancel does not take it back. An amount below the
    // minimum may stand there until the form is submitted.
    dialogs.top().typed("70");
    EXPECT_EQ(text(amount()), "70");
    answer("Cancel");
    EXPECT_EQ(text(amount()), "70");

    tap(kassa("PayinPage.yandex"));
    tap(kassa("PayinPage.yandexPage.kassaInputSumm.summa2500"));
    EXPECT_EQ(sent(kassa("PayinPage.yandexPage.submit"), "payIn"),
              (QJsonObject{{"deposit", "2500"}, {"pstype", "yandex"}}));
}

TEST_F(Kassa, AnAmountMustBeAPlainDecimalWithinTheLobbysLimitsAlsoInAGame)
{
    server.reply("kassaEnabled", {{"balance", 10}}); // with money, the game does not poll for any
    openWindow("Mirvendel");
    // The first group is not a plain decimal: a comma, an exponent, a sign, a space, a bare point
    // or digits of another script. In the last group 4294968296 is 2^32 + 1000, which would pass
    // as 1000 if cut to 32 bits, and 400 nines are more than a double can hold.
    const std::pair<QStringList, std::string> refused[] = {
        {{"", "1,500", "1e3", "0x500", " 1000", "1000\n", "-600", "+600", "600.", "nan", "٦٠٠"},
         "Укажите сумму депозита"},
        {{"0", "499.99"}, "Минимальная сумма депозита 500 RUB"},
        {{"12000.01", "4294968296", QString(400, '9')}, "Максимальная сумма депозита 12000 RUB"},
    };
    for (const auto& [amounts, message] : refused) {
        for (const QString& typed : amounts) {
            SCOPED_TRACE(typed.toStdString());
            type(amount(), typed);
            EXPECT_EQ(complaint(visa("submit")), information("1. " + message + '\n'));
        }
    }
    // Both limits are themselves allowed. The text goes out as it was typed, with the leading zero
    // of "0750.50".
    for (const char* typed : {"500", "12000", "0750.50"}) {
        type(amount(), typed);
        EXPECT_EQ(sent(visa("submit"), "payIn"), (QJsonObject{{"deposit", typed}, {"pstype", "visa"}}));
    }
}

// Paying out

TEST_F(Kassa, APayOutAsksForANumberOf14To16CharactersAndKeepsItWhenRefused)
{
    openWindow();
    tap(kassa("btnPagePayout"));
    // Both pages ask through a field of the same name. The dialog, the words of the complaint and
    // the "pstype" differ, and the card is sent as "visa".
    const struct {
        QString button;
        const char* dialog;
        std::string what;
        const char* pstype;
    } pages[] = {
        {"yandex", "Ваш Юmoney кошелек|  Введите номер Юmoney кошелька|yandexVallet||41001**********",
         "Юmoney кошелька", "yandex"},
        {"plasticCard", "Номер карты|Введите номер карты|yandexVallet||", "карты", "visa"},
    };
    for (const auto& [button, dialog, what, pstype] : pages) {
        SCOPED_TRACE(pstype);
        const QString field = kassa("PayoutPage." + button + "Page.kassaInput.valletInput");
        const QString submit = kassa("PayoutPage." + button + "Page.submit");
        tap(kassa("PayoutPage." + button));
        EXPECT_EQ(complaint(submit), information("1. Введите номер " + what + '\n'));
        // A number entered as nothing gets the same complaint as a field that was never touched.
        type(field, "");
        EXPECT_EQ(complaint(submit), information("1. Введите номер " + what + '\n'));
        // One character too few and one too many for the range of 14 to 16.
        for (const int length : {13, 17}) {
            type(field, QString(length, '4'));
            EXPECT_EQ(complaint(submit), information("1. Укажите правильный номер " + what + '\n'));
        }
        // The two ends of the range. The second has 13 digits and 3 spaces, so it counts as 16
        // characters, and it is sent with its spaces.
        for (const char* number : {"41001123456789", "4276 1234 5678 9"}) {
            type(field, number);
            EXPECT_EQ(sent(submit, "payOut"), (QJsonObject{{"vallet", number}, {"pstype", pstype}}));
        }

        // The dialog opens with an empty text although the field holds a number. Closing it with
        // OK and nothing typed must keep that number.
        tap(field);
        EXPECT_EQ(asked(), dialog);
        answer("OK");
        EXPECT_EQ(text(field), "4276 1234 5678 9");
    }
}

TEST_F(Kassa, AnAcceptedPayOutClosesTheWindowOnceItsAnswerIsRead)
{
    openWindow();
    startPayOut();
    expectFor(2s, "Обработка запроса|Подождите...");
    EXPECT_THAT(dialogs.texts(), ElementsAre(information("Принято")));
    // The window waits behind the answer and closes only when the player has read it.
    EXPECT_TRUE(shows(kassa()));
    answer("ОК");
    EXPECT_FALSE(find(kassa()));
}

// After the window has gone. These presses reach the stage as if they had come just before the dialog.

TEST_F(Kassa, APayInGoesOnToItsHandOffAfterItsGameIsLeft)
{
    openWindow("Tolvarek");
    // The answer comes after the game has been left, so the payment has to go on without the
    // window that started it.
    server.delay("payIn", 1s);
    tap(kassa("visaFastPayment"));
    context.stage.press(pointOf("bg_game.appClose"));
    answer("ДА");
    ASSERT_FALSE(game());

    // 1 s for the delayed answer and 2 s for each of the two dialogs.
    advance(5s);
    ASSERT_EQ(app.urls.size(), 1);
    // The address carries an order that the server knows and has not yet been paid for.
    EXPECT_TRUE(server.rules.redeem(handedOff()["order"]));
    EXPECT_FALSE(dialogs.any());
}

TEST_F(Kassa, APayOutWhoseWindowHasClosedShowsItsAnswerAndClosesNoOther)
{
    openWindow("Tolvarek");
    startPayOut();
    context.stage.press(pointOf(kassa("closeKassa")));
    ASSERT_FALSE(find(kassa()));
    // Opens a second window while the pay-out of the first is still waiting for its answer.
    context.stage.press(pointOf("cash"));

    advance(2s);
    EXPECT_THAT(dialogs.texts(), ElementsAre(information("Принято")));
    answer("ОК");
    // The answer closes only the window that sent the pay-out, so the new one stays.
    EXPECT_TRUE(shows(kassa()));
}

/// No button opens the Qiwi pages, so they are put on the lobby by hand.
class Qiwi : public Kassa {
protected:
    // Skips openWindow(), because the pages are placed straight on the lobby; its own deposit
    // limits stay as they are.
    void SetUp() override { enter(theLobby); }

    /// Both pages ask for the number and the country code in the same way.
    void expectWalletForm(const QString& box, const QString& submit)
    {
        EXPECT_EQ(complaint(submit), information("1. Введите номер Qiwi кошелька\n"));
        // Nine and eleven digits, one on each side of the ten that a number must have.
        for (const char* number : {"911222334", "91122233445"}) {
            type(box + "valletInput", number);
            EXPECT_EQ(complaint(submit), information("1. Укажите правильный номер Qiwi кошелька\n"));
        }
        tap(box + "valletInput");
        EXPECT_EQ(asked(), "Ваш QIWI кошелек|  Введите номер QIWI без кода страны|qiwiVallet||9112223344");
        // As with the amount, what was typed stays in the field after Cancel. The callers send
        // this number.
        dialogs.top().typed("9001234567");
        answer("Cancel");

        // The button and the text beside it open the same list. The last choice is +38, so the
        // form is left ready to send +38 followed by 9001234567.
        for (const auto& [opener, code] : {std::pair{"countryBtn", "+99"}, std::pair{"countryTxt", "+38"}}) {
            tap(box + opener);
            EXPECT_THAT(dialogs.texts(), ElementsAre("Код страны||+7|+38|+37|+39|+49|+48|+99"));
            answer(code);
            EXPECT_EQ(text(box + "countryTxt"), code);
        }
    }

    const QString page = "LobbyApp.qiwiPage.";
};

TEST_F(Qiwi, ThePayInSendsTheCountryCodeWithTheNumberAndListsTheWalletsErrorFirst)
{
    // The page lives as long as this object, so it must stay in scope until the last check.
    const PayinPage payin(*lobby, lobby->clip(), pageQiwiPayin);
    expectWalletForm(page + "kassaInputQiwi.", page + "submit");
    EXPECT_EQ(sent(page + "submit", "payIn"),
              (QJsonObject{{"deposit", "1000"}, {"pstype", "qiwi"}, {"vallet", "+389001234567"}}));

    // Two mistakes at once: they are numbered in one alert, the wallet before the amount.
    type(page + "kassaInputQiwi.valletInput", "911222334");
    type(page + "kassaInputSumm.summapayin", "");
    EXPECT_EQ(complaint(page + "submit"),
              information("1. Укажите правильный номер Qiwi кошелька\n2. Укажите сумму депозита\n"));
}

TEST_F(Qiwi, ThePayOutSendsTheCountryCodeWithTheNumberAndAnswersAfterThreeSeconds)
{
    const PayoutPage payout(*lobby, lobby->clip(), pageQiwiPayout, {});
    expectWalletForm(page + "kassaInput.", page + "submit");
    // Submitted with tap() and not with sent(), which would sit out the dialog that is timed
    // below.
    tap(page + "submit");
    EXPECT_EQ(server.lastOf("payOut"), (QJsonObject{{"pstype", "qiwi"}, {"vallet", "+389001234567"}}));
    expectFor(3s, "Обработка запроса|Подождите...");
}

} // namespace
} // namespace slot::test
