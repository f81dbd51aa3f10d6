#include "codegen/TextFormat.h"

#include "codegen/GeneratedNames.h"
#include "platform/TextUtil.h"

#include <QRegularExpression>

namespace {
// The column of the value's "(" in a #define line.
constexpr int kDefineValueColumn = 65;

const QString kTab = QStringLiteral("\t");
} // namespace

QString JoinStrings(const QStringList& items, const QString& separator, bool appendCrlf, const QString& prefix,
                    const QString& suffix)
{
    QString text = prefix + items.join(separator) + suffix;
    if (appendCrlf)
        text += kCrlf;
    return text;
}

QString FormatArrayDeclaration(const QString& prefix, bool isStatic, const QString& type, bool isConst,
                               const QString& name, const QStringList& dims, bool appendCrlf, bool hasInitializer)
{
    QStringList pieces{prefix};
    if (isStatic)
        pieces << QStringLiteral("static");
    pieces << type;
    if (isConst)
        pieces << QStringLiteral("const");
    pieces << (isConst ? QStringLiteral("DISPLAY_SEGMENT_ROM") : QStringLiteral("DISPLAY_SEGMENT_RAM"));
    QString declarator = name;
    for (const QString& dim : dims)
        declarator += QLatin1Char('[') + dim + QLatin1Char(']');
    declarator += hasInitializer ? QLatin1Char('=') : QLatin1Char(';');
    pieces << declarator;
    return JoinStrings(pieces, QStringLiteral(" "), appendCrlf);
}

QString FormatNumber(int32_t value, int format)
{
    // The octal and hex forms show the value's 32 bits, as printf does with an int.
    const uint32_t bits = static_cast<uint32_t>(value);
    switch (format) {
    case 0: return QString::number(bits, 8);
    case 1: return QString::asprintf("%d", value);
    case 2: return QString::asprintf("%02d", value);
    case 3: return QString::asprintf("%04d", value);
    case 4: return QString::asprintf("0x%02x", bits);
    case 5: return QString::asprintf("0x%04x", bits);
    default: return QString();
    }
}

QString FormatWholeNumber(const QString& text) { return FormatInt(Wtoi(text)); }

QString FormatDecimalConstant(const QString& text)
{
    // A whole number: its sign, the zeros that lead at least one more digit, and its digits.
    static const QRegularExpression whole(QStringLiteral("^([+-]?)0*([0-9]+)$"));
    if (text.isEmpty())
        return QStringLiteral("0");
    const QRegularExpressionMatch match = whole.match(text);
    if (!match.hasMatch())
        return text;
    // Past 2^53 a whole number may not be a double: the run reads text to double to float, two
    // roundings, where C turns an integer constant into a float in one (and past 2^63 - 1 has no
    // integer constant at all). With a point the digits make a double constant, read as the run
    // reads them.
    // A negative zero is an integer 0 in C, where the run reads -0: the point keeps its sign.
    const QString digits = match.captured(2);
    const QLatin1StringView exact("9007199254740992");
    const bool beyond = digits.size() > exact.size() || (digits.size() == exact.size() && digits > exact);
    const bool negativeZero = match.captured(1) == u"-" && digits == u"0";
    return match.captured(1) + digits + (beyond || negativeZero ? QStringLiteral(".0") : QString());
}

QChar CommentChar(uint32_t code)
{
    const bool printable = code >= 0x20 && code != 0x7F && (code < 0xD800 || code > 0xDFFF) && code <= 0xFFFF;
    return printable ? QChar(static_cast<char16_t>(code)) : QChar(u' ');
}

QString FormatDefineLine(const QString& name, const QString& value)
{
    QString line = QStringLiteral("#define ") + name;
    const int padding = 1 + qMax(0, kDefineValueColumn - 1 - int(line.size()));
    line += QString(padding, QLatin1Char(' '));
    return line + QLatin1Char('(') + value + QLatin1Char(')') + kCrlf;
}

QString FormatNumberDefine(const QString& name, int32_t number, int format)
{
    return FormatDefineLine(name, FormatNumber(number, format));
}

bool WriteHeaderGuard(const QString& name, QString& out)
{
    out += QStringLiteral("#ifndef ") + name + kCrlf;
    out += QStringLiteral("#define ") + name + kTab + kCrlf;
    out += kCrlf;
    return true;
}

bool WriteExternBlock(QString& out)
{
    const QLatin1StringView externMacro(kExternMacro);
    out += QStringLiteral("#ifndef ") + QLatin1StringView(kEngineMacro) + kCrlf;
    out += QStringLiteral("#define ") + externMacro + QStringLiteral("\textern") + kCrlf;
    out += QStringLiteral("#else") + kCrlf;
    out += QStringLiteral("#define ") + externMacro + kTab + kCrlf;
    out += QStringLiteral("#endif") + kCrlf;
    return true;
}

QString FormatCommentLine(const QString& text) { return text + QStringLiteral(" */") + kCrlf; }

QString FormatTableEntry(const QString& entry, bool first, const QString& label)
{
    QString text;
    if (!label.isEmpty())
        text += QStringLiteral("\t/* ") + label + QStringLiteral(" */") + kCrlf;
    return text + kTab + (first ? QLatin1Char(' ') : QLatin1Char(',')) + entry + kCrlf;
}

QString WrapCountSection(const QString& condition, const QString& body)
{
    return QStringLiteral("#if ") + condition + QStringLiteral(">0") + kCrlf + body + QStringLiteral("#endif") + kCrlf;
}

QString MakeIndent(int count) { return QString(count & 0xFF, QLatin1Char('\t')); }

QString WriteInitializerRows(const QStringList& items, int indent, int k, bool newline, bool braces)
{
    const qsizetype n = items.size();
    if (k <= 0 || n < k)
        return QString();
    QString text;
    for (qsizetype first = 0; first < n; first += k) {
        const QStringList row = items.mid(first, k);
        text += WriteInitializerRow(row, indent, first + k >= n, newline, braces);
    }
    return text;
}

QString WriteInitializerRow(const QStringList& row, int indent, bool isLast, bool newline, bool braces)
{
    if (row.isEmpty())
        return QString();
    const QString lead = MakeIndent(indent);
    QString text;
    if (braces)
        text += lead + QLatin1Char('{') + kCrlf;
    for (qsizetype i = 0; i < row.size(); ++i) {
        text += lead + kTab + row[i];
        if (braces)
            text += (i + 1 == row.size() ? QString() : QStringLiteral(",")) + kCrlf;
    }
    if (braces)
        text += lead + QLatin1Char('}');
    if (!isLast)
        text += QLatin1Char(',');
    if (newline)
        text += kCrlf;
    return text;
}
