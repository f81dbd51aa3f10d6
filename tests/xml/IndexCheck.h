#pragma once
// The check every edit test ends with: the patched index must be exactly what a fresh index of
// the same text gives.

#include <gtest/gtest.h>

#include "xml/IndexedXml.h"

inline ::testing::AssertionResult IndexMatchesFreshIndex(const CIndexedXml& doc)
{
    if (!doc.CheckStructure())
        return ::testing::AssertionFailure() << "inconsistent records over: " << doc.GetDocumentText().toStdString();
    CIndexedXml fresh(doc.GetDocumentText());
    if (!doc.SameIndexAs(fresh))
        return ::testing::AssertionFailure()
            << "records differ from a fresh index of: " << doc.GetDocumentText().toStdString();
    return ::testing::AssertionSuccess();
}

// Test texts are written with '|' for a line break (CR LF).
inline QString Crlf(const char* text) { return QString::fromUtf8(text).replace(QChar(u'|'), QStringLiteral("\r\n")); }
