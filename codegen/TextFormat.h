#pragma once
// The text conventions every generated file shares: CR LF line ends, TAB indentation,
// declaration lines, number forms, #define lines padded to one column and initializer rows.

#include <QString>
#include <QStringList>

#include <cstdint>

inline const QString kCrlf = QStringLiteral("\r\n");

// prefix, the items with separator between neighbours, suffix, then CR LF when appendCrlf.
QString JoinStrings(const QStringList& items, const QString& separator, bool appendCrlf = false,
                    const QString& prefix = QString(), const QString& suffix = QString());

// prefix ["static"] type ["const"] DISPLAY_SEGMENT_ROM|RAM name[d0][d1].. "=" or ";", blank-separated.
QString FormatArrayDeclaration(const QString& prefix, bool isStatic, const QString& type, bool isConst,
                               const QString& name, const QStringList& dims, bool appendCrlf, bool hasInitializer);

// 0 "%o", 1 "%d", 2 "%02d", 3 "%04d", 4 "0x%02x", 5 "0x%04x"; any other format gives "".
QString FormatNumber(int32_t value, int format);

// A whole number of the project as the decimal of the value the designer reads ("010" is
// written "10", "" reads 0): C would read a leading 0 as octal.
QString FormatWholeNumber(const QString& text);
// A decimal constant of the project: written as it stands, but for a number without point or
// exponent, which C would read as octal with a leading 0 ("010" is written "10", "" reads 0) and,
// past 2^53, as a float other than the run's (written with ".0": a double constant, which C turns
// into the float the run reads).
QString FormatDecimalConstant(const QString& text);

// A character (a UTF-16 unit or a font's code) inside a C comment: a line end or another
// control character, DEL, half a surrogate pair or a code beyond one unit would break the
// comment's line or its encoding, so they show as a blank.
QChar CommentChar(uint32_t code);

// "#define name" padded so that "(value)" starts at column 65, then CR LF.
QString FormatDefineLine(const QString& name, const QString& value);
QString FormatNumberDefine(const QString& name, int32_t number, int format);

// Appends "#ifndef name", "#define name<TAB>" and an empty line; returns true.
bool WriteHeaderGuard(const QString& name, QString& out);
// Appends the EXTERN block on HMI_ENGINE_C; returns true.
bool WriteExternBlock(QString& out);

// A title or section comment line: text (it starts with "/*" and ends with two blanks), " */",
// CR LF.
QString FormatCommentLine(const QString& text);
// One entry of a commented table: TAB, " " for the first entry and "," for the later ones, the
// entry, CR LF; led by the line TAB "/* " label " */" when label is not empty.
QString FormatTableEntry(const QString& entry, bool first, const QString& label = QString());
// An optional section: "#if " condition ">0", body, "#endif", each line ending with CR LF.
QString WrapCountSection(const QString& condition, const QString& body);

// count modulo 256 TAB characters.
QString MakeIndent(int count);

// items in rows of k (k = 1, 2 or n); empty when k is 0 or there are fewer than k items.
// Every count works, 256 rows and more included.
QString WriteInitializerRows(const QStringList& items, int indent, int k, bool newline, bool braces);
QString WriteInitializerRow(const QStringList& row, int indent, bool isLast, bool newline, bool braces);
