#pragma once
// The layout every table of the application data shares: an optional title comment, the
// declaration line, "{", entries (optionally labelled) led by a blank for the first and a
// comma for the later ones, and "};".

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

// "#if expression>0" and "#endif" around an optional section.
inline void BeginSection(const QString& expression, QString& out)
{
    out += QStringLiteral("#if ") + expression + QStringLiteral(">0") + kCrlf;
}
inline void EndSection(QString& out) { out += QStringLiteral("#endif") + kCrlf; }

inline QString TitleLine(const QString& title) { return title + QStringLiteral(" */") + kCrlf; }

class CTableWriter
{
public:
    CTableWriter(QString& out, const CTableSpec& spec) : CTableWriter(out, spec, QString::fromLatin1(spec.name)) {}
    // The same with a name of its own, for tables named after an element.
    CTableWriter(QString& out, const CTableSpec& spec, const QString& name) : m_out(out)
    {
        if (spec.title)
            m_out += TitleLine(QString::fromLatin1(spec.title));
        m_out += FormatArrayDeclaration(QString(), true, QString::fromLatin1(spec.type), spec.isConst, name,
                                        {QString::fromLatin1(spec.dimension)}, true, true);
        m_out += QStringLiteral("{") + kCrlf;
    }
    CTableWriter(const CTableWriter&) = delete;
    CTableWriter& operator=(const CTableWriter&) = delete;
    ~CTableWriter() { m_out += QStringLiteral("};") + kCrlf; }

    void Label(const QString& label) { m_out += kTab + QStringLiteral("/* ") + label + QStringLiteral(" */") + kCrlf; }
    // A line of its own, without a lead.
    void Line(const QString& text) { m_out += kTab + text + kCrlf; }
    void Entry(const QString& entry)
    {
        m_out += kTab + (m_first ? QStringLiteral(" ") : QStringLiteral(",")) + entry + kCrlf;
        m_first = false;
    }

private:
    QString& m_out;
    bool m_first = true;
};

// "hmi_" name: the C name of an element's data.
inline QString DataName(const QString& name) { return QStringLiteral("hmi_") + name; }
// "HMI_" NAME: the element's member of the element-ID enumeration.
inline QString ElementId(const QString& name) { return ToUpperAscii(DataName(name)); }
