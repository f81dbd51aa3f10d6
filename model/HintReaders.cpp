/*
 * Turns the item lists that come with document hints into typed records. Each reader first checks
 * the list's size, then copies items by fixed positions into one struct, so a view never indexes a
 * hint's payload itself.
 */
#include "model/HintReaders.h"

namespace {

// Items beyond count are allowed and ignored.
bool HasItems(const QStringList* payload, int count) { return payload != nullptr && payload->size() >= count; }

} // namespace

std::optional<CElementHint> ReadElementAdded(const QStringList* payload)
{
    if (!HasItems(payload, 4))
        return std::nullopt;
    const QStringList& p = *payload;
    // The "added" payload lists name, type, parentType, parentName: {"t1","text","page","p1"}
    // gives parent page/p1 and element text/t1.
    return CElementHint{p[2], p[3], p[1], p[0]};
}

std::optional<CElementHint> ReadElementLinked(const QStringList* payload)
{
    if (!HasItems(payload, 4))
        return std::nullopt;
    const QStringList& p = *payload;
    return CElementHint{p[0], p[1], p[2], p[3]};
}

std::optional<CElementRefHint> ReadElementRef(const QStringList* payload)
{
    if (!HasItems(payload, 2))
        return std::nullopt;
    return CElementRefHint{payload->at(0), payload->at(1)};
}

std::optional<CRenameHint> ReadNameChanged(const QStringList* payload)
{
    if (!HasItems(payload, 2))
        return std::nullopt;
    return CRenameHint{payload->at(0), payload->at(1)};
}

std::optional<CMoveHint> ReadElementMoved(const QStringList* payload)
{
    if (!HasItems(payload, 4))
        return std::nullopt;
    const QStringList& p = *payload;
    return CMoveHint{p[0], p[1], p[2], p[3]};
}

std::optional<bool> ReadSelectionFromPreview(const QStringList* payload)
{
    if (!HasItems(payload, 1))
        return std::nullopt;
    // Only the exact text "false" gives false; an empty or any other first item reads as true.
    return payload->first() != QLatin1String("false");
}
