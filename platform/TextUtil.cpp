/*
 * Converts between numbers and text with C-locale rules, independent of the process locale.
 * Integers are read as _wtoi reads them, with saturation, and floats as "%f" scanning reads them,
 * with overflow mapped to infinity. Output uses QString::number and std::to_chars, and the blank
 * set shared by all readers is IsWtoiBlank.
 */
#include "platform/TextUtil.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// What "%f" gives for a number beyond double's range: infinity on overflow, zero on underflow,
// with the number's sign. from_chars reports both alike and leaves the value untouched.
double OutOfRangeValue(const char* begin, const char* end)
{
    // The C locale object is made once and reused, so a process locale that uses a comma as the
    // decimal mark cannot change how the digits are read; the copy gives strtod_l the
    // NUL-terminated text it needs.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string number(begin, end);
    return strtod_l(number.c_str(), nullptr, cLocale);
}

} // namespace

bool IsWtoiBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }

QStringView WithoutWtoiBlanks(QStringView text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && IsWtoiBlank(text[first].unicode()))
        ++first;
    while (end > first && IsWtoiBlank(text[end - 1].unicode()))
        --end;
    return text.mid(first, end - first);
}

int32_t Wtoi(const QString& text)
{
    // Walks the UTF-16 code units directly, so only ASCII digits, signs and blanks are recognised.
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    while (p < end && IsWtoiBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    int64_t value = 0;
    // A negative number may reach 2147483648, so "-2147483648" gives INT32_MIN exactly. Clamping
    // at every digit keeps value at most limit * 10 + 9, so "99999999999" stops at 2147483647 with
    // no int64 overflow.
    const int64_t limit =
        negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
    for (; p < end && *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + (*p - u'0');
        if (value > limit)
            value = limit;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

QString FormatInt(int64_t value) { return QString::number(value); }

QString FormatFloat(double value)
{
    // The widest fixed-notation double, near 1.8e308, has 309 integer digits; with a sign, a point
    // and six decimals that is 317 characters, which fits.
    char buffer[400];
    // std::to_chars never consults the locale.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return QStringLiteral("0.000000");
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

bool ScanFloat(const QString& text, double& value)
{
    // Fields are short: they are read from the stack, as toLatin1 would give them, without an
    // allocation; a long text takes the copy.
    char shortText[64];
    QByteArray longText;
    const char* p = shortText;
    const char* end = shortText;
    if (text.size() <= qsizetype(sizeof shortText)) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // A character above Latin-1 becomes '?', as toLatin1 gives it, and '?' cannot start or
            // continue a number.
            shortText[i] = c < 0x100 ? char(c) : '?';
        }
        end += text.size();
    } else {
        longText = text.toLatin1();
        p = longText.constData();
        end = p + longText.size();
    }
    while (p < end && IsWtoiBlank(static_cast<unsigned char>(*p)))
        ++p;
    const char* numberStart = p;
    if (p < end && *p == '+')
        ++p; // from_chars does not take a leading '+'
    // After a skipped '+', a '-' would be accepted by from_chars, so "+-5" is rejected here, while
    // "-5" reaches from_chars with its sign.
    if (p < end && *p == '-' && numberStart != p)
        return false;
    double parsed = 0;
    auto result = std::from_chars(p, end, parsed, std::chars_format::general);
    // On failure value is left as it was.
    if (result.ec == std::errc::invalid_argument)
        return false;
    // from_chars does not fill parsed when out of range, so strtod_l reads the same digits again:
    // "1e999" gives infinity and "-1e-999" gives negative zero.
    if (result.ec == std::errc::result_out_of_range)
        parsed = OutOfRangeValue(p, result.ptr);
    value = parsed;
    return true;
}

QString ToUpperAscii(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // Only 'a' to 'z' change; 'é' and other letters keep their case.
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return out;
}
