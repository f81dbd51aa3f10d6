#include "model/ChildLookup.h"

#include "model/CursorGuard.h"
#include "xml/XmlChars.h"

namespace {

// A walk ends a given name at these units and then matches a tag that is only its start, so
// such a name can match a tag other than itself: it is left to the walk.
bool MatchesOnlyItself(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (xmlchars::EndsGivenName(c.unicode()))
            return false;
    return true;
}

} // namespace

CChildLookup::CChildLookup(CIndexedXml& store) : m_store(store) { m_store.SetTreeListener(this); }

CChildLookup::~CChildLookup() { m_store.SetTreeListener(nullptr); }

int32_t CChildLookup::FindChild(int32_t parent, const QString& name)
{
    if (!MatchesOnlyItself(name))
        return WalkChildren(parent, name);
    const CChildren& children = ChildrenOf(parent);
    return children.first.value(name, 0);
}

int32_t CChildLookup::WalkChildren(int32_t parent, const QString& name)
{
    CCursorGuard guard(m_store);
    m_store.SetPositions(parent, 0, 0);
    if (m_store.GetParentPos() != parent || !m_store.NextElement(name))
        return 0;
    return m_store.GetCurrentPos();
}

CChildLookup::CChildren& CChildLookup::ChildrenOf(int32_t parent)
{
    const auto found = m_parents.find(parent);
    if (found != m_parents.end())
        return found.value();
    CChildren& children = m_parents[parent];
    for (int32_t c = m_store.GetRecord(parent).m_firstChild; c != 0; c = m_store.GetRecord(c).m_nextSibling) {
        const QString tag = m_store.GetTagAt(c);
        if (children.first.contains(tag))
            children.repeats = true;
        else
            children.first.insert(tag, c);
    }
    return children;
}

void CChildLookup::OnElementLinked(int32_t parent, int32_t pos)
{
    ++m_generation;
    const auto found = m_parents.find(parent);
    if (found == m_parents.end())
        return;
    CChildren& children = found.value();
    const QString tag = m_store.GetTagAt(pos);
    const auto at = children.first.find(tag);
    if (at == children.first.end()) {
        children.first.insert(tag, pos);
        return;
    }
    children.repeats = true;
    // Siblings lie in document order: the one that starts first is found first.
    if (m_store.GetRecord(pos).m_start < m_store.GetRecord(at.value()).m_start)
        at.value() = pos;
}

void CChildLookup::OnElementUnlinking(int32_t parent, int32_t pos)
{
    ++m_generation;
    m_parents.remove(pos);
    const auto found = m_parents.find(parent);
    if (found == m_parents.end())
        return;
    CChildren& children = found.value();
    const auto at = children.first.find(m_store.GetTagAt(pos));
    if (at == children.first.end() || at.value() != pos)
        return;
    // Another child may bear the same tag further on: the next question hashes them again.
    if (children.repeats)
        m_parents.erase(found);
    else
        children.first.erase(at);
}
