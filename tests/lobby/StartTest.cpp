/*
 * Runs the client's start against a simulated device and server and checks what it sends, stores,
 * shows and traces. A test puts the account file, the secret and the faults in place first and
 * then calls start(), which reads them; delayed answers and a clock moved by hand let it look
 * between two steps. A start without an account file registers and then stores an account, one
 * with a sound file goes straight to getConfig, and one whose file still holds a password moves
 * that to protected storage. The last test calls the generators of logins and passwords directly.
 */
#include "support/ClientTest.h"
#include "support/Trace.h"

#include <QStringEncoder>

#include <set>

namespace slot::test {
namespace {

constexpr auto accountFile = "configApp.xml";

// The encoder writes no byte order mark of its own, so a text that needs one begins with U+FEFF.
QByteArray utf16(std::u16string_view text)
{
    return QStringEncoder(QStringConverter::Utf16LE)(QStringView(text));
}

/// A device as a start leaves it: its account file and its protected storage.
struct Device {
    std::map<QString, QByteArray> files;
    std::optional<QString> secret;
};

/// Starts the client on that device, with that account known to the server.
void startOn(Client& client, const Device& device, const QString& login, const QString& password)
{
    // The rule and both stores must be set before start(), which reads the stores and sends its
    // first request.
    client.server.rules.answer("", {{"method", "registration"}, {"username", login}, {"password", password}});
    client.storage.files = device.files;
    client.secrets.secret = device.secret;
    client.start();
}

/// The client is in the lobby with that account, and asked for nothing else on the way.
void expectInLobbyAs(Client& client, const QString& login, const QString& password)
{
    // ASSERT keeps calls[0] from being read when nothing was sent. It leaves only this helper; the
    // calling test goes on.
    ASSERT_THAT(client.server.takeMethods(), ElementsAre("getConfig"));
    EXPECT_EQ(client.server.calls[0].request,
              (QJsonObject{{"method", "getConfig"}, {"username", login}, {"password", password}}));
    EXPECT_FALSE(client.dialogs.any());
    EXPECT_TRUE(client.shows("LobbyApp.menu"));
}

using Start = ClientTest;

// The two delays split the start into three stages: registration in flight, account stored and
// configuration in flight, lobby open. Nothing may be stored in the first, or a registration that
// fails would leave a file that the next start takes for a real account.
TEST_F(Start, TheFirstRegistersANewAccountAndKeepsItOnlyOnceAccepted)
{
    server.delay("registration", 1s);
    server.delay("getConfig", 1s);
    advance(500ms); // half a second counts as the next one
    start();

    const QJsonObject registration = server.calls.at(0).request;
    const QString username = registration["username"].toString();
    // The login is ten drawn symbols followed by a number of seconds from the clock, which mid(10)
    // leaves.
    EXPECT_EQ(username.mid(10), "1781524801");
    EXPECT_EQ(server.lastOf("registration"),
              (QJsonObject{{"brand", "Bench 3"}, {"android", "Test 12"}, {"version", "9.8.7"}}));
    EXPECT_THAT(storage.files, IsEmpty());
    EXPECT_FALSE(secrets.secret);
    EXPECT_TRUE(app.awake);

    // The registration is answered now. The login goes to the file, the password to protected
    // storage only, and getConfig is sent with the same pair.
    advance(1s);
    EXPECT_EQ(storage.files.at(accountFile), "<xml><login>" + username + "</login><games></games></xml>");
    EXPECT_EQ(secrets.secret, registration["password"].toString());
    EXPECT_EQ(server.calls.at(1).request,
              (QJsonObject{{"method", "getConfig"}, {"username", username}, {"password", registration["password"]}}));
    EXPECT_TRUE(shows("LobbyApp.loadingApp"));
    EXPECT_FALSE(shows("LobbyApp.menu"));
    EXPECT_THAT(sockets.peers, IsEmpty());

    advance(1s);
    EXPECT_FALSE(shows("LobbyApp.loadingApp"));
    EXPECT_EQ(text("LobbyApp.menu.credit"), "5000");
}

// The repeated request must equal the first in full. The server may have accepted the first and
// only its answer been lost, and a newly drawn login would then make a second account.
TEST_F(Start, ALostRegistrationIsSentAgainAsItWasEvenFromAnUnknownDevice)
{
    app.model.reset();
    server.lose("registration");
    start();

    EXPECT_THAT(server.takeMethods(), ElementsAre("registration", "registration", "getConfig"));
    EXPECT_EQ(server.calls.at(1).request, server.calls.at(0).request);
    EXPECT_EQ(server.lastOf("registration"),
              (QJsonObject{{"brand", "not supported"}, {"android", "not supported"}, {"version", "9.8.7"}}));
}

// The client has to look at storage again when the registration is answered. Otherwise it would
// overwrite the file and the password that were put there in the meantime.
TEST_F(Start, AnAccountThatAppearsDuringTheRegistrationIsTakenOverUntouched)
{
    server.delay("registration", 1s);
    start();
    const QString file = storage.files[accountFile] = "<xml><login>quicker</login></xml>";
    secrets.secret = "its own";
    advance(1s);

    EXPECT_EQ(storage.files.at(accountFile), file);
    EXPECT_EQ(server.calls.back().request,
              (QJsonObject{{"method", "getConfig"}, {"username", "quicker"}, {"password", "its own"}}));
}

// A file that is there is enough to skip the registration, even without a login in it, as in the
// last case. An empty passw element is no password to move, so the second file stays as it was.
TEST(LaterStart, AsksForTheConfigurationWithTheStoredAccount)
{
    const struct {
        const char* file;
        std::optional<QString> secret;
        const char* login;
        QString password;
    } cases[] = {
        {"<xml>\n  <login>ann</login>\n  <games/>\n</xml>", "kept", "ann", "kept"},
        {"<xml><login>ann</login><passw></passw></xml>", std::nullopt, "ann", ""},
        {"<xml/>", std::nullopt, "", ""},
    };
    for (const auto& [file, secret, login, password] : cases) {
        SCOPED_TRACE(file);
        Client client;
        client.storage.files[accountFile] = file;
        client.secrets.secret = secret;
        client.start();

        ASSERT_THAT(client.server.takeMethods(), ElementsAre("getConfig"));
        EXPECT_EQ(client.server.calls[0].request,
                  (QJsonObject{{"method", "getConfig"}, {"username", login}, {"password", password}}));
        EXPECT_EQ(client.secrets.secret.value_or(""), password);
        EXPECT_EQ(client.storage.files.at(accountFile), file);
    }
}

// A password in the file wins over the stored one, because it stands beside the login it belongs
// to: with bob and bobs in the file and anns in storage, the client logs in with bobs, and storage
// then holds bobs.
TEST(OldAccountFile, LogsInWithThePasswordBesideItsLoginAndGivesItToProtectedStorage)
{
    // Another account's file, put back from a copy in place of the one whose password storage holds.
    constexpr auto restored = "<xml><login>bob</login><passw>bobs</passw><games/></xml>";
    constexpr auto restoredAfter = "<xml><login>bob</login><games/></xml>";
    constexpr auto crlf = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
                          "<xml>\r\n\t<login>ann</login>\r\n\t<passw>p</passw>\r\n\t<games/>\r\n</xml>\r\n";
    // The line break and the tab before the passw element go with it, while those after it stay
    // and indent games.
    constexpr auto crlfAfter = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
                               "<xml>\r\n\t<login>ann</login>\r\n\t<games/>\r\n</xml>\r\n";
    const struct {
        QByteArray file;
        std::optional<QString> secret;
        const char* login;
        QString password;
        // White space before the element is cut only where it directly follows markup. After the
        // word "text" it belongs to that text, so both spaces remain. Repeated elements with the
        // same password all go.
        QByteArray after;
    } cases[] = {
        {restored, "anns", "bob", "bobs", restoredAfter},
        {restored, "bobs", "bob", "bobs", restoredAfter},
        {restored, std::nullopt, "bob", "bobs", restoredAfter},
        {"<xml><login>ann</login><passw>a&amp;b</passw><nicname>x</nicname></xml>", std::nullopt, "ann", "a&b",
         "<xml><login>ann</login><nicname>x</nicname></xml>"},
        {"<xml>\n  <login>ann</login>\n  <passw>a&amp;b</passw>\n  <games/>\n</xml>\n", std::nullopt, "ann", "a&b",
         "<xml>\n  <login>ann</login>\n  <games/>\n</xml>\n"},
        {"<xml><passw>old</passw><login a=\"1\">ann</login><!-- as it was --><games><x>y</x></games></xml>", "kept",
         "ann", "old", "<xml><login a=\"1\">ann</login><!-- as it was --><games><x>y</x></games></xml>"},
        // What is left is the text as it was, so that it reads as it did, however a writer would have put it.
        {"<x><login>a&#13;b</login><passw>p</passw></x>", std::nullopt, "a\rb", "p", "<x><login>a&#13;b</login></x>"},
        {"<x xmlns:g=\"&amp;\"><login>l</login><passw>p</passw></x>", std::nullopt, "l", "p",
         "<x xmlns:g=\"&amp;\"><login>l</login></x>"},
        {"<x xmlns=\"urn:a&lt;b\"><login>l</login>\n<passw>p</passw>\n<passw>p</passw><games/></x>", std::nullopt, "l",
         "p", "<x xmlns=\"urn:a&lt;b\"><login>l</login><games/></x>"},
        {crlf, "p", "ann", "p", crlfAfter},
        {"<xml>text <passw>p</passw> <login>ann</login></xml>", std::nullopt, "ann", "p",
         "<xml>text  <login>ann</login></xml>"},
        // The bytes as they stand, in the encoding that the file declares, and whatever markup only looks like one.
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><xml a\xE9=\"\"><login>Jos\xE9</login><passw>p</passw></xml>",
         std::nullopt, "José", "p",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><xml a\xE9=\"\"><login>Jos\xE9</login></xml>"},
        {"\xEF\xBB\xBF<!DOCTYPE xml [<!ENTITY unused \"<passw>u</passw>\">]><xml><!-- <passw>c</passw> -->"
         "<login a=\"/>\">ann</login><![CDATA[<passw>d</passw>]]>\n<passw>p</passw></xml>",
         std::nullopt, "ann", "p",
         "\xEF\xBB\xBF<!DOCTYPE xml [<!ENTITY unused \"<passw>u</passw>\">]><xml><!-- <passw>c</passw> -->"
         "<login a=\"/>\">ann</login><![CDATA[<passw>d</passw>]]></xml>"},
        {utf16(u"\uFEFF<xml><login>ann</login>\r\n<passw>p</passw></xml>"), std::nullopt, "ann", "p",
         utf16(u"\uFEFF<xml><login>ann</login></xml>")},
    };
    for (const auto& [file, secret, login, password, after] : cases) {
        SCOPED_TRACE(testing::PrintToString(file));
        SCOPED_TRACE(secret.value_or("no secret").toStdString());
        Client first;
        startOn(first, {{{accountFile, file}}, secret}, login, password);
        expectInLobbyAs(first, login, password);
        EXPECT_EQ(first.secrets.secret, password);
        EXPECT_EQ(first.storage.files.at(accountFile), after);

        // A second start on what the first one left must find the password in storage, log in
        // alike and change neither the file nor the secret.
        Client next;
        startOn(next, {first.storage.files, first.secrets.secret}, login, password);
        expectInLobbyAs(next, login, password);
        EXPECT_EQ(next.secrets.secret, password);
        EXPECT_EQ(next.storage.files.at(accountFile), after);
    }
}

// The file gives up its password only once protected storage has taken it and gives it back. If a
// step fails, the client still logs in with the password from the file, and a later start without
// the fault finishes the move.
TEST(OldAccountFile, StaysAsItWasWhileItsPasswordCannotMoveAndTheNextStartTriesAgain)
{
    constexpr auto password = "Zk3$mP!x";
    const QByteArray file = "<xml><login>ann</login><passw>" + QByteArray(password) + "</passw><games/></xml>";
    const struct {
        void (*fault)(Client&);
        std::optional<QString> secret;
        // In the last case storage has already taken the password when rewriting the file fails,
        // so both hold it until the next start.
        std::optional<QString> secretAfter;
        const char* traced;
    } cases[] = {
        {[](Client& c) { c.secrets.writable = false; }, std::nullopt, std::nullopt, "Protected storage did not take"},
        {[](Client& c) { c.secrets.writable = false; }, "other", "other", "Protected storage did not take"},
        {[](Client& c) { c.secrets.keeps = false; }, "other", "other", "does not give back"},
        {[](Client& c) { c.storage.writable = false; }, std::nullopt, password, "could not be rewritten"},
    };
    for (const auto& [fault, secret, secretAfter, traced] : cases) {
        SCOPED_TRACE(traced);
        SCOPED_TRACE(secret.value_or("no secret").toStdString());
        const Trace trace;
        Client first;
        fault(first);
        startOn(first, {{{accountFile, file}}, secret}, "ann", password);
        expectInLobbyAs(first, "ann", password);
        EXPECT_EQ(first.secrets.secret, secretAfter);
        EXPECT_EQ(first.storage.files.at(accountFile), file);
        EXPECT_THAT(Trace::text.toStdString(), testing::HasSubstr(traced));
        EXPECT_FALSE(Trace::text.contains(password)) << Trace::text.toStdString();

        Client next;
        startOn(next, {first.storage.files, first.secrets.secret}, "ann", password);
        expectInLobbyAs(next, "ann", password);
        EXPECT_EQ(next.secrets.secret, password);
        EXPECT_EQ(next.storage.files.at(accountFile), "<xml><login>ann</login><games/></xml>");
    }
}

// Protected storage takes the password and the login succeeds, yet the file keeps all its bytes,
// because a cut would alter other content or lose a password that differs. The trace gives the
// reason without showing either password.
TEST(OldAccountFile, KeepsItsPasswordsWhereNoCutOfTheBytesTakesThemAloneAndSaysWhy)
{
    const QByteArray password = "Zk3$mP!x";
    const QByteArray other = "Qw7#nR@y";
    // The passw element is spelled out only in this declaration; where e is referenced, the file
    // has no bytes of it to cut.
    const QByteArray entity = "<!DOCTYPE xml [<!ENTITY e \"<passw>" + password + "</passw>\">]>";
    // As many elements as the reader lets an entity expand to, and as many references to it as 64 KiB hold: a search
    // back through the file for each of them had held the start for over a minute.
    QByteArray filled = "<!DOCTYPE xml [<!ENTITY e \"" + QByteArray("<passw/>").repeated(509) + "<passw>" + password +
                        "</passw>\">]><xml><login>ann</login>";
    // The 6 is the length of the closing tag and the 3 that of one reference. With 4149 bytes
    // before them, (65536 - 4149 - 6) / 3 gives 20460 references and a file of 65535 bytes.
    filled += QByteArray("&e;").repeated((64 * 1024 - filled.size() - 6) / 3) + "</xml>";
    const struct {
        QByteArray file;
        const char* login;
        const char* traced;
    } cases[] = {
        // The element comes out of an entity, and no cut of the text takes it away alone.
        {entity + "<xml><login>ann</login><games/>&e;</xml>", "ann", "would read otherwise"},
        // Nor is what stands before or after the reference any part of it.
        {entity + "<xml><login>ann</login><![CDATA[]]>&e;</xml>", "ann", "comes out of an entity"},
        {entity + "<xml><login>ann</login><passw>" + other + "</passw>&e;&#9;&#9;</xml>", "ann",
         "comes out of an entity"},
        // Storage takes the last; the other would be lost.
        {filled, "ann", "comes out of an entity"},
        {"<xml><login>ann</login><passw>" + other + "</passw><passw>" + password + "</passw></xml>", "ann",
         "several passwords that differ"},
        // In this encoding the second byte of a character may be a ']', so that what looks like the end of the
        // section is not.
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><xml><login>ann</login><![CDATA[\x81]]><passw>" + password +
             "</passw>]]><passw>" + password + "</passw></xml>",
         "ann", "would read otherwise"},
    };
    for (const auto& [file, login, traced] : cases) {
        SCOPED_TRACE(testing::PrintToString(file));
        const Trace trace;
        Client client;
        startOn(client, {{{accountFile, file}}, std::nullopt}, login, password);
        expectInLobbyAs(client, login, password);
        EXPECT_EQ(client.secrets.secret, password);
        EXPECT_EQ(client.storage.files.at(accountFile), file);
        EXPECT_THAT(Trace::text.toStdString(), testing::HasSubstr(traced));
        EXPECT_FALSE(Trace::text.contains(password) || Trace::text.contains(other)) << Trace::text.toStdString();
    }
}

