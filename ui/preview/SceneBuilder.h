#pragma once
// Builds element images from the project: one image per element, filled from its properties,
// with a page's or container's children as its layers. Also writes back a geometry the user
// changed with the mouse. Reads and writes the document only through its operations; knows
// no widget.

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

class CElementImage;
class CMoxDoc;
struct CTrackRect;

// The rectangle at (x, y) of that width and height, its coordinates clamped to the range a
// scene keeps to.
CTrackRect SceneRect(int64_t x, int64_t y, int64_t width, int64_t height);

class CSceneBuilder
{
public:
    explicit CSceneBuilder(CMoxDoc& doc) : m_doc(doc) {}

    // Fills image with element name of type (looked up by name when type is empty) and, with
    // recursive set, its children as layers. Returns the fill result (false when the element
    // is missing or of another type).
    bool BuildPreviewItem(CElementImage* image, QString type, const QString& name, bool recursive);
    // Builds started from outside a build (whole scenes or single items), in this process; for
    // the callers that check a scene is not built more often than needed.
    static int BuildsStarted() { return s_buildsStarted; }

    // Fills image with one element, children aside.
    bool FillPreviewItem(const QString& type, const QString& name, CElementImage* image);

    // Stores x, y, width and height of the rectangle in the element; false when the element
    // is missing or of another type, or when the value rules refuse the geometry (the user is
    // told why, and nothing is stored).
    bool WriteBackGeometry(const QString& type, const QString& name, const CTrackRect& rect);
    // Tells the views that the element's geometry changed.
    void NotifyGeometryChanged(const QString& type, const QString& name);

    // The fillers read the element under the project cursor.
    bool FillTextItem(CElementImage* image);
    bool FillRectItem(CElementImage* image);
    bool FillContainerItem(CElementImage* image);
    bool FillImageItem(CElementImage* image);
    bool FillPageItem(CElementImage* image);
    bool FillFontSample(CElementImage* image);

    static void MakeElementTracker(CElementImage* image, const QString& type);

private:
    void BuildChildren(CElementImage* image, const QString& type, const QString& name, bool recursive);
    void BuildChild(CElementImage* image, const QString& type, const QString& name, bool recursive);

    // The type of an element name, as FindElementType answers it; read from the project once
    // per builder, since a scene asks it for every child.
    QString ElementTypeOf(const QString& name);

    static inline int s_buildsStarted = 0;

    CMoxDoc& m_doc;
    QHash<QString, QString> m_typeOfName;
    bool m_typesLoaded = false;
    // "type/name" of the elements on the current build path: a file in which an element holds
    // one of its ancestors would otherwise recurse without end.
    QStringList m_buildPath;
    int m_imagesBuilt = 0;
};
