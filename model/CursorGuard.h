#pragma once
// Saves a store's cursor and puts it back when the guard goes out of scope, so that a
// query never moves the cursor under its caller. Keep() leaves the cursor where the
// operation put it (a lookup that found what the caller wants to work below).

#include "xml/IndexedXml.h"

class CCursorGuard
{
public:
    explicit CCursorGuard(CIndexedXml& store)
        : m_store(store), m_parent(store.GetParentPos()), m_current(store.GetCurrentPos()), m_child(store.GetChildPos())
    {}
    ~CCursorGuard()
    {
        if (m_restore)
            Restore();
    }
    CCursorGuard(const CCursorGuard&) = delete;
    CCursorGuard& operator=(const CCursorGuard&) = delete;

    void Keep() { m_restore = false; }
    void Restore() { m_store.SetPositions(m_parent, m_current, m_child); }

private:
    CIndexedXml& m_store;
    int32_t m_parent;
    int32_t m_current;
    int32_t m_child;
    bool m_restore = true;
};
