#pragma once
// A view stand-in that records every hint the document sends, keeping "no payload" apart
// from an empty list.

#include "model/DocHints.h"

#include <QList>
#include <QStringList>

#include <optional>

struct CRecordedDocHint
{
    int hint = -1;
    std::optional<QStringList> payload; // nullopt: the hint carried no payload
};

class CRecordingObserver : public IDocObserver
{
public:
    void OnDocumentHint(int hint, const QStringList* payload) override
    {
        CRecordedDocHint h;
        h.hint = hint;
        if (payload)
            h.payload = *payload;
        hints << h;
    }

    QList<int> Numbers() const
    {
        QList<int> numbers;
        for (const CRecordedDocHint& h : hints)
            numbers << h.hint;
        return numbers;
    }

    QList<CRecordedDocHint> hints;
};
