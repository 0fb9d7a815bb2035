/*
 * Feeds tables of inputs to the conversions between JSON values, sums of money and text, and
 * compares every result of a row at once. A row therefore shows how the conversions differ on the
 * same input.
 */
#include "core/Numbers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <climits>

namespace slot::test {
namespace {

TEST(Numbers, EveryJsonValueReadsAsANumberATextAndAFlag)
{
    struct Case {
        QByteArray json;
        // Empty means that the value is no number at all, which is a different result from 0.
        std::optional<double> number;
        std::string text;
        bool flag;
    };
    // A text counts as set unless it is empty, so the text "0" flags true while the number 0 flags
    // false. -1e16 is refused as a number and still written out digit by digit.
    const std::vector<Case> cases{
        {"12", 12, "12", true},
        {"-0.25", -0.25, "-0.25", true},
        {"0", 0, "0", false},
        {"-0.0", 0, "0", false},
        {"1e-7", 1e-7, "0.0000001", true},
        {"8999999999999999", 8999999999999999, "8999999999999999", true},
        {"-1e16", {}, "-10000000000000000", true},
        {R"("007.50")", 7.5, "007.50", true},
        {R"("0")", 0, "0", true},
        {R"("")", {}, "", false},
        {R"("1,000")", {}, "1,000", true},
        {R"("12abc")", {}, "12abc", true},
        {R"("nan")", {}, "nan", true},
        {R"("inf")", {}, "inf", true},
        {"true", {}, "true", true},
        {"false", {}, "false", false},
        {"null", {}, "", false},
        {"[]", {}, "", true},
        {"{}", {}, "", true},
        {"", {}, "", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.json.toStdString());
        // The brackets turn a lone value into a document that Qt parses. With empty json they
        // leave an empty array, whose at(0) is Undefined, so the last row covers an absent value.
        const QJsonValue value = QJsonDocument::fromJson('[' + test.json + ']').array().at(0);
        EXPECT_EQ(json::number(value), test.number);
        EXPECT_EQ(json::text(value).toStdString(), test.text);
        EXPECT_EQ(json::flag(value), test.flag);
    }
}

TEST(Numbers, ASumIsCutRoundedAndWrittenWithoutOverflowOrDust)
{
    struct Case {
        Money sum;
        Money whole;
        Money rounded;
        int asInt;
        std::string text;
    };
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2. 0.49999999999999994 catches rounding by
    // adding 0.5 and cutting, because that addition already yields 1 in a double.
    const std::vector<Case> cases{
        {2.5, 2, 3, 2, "2.5"},
        {-2.5, -2, -2, -2, "-2.5"},
        {0.1 + 0.2, 0, 0, 0, "0.3"},
        {0.49999999999999994, 0, 0, 0, "0.5"},
        {-1e-9, 0, 0, 0, "0"},
        {9e15, 9e15, 9e15, INT_MAX, "9000000000000000"},
        {-3e9, -3e9, -3e9, INT_MIN, "-3000000000"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sum);
        EXPECT_EQ(whole(test.sum), test.whole);
        EXPECT_EQ(rounded(test.sum), test.rounded);
        EXPECT_EQ(toInt(test.sum), test.asInt);
        EXPECT_EQ(toText(test.sum).toStdString(), test.text);
    }
}

} // namespace
} // namespace slot::test
