/*
 * Runs ServerLink against a simulated server on a virtual clock and checks when and in what order
 * it sends, which dialogs it shows and what replies it hands back. The fixture answers from two
 * queues, one for HEAD probes and one for posts, and logs the time and method of each request in
 * wire. A test queues answers, starts a request, advances the clock and compares. The alerts at
 * the end are tested without a link.
 */
#include "shell/envelope/Envelope.h"
#include "support/ClientTest.h"

namespace slot::test {
namespace {

constexpr auto waiting = "Проверьте Интернет!|Ожидание подключения...";

/// One link to a server that answers as the test has queued it, and otherwise with an "ok" at once.
class RequestCycle : public testing::Test, public VirtualPlatform {
protected:
    RequestCycle()
    {
        link.login = "user";
        link.passw = "secret";
        http.serve = [this](const HttpRequest& request) {
            const bool probe = request.method == HttpRequest::Method::head;
            EXPECT_EQ(request.url.toString(), link.gameUrl);
            if (!probe)
                forms.push_back(request.form);
            const QString what = probe ? "HEAD" : recordOf(request.form)["method"].toString();
            wire.push_back(QString("%1 %2").arg(clock.now().count()).arg(what).toStdString());

            auto& queue = probe ? probes : posts;
            if (queue.empty())
                queue.push_back(says(200, "fine"));
            // This has to be a copy, because pop_front() destroys the element.
            const VirtualHttp::Answer answer = queue.front();
            queue.pop_front();
            return answer;
        };
    }

    static VirtualHttp::Answer says(int status, const QString& message = {}, Duration delay = {})
    {
        return {{status, encrypt({{"status", "ok"}, {"message", message}})}, delay};
    }
    static QJsonObject recordOf(const QByteArray& form)
    {
        // value() throws when the form holds no record, so a garbled post cannot pass unnoticed.
        return decrypt(QByteArray::fromPercentEncoding(form.mid(qstrlen("params=")))).value();
    }

    void run(Script script)
    {
        scope.run(std::move(script));
        // Delivers what is due at this very moment, so a request that is answered without delay
        // has finished when run() returns.
        clock.advance(0ms);
    }
    Script read(Task<ReplyRecord> request)
    {
        // The task is a parameter taken by value, so it lives in the coroutine's frame while it is
        // awaited.
        const ReplyRecord reply = co_await request;
        replies.push_back((reply.ok() ? "ok: " : "refused: ") + reply.message().toStdString());
    }
    void ask(const QString& method) { run(read(link.ask(link.record(method)))); }

