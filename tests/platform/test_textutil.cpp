/*
 * Checks the text helpers against fixed tables. They read a leading integer and clamp it to the
 * int32 range, format and scan floats whatever the process's numeric locale, upper-case ASCII
 * letters only, and wrap a 64-bit value to 32 bits. Each table test loops over its rows and
 * streams the input text into the failure message, so a failing row names itself.
 */
#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

TEST(TextUtil, WtoiReadsTheLeadingInteger)
{
    const struct
    {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {"  -17abc", -17},
        {"+8", 8},
        {"\t\r\n 5", 5},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"1.9", 1},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"0x10", 0},
        {"- 3", 0},
    };
    // Out-of-range text saturates rather than wraps: "2147483648" gives INT32_MAX and
    // "-2147483649" gives INT32_MIN. "0x10" gives 0 because reading stops at the x after the
    // leading 0. A sign followed by a blank, as in "- 3", reads nothing.
    for (const auto& c : cases)
        EXPECT_EQ(Wtoi(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(TextUtil, FloatsUseTheCLocaleWhateverTheEnvironment)
{
    // A locale with a decimal comma must not change what is read or written.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // setlocale returns null when the de_DE locale is not installed. The checks still run then,
    // only under the C locale, and the switch is undone at the end only when it took effect.
    const struct
    {
        double value;
        const char* text;
    } formats[] = {
        {0.04, "0.040000"}, {10.08, "10.080000"}, {-1.5, "-1.500000"}, {0, "0.000000"}, {1e7, "10000000.000000"}};
    for (const auto& c : formats)
        EXPECT_EQ(FormatFloat(c.value), QString::fromLatin1(c.text)) << c.text;

    const struct
    {
        const char* text;
        bool ok;
        double value;
    } scans[] = {
        {"0.5", true, 0.5},
        {"  -2.25x", true, -2.25},
        {"+3", true, 3},
        {"1e3", true, 1000},
        {"7.", true, 7},
        {".5", true, 0.5},
        {"", false, 0},
        {"abc", false, 0},
        {"+-1", false, 0},
        {"1,5", true, 1},
        // Longer than a field usually is.
        {"0.0000000000000000000000000000000000000000000000000000000000000000000001", true, 1e-70},
        // Beyond double's range: "%f" gives zero on underflow and infinity on overflow.
        {"1e-400", true, 0},
        {"-1e-400", true, -0.0},
        {"1e400", true, HUGE_VAL},
        {"-1e400", true, -HUGE_VAL},
    };
    // value is preset to 123 so that a failed scan can be seen to leave it untouched. An underflow
    // still reports success, with zero.
    for (const auto& c : scans) {
        double value = 123;
        EXPECT_EQ(ScanFloat(QString::fromLatin1(c.text), value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 123) << c.text;
    }
    // Puts the C numeric locale back, so later tests in the same program read and write numbers
    // with a decimal point.
    if (german)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(TextUtil, UpperCasingIsAsciiOnly)
{
    EXPECT_EQ(ToUpperAscii(QStringLiteral("hmi_text_1")), QStringLiteral("HMI_TEXT_1"));
    // Only a to z change. ß and é pass through as they are, so names keep their non-ASCII letters.
    EXPECT_EQ(ToUpperAscii(QString::fromUtf8("straße_é")), QString::fromUtf8("STRAßE_é"));
}

TEST(TextUtil, Wrap32WrapsLikeTheDevice)
{
    // INT32_MAX + 1 comes back as INT32_MIN and INT32_MIN - 1 as INT32_MAX, the two's-complement
    // wrap of the low 32 bits. A value already in range passes through unchanged.
    EXPECT_EQ(Wrap32(int64_t(INT32_MAX) + 1), INT32_MIN);
    EXPECT_EQ(Wrap32(int64_t(INT32_MIN) - 1), INT32_MAX);
    EXPECT_EQ(Wrap32(-5), -5);
}
