#include "shell/Account.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace slot {
namespace {

constexpr std::string_view loginSymbols = "abcdefghijklmnoprstuvxyzABCDEFGHIJKLMNOPRSTUVXYZ1234567890";
constexpr std::string_view passwordMarks = ".,()[]!?&^%@*$";

QString drawn(Random& random, std::string alphabet, qsizetype count)
{
    random.shuffle(alphabet);
    return QString::fromLatin1(alphabet.data(), count);
}

/// The texts of the root's child elements, by name; nothing if the text is not XML.
std::optional<QMap<QString, QString>> elementsOf(const QString& text)
{
    QMap<QString, QString> elements;
    QXmlStreamReader xml(text);
    xml.readNextStartElement();
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        elements[name] = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    }
    while (!xml.atEnd())
        xml.readNext();
    return xml.hasError() ? std::nullopt : std::optional(elements);
}

bool isXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

/// A token as a reader gives it.
struct Token {
    QXmlStreamReader::TokenType type;
    QStringList texts; ///< its names, its text, and an instruction's target and data
    QXmlStreamAttributes attributes;
    QXmlStreamNamespaceDeclarations namespaces;

    bool operator==(const Token&) const = default;
};

/// What a reader finds in the text, less the root's `passw` elements and the root's runs of mere space; nothing if the
/// text is not XML.
std::optional<std::vector<Token>> readingOf(const QString& text)
{
    std::vector<Token> tokens;
    QXmlStreamReader xml(text);
    for (int depth = 0; !xml.atEnd();) {
        xml.readNext();
        if (depth == 1 && xml.isStartElement() && xml.name() == u"passw") {
            xml.skipCurrentElement();
            continue;
        }
        const bool afterText = !tokens.empty() && tokens.back().type == QXmlStreamReader::Characters;
        if (xml.isCharacters()) {
            // Text that a cut brings together reads as it did in pieces.
            if (afterText)
                tokens.back().texts[0] += xml.text();
            else
                tokens.push_back({xml.tokenType(), {xml.text().toString()}, {}, {}});
            continue;
        }
        // Between the root's children, mere space is no part of what the file says.
        if (depth == 1 && afterText && std::ranges::all_of(tokens.back().texts[0], isXmlSpace))
            tokens.pop_back();
        tokens.push_back({xml.tokenType(),
                          {xml.namespaceUri().toString(), xml.qualifiedName().toString(), xml.text().toString(),
                           xml.processingInstructionTarget().toString(), xml.processingInstructionData().toString()},
                          xml.attributes(),
                          xml.namespaceDeclarations()});
        depth += xml.isStartElement() ? 1 : xml.isEndElement() ? -1 : 0;
    }
    return xml.hasError() ? std::nullopt : std::optional(tokens);
}

/// The text with the root's `passw` elements cut out of it, each with the space before it, and the rest as it stands;
/// nothing if what is left would read otherwise.
std::optional<QString> withoutPassword(const QString& text)
{
    std::vector<std::pair<qsizetype, qsizetype>> cuts;
    QXmlStreamReader xml(text);
    for (int depth = 0; !xml.atEnd();) {
        xml.readNext();
        depth += xml.isStartElement() ? 1 : xml.isEndElement() ? -1 : 0;
        if (depth != 2 || !xml.isStartElement() || xml.name() != u"passw")
            continue;
        // The reader is past the start tag's name, and no other '<' may stand in a tag.
        qsizetype from = text.lastIndexOf(u'<', xml.characterOffset() - 1);
        xml.skipCurrentElement();
        --depth;
        qsizetype space = from;
        while (space > 0 && isXmlSpace(text[space - 1]))
            --space;
        if (space > 0 && text[space - 1] == u'>') // space after text rather than markup belongs to the text
            from = space;
        cuts.emplace_back(from, xml.characterOffset());
    }
    QString kept = text;
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut)
        kept.remove(cut->first, cut->second - cut->first);
    return readingOf(kept) == readingOf(text) ? std::optional(kept) : std::nullopt;
}

Event<Secrets::Reading> readSecret(Secrets& secrets)
{
    return Event<Secrets::Reading>([&secrets](Clock&, auto resume) { return secrets.read(std::move(resume)); });
}

Event<bool> writeSecret(Secrets& secrets, const QString& secret)
{
    return Event<bool>([&secrets, secret](Clock&, auto resume) { return secrets.write(secret, std::move(resume)); });
}

} // namespace

QString createUserLogin(Random& random, qint64 unixTime)
{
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
    const std::optional<QString> text = file ? std::optional(QString::fromUtf8(*file)) : std::nullopt;
    if (!text)
        co_return co_await root_.failToStart("Не удалось прочитать файл учётной записи");
    const auto elements = elementsOf(*text);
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
        if (kept.secret != written) {
            qWarning("Protected storage does not give back the account's password; it stays in the account file.");
            co_return;
        }
    }
    const std::optional<QString> rest = withoutPassword(*text);
    if (!rest) {
        qWarning("The account file would read otherwise without its password; it keeps it.");
        co_return;
    }
    if (!root_.platform().storage.appWriteFile(rest->toUtf8(), APP_CONFIG_FILE))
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
