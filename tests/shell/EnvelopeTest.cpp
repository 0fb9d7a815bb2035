/*
 * Checks the envelope that carries a JSON record as text, in both directions, and the Base64
 * decoder beside it, against fixed pairs of input and output.
 */
#include "shell/envelope/Envelope.h"

#include "shell/envelope/Base64.h"

#include <gtest/gtest.h>

namespace slot::test {
namespace {

TEST(Envelope, IsTheTextThatTheServersExpect)
{
    const struct {
        const char* key;
        const char* value;
        const char* envelope;
    } cases[] = {
        {"method", "getConfig", "ZXlKdFpib1JYMlFpT2lKblpYUkRiYW01MldjaWZRPT0="},
        {"message", "Ошибка?>", "ZXlKdFpZek5YV2RsSWpvaTBKN1JpTkM0MExIUXVQd0N0ejRpZlE9PQ=="},
        {"a", "1234567", "ZXlKaElNaW9qTnpJVERVMk55Sjk="}, // the two runs just fit
        {"a", "1234", "ZXlKaElqb2lNVEl6TkNKOQ=="},        // too short, so not reordered
    };
    for (const auto& [key, value, envelope] : cases) {
        SCOPED_TRACE(value);
        const QJsonObject record{{key, value}};
        EXPECT_EQ(encrypt(record).toStdString(), envelope);
        EXPECT_EQ(decrypt(envelope), record);
        // Line breaks and blanks inside the text or after it must not change what is read.
        EXPECT_EQ(decrypt(QByteArray(envelope).insert(9, "\r\n ").append('\n')), record);
    }
}

TEST(Envelope, OpensNothingThatHoldsNoObject)
{
    // Each of these must give nullopt, not an exception or an empty object. The last is the first
    // envelope above, cut short.
    for (const char* text : {"", "2::", "<html>502 Bad Gateway</html>", R"({"status":"ok"})", "V3pGZA==" /* [1] */,
                             "ZXlKdFpib1JYMlFpT2lKblpYUkRiYW01"})
        EXPECT_EQ(decrypt(text), std::nullopt) << text;
}

TEST(Base64, DecodesPastStrayBytesAndStopsAtPadding)
{
    // A "=" in the first or second place of a group of four is skipped like a stray byte; in the
    // third or fourth it ends the text. An unfinished group gives its whole bytes: T none, TW one,
    // TWE two.
    const std::pair<const char*, const char*> cases[] = {
        {"TWFuTWFu", "ManMan"},     {"+/+/", "\xfb\xff\xbf"}, {"T W\nF\x7f\xffu-_", "Man"},
        {"=T=WFu==TWFu", "ManMan"}, {"TW=FuTWFu", "M"},       {"TWE=TWFu", "Ma"},
        {"TWFuT", "Man"},           {"TWFuTW", "ManM"},       {"TWFuTWE", "ManMa"},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(Base64::decoder(text).toStdString(), bytes) << text;
}

} // namespace
} // namespace slot::test
