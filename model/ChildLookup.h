#pragma once
// CChildLookup: finds a child element of a given parent by its tag without walking the
// children, answering exactly as a walk with NextElement does: the first child in document
// order wins, so a file that repeats a name keeps its old answer. Children are hashed per
// parent the first time that parent is asked; the lookup listens to its store, so every edit
// of the tree, whoever makes it, keeps the answers true.

#include "xml/IndexedXml.h"

#include <QHash>
#include <QString>

class CChildLookup : public IXmlTreeListener
{
public:
    explicit CChildLookup(CIndexedXml& store);
    ~CChildLookup() override;
    CChildLookup(const CChildLookup&) = delete;
    CChildLookup& operator=(const CChildLookup&) = delete;

    // The first child of parent whose tag matches name as NextElement(name) matches it; 0 when
    // none. The store's cursor is left as it was.
    int32_t FindChild(int32_t parent, const QString& name);
    // Changes whenever the tree does: a position found while it stays the same is still true.
    uint64_t Generation() const { return m_generation; }

    void OnElementLinked(int32_t parent, int32_t pos) override;
    void OnElementUnlinking(int32_t parent, int32_t pos) override;
    void OnTreeReset() override
    {
        ++m_generation;
        m_parents.clear();
    }

private:
    struct CChildren
    {
        QHash<QString, int32_t> first; // tag -> first child bearing it
        bool repeats = false;          // some tag is borne by more than one child
    };
    CChildren& ChildrenOf(int32_t parent);
    int32_t WalkChildren(int32_t parent, const QString& name);

    CIndexedXml& m_store;
    QHash<int32_t, CChildren> m_parents;
    uint64_t m_generation = 0;
};