// The application exits only after the button is pressed, and the files must be as they were. When
// a new account's password cannot be saved, no account file may appear either, or the next start
// would find a login without its password.
TEST(FailedStart, SaysWhyLeavesTheFileAloneAndClosesTheApplication)
{
    constexpr auto sound = "<xml><login>ann</login><passw>old</passw></xml>";
    constexpr auto moved = "<xml><login>ann</login><games/></xml>"; // nothing left to move out of it
    const struct {
        // Null means that there is no file, so the client registers. An empty string is a file
        // without content, which counts as damaged.
        const char* file;
        void (*fault)(Client&);
        std::string message;
        std::vector<std::string> sent;
    } cases[] = {
        {nullptr, [](Client& c) { c.server.refuse("registration", "Нельзя"); }, "Нельзя", {"registration"}},
        {nullptr, [](Client& c) { c.secrets.writable = false; }, "сохранить пароль", {"registration"}},
        {nullptr, [](Client& c) { c.storage.writable = false; }, "сохранить файл", {"registration"}},
        {moved, [](Client& c) { c.server.refuse("getConfig", "Закрыто"); }, "Закрыто", {"getConfig"}},
        {sound, [](Client& c) { c.storage.readable = false; }, "прочитать файл", {}},
        {sound, [](Client& c) { c.secrets.readable = false; }, "прочитать пароль", {}},
        {"<xml><login>ann</login>", [](Client&) {}, "повреждён", {}},
        {"", [](Client&) {}, "повреждён", {}},
    };
    for (const auto& [file, fault, message, sent] : cases) {
        SCOPED_TRACE(message);
        Client client;
        if (file)
            client.storage.files[accountFile] = file;
        const auto before = client.storage.files;
        fault(client);
        client.start();
        // The pattern joins title, message and button with bars, and message need only be a part
        // of the text shown. ASSERT, because the answer below needs the dialog.
        ASSERT_THAT(client.dialogs.texts(),
                    ElementsAre(testing::MatchesRegex("Ошибка!\\|.*" + message + ".*\\|ЗАКРЫТЬ")));
        EXPECT_FALSE(client.app.exitCode);

        client.answer("ЗАКРЫТЬ");
        // Leaves time for a repeated request or a late write, which the checks below would catch.
        client.advance(10s);
        EXPECT_EQ(client.app.exitCode, 0);
        EXPECT_EQ(client.server.takeMethods(), sent);
        EXPECT_EQ(client.storage.files, before);
        EXPECT_TRUE(client.shows("LobbyApp.loadingApp"));
    }
}

