#pragma once
// The tables of the application data: an optional title comment, the declaration line, "{",
// the entries, and "};" written when the writer goes out of scope (also after a failed check).

#include "codegen/GeneratedNames.h"
#include "codegen/TextFormat.h"
#include "platform/TextUtil.h"

#include <QString>

// What a table is declared as.
struct CTableSpec
{
    const char* title; // nullptr: no title line
    const char* type;
    bool isConst; // ROM when true, RAM otherwise
    const char* name;
    const char* dimension;
};

inline const QString kTab = QStringLiteral("\t");

class CTableWriter
{
public:
    CTableWriter(QString& out, const CTableSpec& spec) : CTableWriter(out, spec, QString::fromLatin1(spec.name)) {}
    // The same with a name of its own, for tables named after an element.
    CTableWriter(QString& out, const CTableSpec& spec, const QString& name) : m_out(out)
    {
        if (spec.title)
            m_out += FormatCommentLine(QString::fromLatin1(spec.title));
        m_out += FormatArrayDeclaration(QString(), true, QString::fromLatin1(spec.type), spec.isConst, name,
                                        {QString::fromLatin1(spec.dimension)}, true, true);
        m_out += QStringLiteral("{") + kCrlf;
    }
    CTableWriter(const CTableWriter&) = delete;
    CTableWriter& operator=(const CTableWriter&) = delete;
    ~CTableWriter() { m_out += QStringLiteral("};") + kCrlf; }

    // An entry, led by the line of its label when label is not empty.
    void Entry(const QString& entry, const QString& label = QString())
    {
        m_out += FormatTableEntry(entry, m_first, label);
        m_first = false;
    }
    // A line of its own, without a lead.
    void Line(const QString& text) { m_out += kTab + text + kCrlf; }

private:
    QString& m_out;
    bool m_first = true;
};
