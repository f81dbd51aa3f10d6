#pragma once
// Text pieces the writers of hmi_action_data.dac share.

#include "codegen/GeneratedNames.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// The tables of the writers hold UTF-16 literals.
inline QString Text(const char16_t* text) { return QString::fromUtf16(text); }
// The same for the generator's fixed names, which are ASCII.
inline QString Text(const char* text) { return QString::fromLatin1(text); }

// " static <type> const DISPLAY_SEGMENT_ROM <name>[]=" CRLF "{" CRLF.
QString FormatConstTableStart(const QString& type, const QString& name);

// "};" CRLF
QString TableEnd();

using SummaryMember = std::pair<const char*, const char*>; // count macro, table

// The table that points at other tables, each behind "#if <macro>>0" with NULL otherwise, the
// whole behind "#if <condition>>0". tabbedEndif: the member whose "#endif" has a TAB before the
// line end (-1: none); the engine's sources were generated so and are compared byte for byte.
QString FormatSummaryTable(const QString& condition, const QString& type, const QString& name,
                           std::initializer_list<SummaryMember> members, int tabbedEndif = -1);