// Counts the symbols over 3000 results of either kind. With 10 drawn from 58, a symbol is expected
// 3000 * 10 / 58, about 517 times; with 15 drawn from 72 it is 625. A deviation of a fifth is
// allowed.
TEST(NewAccount, HasDistinctSymbolsDrawnEvenlyFromTheWholeAlphabet)
{
    const QString symbols = "abcdefghijklmnoprstuvxyzABCDEFGHIJKLMNOPRSTUVXYZ1234567890";
    const struct {
        QString alphabet;
        int length;
        // The login ends with the number passed in, so chopped(2) takes off the 77 and leaves the
        // ten drawn symbols.
        QString (*make)(Random&);
    } kinds[] = {
        {symbols, 10, [](Random& random) { return createUserLogin(random, 77).chopped(2); }},
        {symbols + ".,()[]!?&^%@*$", 15, createUserPassword},
    };
    for (const auto& [alphabet, length, make] : kinds) {
        constexpr int draws = 3000;
        // A fixed seed repeats the same draws on every run, so the tolerance below does not fail
        // by chance.
        SeededRandom random(1);
        std::map<QChar, int> counts;
        for (int draw = 0; draw < draws; ++draw) {
            const QString made = make(random);
            ASSERT_EQ(made.size(), length);
            ASSERT_EQ(std::set(made.begin(), made.end()).size(), length) << made.toStdString();
            for (const QChar symbol : made)
                ++counts[symbol];
        }
        // Must come before the loop below, where counts[symbol] adds a zero entry for a symbol
        // that was never drawn. Together with that loop, equal sizes rule out symbols from outside
        // the alphabet.
        EXPECT_EQ(counts.size(), alphabet.size());
        const double fair = double(draws) * length / double(alphabet.size());
        for (const QChar symbol : alphabet)
            EXPECT_NEAR(counts[symbol], fair, fair / 5) << symbol.toLatin1();
    }
}

} // namespace
} // namespace slot::test
