#pragma once
// CMoxDoc: the project document. Holds the element templates, the project and its run
// backup as XML stores, and answers every query and edit of the project. Knows no widgets:
// views learn of changes through the document's hint notification.

#include "xml/IndexedXml.h"

#include <QString>
#include <QStringList>

class CMoxDoc
{
public:
    // ==== Document, schema, relations, properties, navigation and hints ====
    // ==== end of document, schema, relations, properties, navigation and hints ====

    // ==== Property edits and validation, new elements, font list and layers ====
    // ==== end of property edits and validation, new elements, font list and layers ====
};
