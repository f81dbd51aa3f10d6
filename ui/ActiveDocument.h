#pragma once
// The one document of the designer, as every view, page and dialog finds it: the document
// of the main window. Null before the application has made it.

class CMoxDoc;

CMoxDoc* GetActiveDocument();

// A user-interface object's pointer to the document, fetched on first need and kept.
class CDocumentRef
{
public:
    CMoxDoc* Get()
    {
        if (m_doc == nullptr)
            m_doc = GetActiveDocument();
        return m_doc;
    }

private:
    CMoxDoc* m_doc = nullptr;
};