    ServerLink link{platform, "https://game.test/html5/"};
    std::deque<VirtualHttp::Answer> probes;
    std::deque<VirtualHttp::Answer> posts;
    std::vector<std::string> wire;
    std::vector<QByteArray> forms;
    std::vector<std::string> replies;
    // The last member is destroyed first, before the link and the lists that its scripts use.
    Scope scope{clock};
};

TEST_F(RequestCycle, PostsTheRecordAndTheAccountAsOneFormVariable)
{
    run(read(link.ask(link.record("bet").with("lines", 9))));

    EXPECT_THAT(wire, ElementsAre("0 HEAD", "0 bet"));
    // The padding has to arrive as %3D, escaped for the form.
    EXPECT_THAT(forms.at(0).toStdString(), testing::MatchesRegex("params=[A-Za-z0-9]+(%3D)+"));
    EXPECT_EQ(recordOf(forms.at(0)),
              (QJsonObject{{"method", "bet"}, {"username", "user"}, {"password", "secret"}, {"lines", 9}}));
    EXPECT_THAT(replies, ElementsAre("ok: fine"));
}

TEST_F(RequestCycle, SendsAgainAfterANewCheckUntilTheStatusIs200)
{
    posts = {says(500, "first", 10ms), says(0, {}, 10ms), says(204, "third", 10ms)};
    ask("bet");
    clock.advance(1min);

    // The first retry comes at once, at 10. That post is lost at 20 and waits 250, the next at 280
    // and waits 500, hence 270 and 780. Even a 204 is sent again.
    EXPECT_THAT(wire,
                ElementsAre("0 HEAD", "0 bet", "10 HEAD", "10 bet", "270 HEAD", "270 bet", "780 HEAD", "780 bet"));
    EXPECT_EQ(forms.back(), forms.front());
    EXPECT_THAT(replies, ElementsAre("ok: fine"));
}

TEST_F(RequestCycle, AFailingServerIsAskedAgainAtOnceAndThenEverLessOftenUntilItAnswers)
{
    const std::vector<Duration> before{0ms, 0ms, 250ms, 500ms, 1s, 2s, 4s, 8s, 8s}; // each post, since the last
    for (const bool handOff : {false, true}) {
        SCOPED_TRACE(handOff ? "hand-off" : "request");
        wire.clear();
        // One answer fewer than there are posts: the last post finds the queue empty and gets the
        // 200 that ends the run.
        posts.assign(before.size() - 1, says(0));
        const std::string method = handOff ? "setOnline" : "bet";
        handOff ? run(link.payRedirect("https://pay.test/")) : ask("bet");
        clock.advance(1min);

        std::vector<std::string> expected;
        // The request started before the minute was run, so the count begins there.
        Duration at = clock.now() - 1min;
        for (const Duration pause : before) {
            at += pause;
            for (const std::string& what : {std::string("HEAD"), method})
                expected.push_back(std::to_string(at.count()) + ' ' + what);
        }
        EXPECT_EQ(wire, expected);
    }

    // The answer ended the pauses: the next request that is lost is asked again at once.
    wire.clear();
    posts = {says(500)};
    ask("bet");
    const std::string now = std::to_string(clock.now().count());
    EXPECT_THAT(wire, ElementsAre(now + " HEAD", now + " bet", now + " HEAD", now + " bet"));
}

TEST_F(RequestCycle, WaitsOutAnUnreachableServerBehindOneDialog)
{
    // On a probe, 0 and 500 mean that the server cannot be reached. 499 is an error too, but it
    // shows that the server is there, so the post follows.
    probes = {says(0), says(500), says(499)};
    ask("bet");
    EXPECT_THAT(dialogs.texts(), ElementsAre(waiting));
    clock.advance(9999ms);
    EXPECT_THAT(dialogs.texts(), ElementsAre(waiting));
    clock.advance(1ms);
    EXPECT_FALSE(dialogs.any());

    clock.advance(1min);
    EXPECT_THAT(wire, ElementsAre("0 HEAD", "5000 HEAD", "10000 HEAD", "10000 bet"));
}

TEST_F(RequestCycle, ShowsTheDialogAfterFiveSilentSecondsAndPostsOnceForTwoLateProbes)
{
    // The first probe is answered at 6000; the second, sent at 5000, at 7000. The earlier answer
    // releases the post, and the later one must not send another.
    probes = {says(200, {}, 6s), says(200, {}, 2s)};
    ask("bet");
    clock.advance(4999ms);
    EXPECT_FALSE(dialogs.any());
    clock.advance(1ms);
    EXPECT_THAT(dialogs.texts(), ElementsAre(waiting));

    clock.advance(1min);
    EXPECT_THAT(wire, ElementsAre("0 HEAD", "5000 HEAD", "6000 bet"));
    EXPECT_FALSE(dialogs.any());
}

TEST_F(RequestCycle, RequestsThatOverlapKeepTheirOwnDialogAndStatus)
{
    probes = {says(0), says(0)};
    // The first request gets through at 5000 and is answered at 8000. The second posts at 6000, is
    // lost at 7000 and goes out again at once. Its 503 must not make the first repeat, nor may the
    // first's 200 end the second.
    posts = {says(200, "slow", 3s), says(503, "lost", 1s), says(200, "again", 5s)};
    ask("first");
    clock.advance(1s);
    ask("second");
    EXPECT_THAT(dialogs.texts(), ElementsAre(waiting, waiting));
    clock.advance(4s);
    EXPECT_THAT(dialogs.texts(), ElementsAre(waiting));

    clock.advance(1min);
    EXPECT_FALSE(dialogs.any());
    EXPECT_THAT(replies, ElementsAre("ok: slow", "ok: again"));
    EXPECT_EQ(wire.back(), "7000 second");
}

TEST_F(RequestCycle, AnUnreadableReplyIsARefusalAndIsNotAskedAgain)
{
    posts = {{.response = {200, "<html>Down for repairs</html>"}}};
    ask("bet");
    clock.advance(1min);

    EXPECT_THAT(replies, ElementsAre("refused: Не удалось прочитать ответ сервера"));
    // The status alone decides on a retry: 200 ended the cycle although the body held no record.
    EXPECT_EQ(forms.size(), 1);
}

TEST_F(RequestCycle, TheHandOffOpensItsUrlOnceWhenItsOwnReportIsFirstAnswered)
{
    // The hand-off's first report is lost at 1000, and the 200 that setOnline gets must not open
    // the page. The repeated report gets its 500 at 2000: that is an answer, so the url opens, but
    // not a 200, so the report is sent twice more. Hence 0, 1, 0, 0, 0.
    posts = {says(0, {}, 1s), says(200), says(500, {}, 1s), says(502, {}, 1s)};
    run(link.payRedirect("https://pay.test/?q=a+b/c="));
    run(link.setOnline(true));
    clock.advance(1999ms);
    EXPECT_THAT(app.urls, IsEmpty());
    clock.advance(1ms);
    EXPECT_THAT(app.urls, ElementsAre("https://pay.test/?q=a+b/c="));

    clock.advance(1min);
    EXPECT_EQ(app.urls.size(), 1);
    QString reports;
    for (const QByteArray& form : forms)
        reports += recordOf(form)["online"].toString();
    EXPECT_EQ(reports, "01000");
}

Script noteAnswer(Dialogs& dialogs, QString title, QStringList& answers)
{
    // The script waits here for its own answer, so both alerts are open together.
    const bool yes = co_await confirm(dialogs, title);
    answers.append(title + (yes ? " yes" : " no"));
}

TEST(Alerts, AButtonAnswersItsOwnAlertAndNotALaterOne)
{
    VirtualPlatform outside;
    QStringList answers;
    Scope scope(outside.clock);
    scope.run(noteAnswer(outside.dialogs, "earlier", answers));
    scope.run(noteAnswer(outside.dialogs, "later", answers));

    // This press reaches the newest alert; once that has closed, the next press reaches the one
    // below.
    outside.dialogs.press("НЕТ");
    outside.dialogs.press("ДА");
    EXPECT_THAT(answers, ElementsAre("later no", "earlier yes"));
}

} // namespace
} // namespace slot::test
