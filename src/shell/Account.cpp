/*
 * Provides the account at start, by reading the stored one or, when there is no account file, by
 * registering a new one. The login is kept in a small XML file and the password in protected
 * storage, and both are handed to the server object. A password found in the file is moved to
 * protected storage and cut from the file only after it has been confirmed there. Reading problems
 * and a refused registration go to the root's start failure.
 */
#include "shell/Account.h"

#include "shell/AccountFile.h"

#include <QXmlStreamWriter>

namespace slot {
namespace {

constexpr std::string_view loginSymbols = "abcdefghijklmnoprstuvxyzABCDEFGHIJKLMNOPRSTUVXYZ1234567890";
constexpr std::string_view passwordMarks = ".,()[]!?&^%@*$";

// Takes the first characters of a shuffled alphabet, so each of its symbols is used at most once
// and count must not exceed its length. The alphabet comes by value because it is shuffled in
// place.
QString drawn(Random& random, std::string alphabet, qsizetype count)
{
    random.shuffle(alphabet);
    return QString::fromLatin1(alphabet.data(), count);
}

Event<Secrets::Reading> readSecret(Secrets& secrets)
{
    // Wraps the callback form of read in an event that a script can await. Only a reference to
    // secrets is held, so it must outlive the wait.
    return Event<Secrets::Reading>([&secrets](Clock&, auto resume) { return secrets.read(std::move(resume)); });
}

Event<bool> writeSecret(Secrets& secrets, const QString& secret)
{
    // The secret is captured by value, so the event does not depend on the caller's string.
    return Event<bool>([&secrets, secret](Clock&, auto resume) { return secrets.write(secret, std::move(resume)); });
}

} // namespace

QString createUserLogin(Random& random, qint64 unixTime)
{
    // The first part has a fixed length, so logins made at different times differ in what follows
    // it, whatever was drawn.
    return drawn(random, std::string(loginSymbols), 10) + QString::number(unixTime);
}

QString createUserPassword(Random& random)
{
    return drawn(random, std::string(loginSymbols).append(passwordMarks), 15);
}

Script Account::establish()
{
    return root_.platform().storage.appExistsFile(APP_CONFIG_FILE) ? read() : create();
}

Script Account::read()
{
    const auto file = root_.platform().storage.appReadFile(APP_CONFIG_FILE);
    if (!file)
        co_return co_await root_.failToStart("Не удалось прочитать файл учётной записи");
    const auto elements = elementsOf(*file);
    if (!elements)
        co_return co_await root_.failToStart("Файл учётной записи повреждён");

    const Secrets::Reading stored = co_await readSecret(root_.platform().secrets);
    if (stored.failed)
        co_return co_await root_.failToStart("Не удалось прочитать пароль из защищённого хранилища");

    // A password in the file belongs to the login beside it, even where storage holds another account's.
    const QString written = elements->value("passw");
    root_.server.login = elements->value("login");
    root_.server.passw = written.isEmpty() ? stored.secret.value_or("") : written;
    nicname_ = elements->value("nicname");
    // The login and password are already in place here, so giving up on the move further down
    // still leaves a usable account.
    if (written.isEmpty())
        co_return;

    // An older file keeps the password in the clear. It leaves the file only once protected storage holds exactly it.
    if (stored.secret != written) {
        Secrets& secrets = root_.platform().secrets;
        const bool taken = co_await writeSecret(secrets, written);
        if (!taken) {
            qWarning("Protected storage did not take the account's password; it stays in the account file for now.");
            co_return;
        }
        const Secrets::Reading kept = co_await readSecret(secrets);
        // An optional without a value is unequal to any string, so a secret that is missing also
        // leaves the file as it was.
        if (kept.secret != written) {
            qWarning("Protected storage does not give back the account's password; it stays in the account file.");
            co_return;
        }
    }
    // Yields either the new content of the file or the reason for a refusal; on a refusal the file
    // is not touched.
    const std::variant<QByteArray, const char*> rest = withoutPassword(*file, written);
    if (const auto* refusal = std::get_if<const char*>(&rest)) {
        qWarning("%s", *refusal);
        co_return;
    }
    if (!root_.platform().storage.appWriteFile(std::get<QByteArray>(rest), APP_CONFIG_FILE))
        qWarning("The account file could not be rewritten; it still holds a password that protected storage holds.");
}

Script Account::create()
{
    Platform& platform = root_.platform();
    root_.server.login = createUserLogin(platform.random, root_.getUnixTime());
    root_.server.passw = createUserPassword(platform.random);
    nicname_ = registration_.fields.value("nicname").toString();

    const Device device = platform.app.device().value_or(Device{"not supported", "not supported"});
    RequestRecord request =
        root_.server.record("registration").with("brand", device.model).with("android", device.systemVersion);
    for (const QString& key : registration_.fields.keys())
        request = request.with(key, registration_.fields[key]);

    const ReplyRecord reply = co_await root_.server.ask(request);
    // Nothing has been stored by this point, so after a refusal the next start finds no account
    // file from this attempt and registers anew.
    if (!reply.ok())
        co_return co_await root_.failToStart(reply.message());

    // A second copy of the program may have been quicker, and its account must not be written over.
    if (platform.storage.appExistsFile(APP_CONFIG_FILE))
        co_return co_await read();
    // The password goes first: a file without it would be an account that nobody can use.
    const bool stored = co_await writeSecret(platform.secrets, root_.server.passw);
    if (!stored)
        co_await root_.failToStart("Не удалось сохранить пароль в защищённом хранилище");
    if (!platform.storage.appWriteFile(configXML(), APP_CONFIG_FILE))
        co_await root_.failToStart("Не удалось сохранить файл учётной записи");
}

// The password is not written here, so when read() opens such a file it takes the password from
// protected storage. The XML writer escapes the texts, so a name with an ampersand stays well
// formed.
QByteArray Account::configXML() const
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.writeStartElement("xml");
    xml.writeTextElement("login", root_.server.login);
    xml.writeTextElement(registration_.element, registration_.text);
    xml.writeEndElement();
    return text;
}

} // namespace slot
