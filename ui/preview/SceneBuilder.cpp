#include "ui/preview/SceneBuilder.h"

#include "model/CursorGuard.h"
#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/PropertyErrors.h"
#include "model/SchemaNames.h"
#include "model/ValueHelpers.h"
#include "model/ValueRules.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/PictureCache.h"
#include "platform/TextUtil.h"
#include "ui/preview/ElementImage.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

const QString kTrue = QStringLiteral("true");

// The sample line a font element shows.
const QString kFontSampleText = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789");

// The properties of the element under the project cursor.
class CElementReader
{
public:
    explicit CElementReader(CMoxDoc& doc) : m_doc(doc), m_store(doc.GetProjectXml()) { ReadValues(); }

    QString Value(const QString& key) const { return m_values.value(key); }
    int Int(const QString& key) const { return Wtoi(Value(key)); }
    uint8_t Byte(const QString& key) const { return static_cast<uint8_t>(Int(key)); }
    bool IsTrue(const QString& key) const { return Value(key) == kTrue; }
    uint32_t Rgb(const QString& key) const { return ParseRgb(Value(key)); }
    QString OptionText(const QString& key) const { return m_doc.GetAttrComboText({key, kValue}, false, m_store); }
    QString OptionTag(const QString& key) const { return m_doc.GetAttrComboText({key, kValue}, true, m_store); }

private:
    // Every property's value in one walk: a filler reads a dozen, and a lookup of each would
    // walk the element's properties again. The first property of a name counts.
    void ReadValues()
    {
        CCursorGuard guard(m_store);
        if (!m_store.Descend() || !m_store.NextElement(kAttr) || !m_store.Descend())
            return;
        while (m_store.NextElement()) {
            const QString key = m_store.GetTag();
            if (m_values.contains(key))
                continue;
            QString value;
            if (m_store.Descend()) {
                if (m_store.NextElement(kValue))
                    value = m_store.GetText();
                m_store.Ascend();
            }
            m_values.insert(key, value);
        }
    }

    CMoxDoc& m_doc;
    CIndexedXml& m_store;
    QHash<QString, QString> m_values;
};

// The character height of a font-list entry's font; 0 without an entry or a font.
int FontHeightOf(const CNamedFont* entry)
{
    if (entry == nullptr || !entry->HasFont())
        return 0;
    return std::abs(entry->GetFont()->GetDesc().lfHeight);
}

// A hand-edited file may hold any int as a coordinate or size: a scene's coordinates are kept
// within this bound, so that every right, bottom, width and height of its rectangles is an int.
constexpr int64_t kMaxSceneCoordinate = (int64_t(1) << 30) - 1;

int ClampCoordinate(int64_t value) { return int(std::clamp(value, -kMaxSceneCoordinate, kMaxSceneCoordinate)); }

} // namespace

CTrackRect SceneRect(int64_t x, int64_t y, int64_t width, int64_t height)
{
    return {ClampCoordinate(x), ClampCoordinate(y), ClampCoordinate(x + width), ClampCoordinate(y + height)};
}

namespace {

// m_x, m_y, m_width and m_height from the element's properties.
void ReadGeometry(const CElementReader& read, CElementImage& image)
{
    image.m_x = read.Int(QStringLiteral("x"));
    image.m_y = read.Int(QStringLiteral("y"));
    image.m_width = read.Int(QStringLiteral("width"));
    image.m_height = read.Int(QStringLiteral("height"));
}

using CFiller = bool (CSceneBuilder::*)(CElementImage*);

// The filler of each element type that has one.
const QList<std::pair<QString, CFiller>> kFillers = {
    {kTextType, &CSceneBuilder::FillTextItem},   {kFillRectType, &CSceneBuilder::FillRectItem},
    {kImageType, &CSceneBuilder::FillImageItem}, {kContainerType, &CSceneBuilder::FillContainerItem},
    {kPageType, &CSceneBuilder::FillPageItem},   {kFontType, &CSceneBuilder::FillFontSample},
};

// Types that are known but show nothing.
const QStringList kEmptyTypes = {QStringLiteral("Spline"), QStringLiteral("config"), QStringLiteral("proj"),
                                 QStringLiteral("pages")};

QString PathKey(const QString& type, const QString& name) { return type + QLatin1Char('/') + name; }

int ClampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// How far a drag may take one axis of an element of type: the start within the range of its
// position key, the length within that of its size key; a key without a whole-number rule
// leaves it open.
CTrackAxisLimits AxisLimits(const QString& type, const QString& positionKey, const QString& sizeKey)
{
    CTrackAxisLimits limits;
    if (const CValueRule* position = FindValueRule(type, positionKey);
        position && position->kind == CValueKind::Whole) {
        limits.minStart = ClampToInt(position->range.min);
        limits.maxStart = ClampToInt(position->range.max);
    }
    if (const CValueRule* size = FindValueRule(type, sizeKey); size && size->kind == CValueKind::Whole)
        limits.maxLength = ClampToInt(size->range.max);
    return limits;
}

const QStringList kGeometryKeys = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                                   QStringLiteral("height")};

} // namespace

bool CSceneBuilder::FillPreviewItem(const QString& type, const QString& name, CElementImage* image)
{
    if (image == nullptr)
        return false;
    CCursorGuard guard(m_doc.GetProjectXml());
    if (type.isEmpty() || m_doc.FindEntity(type, name, true) != type)
        return false;
    for (const auto& filler : kFillers) {
        if (filler.first == type)
            return (this->*filler.second)(image);
    }
    if (kEmptyTypes.contains(type)) {
        MakeElementTracker(image, type);
        return true;
    }
    return false;
}

bool CSceneBuilder::FillTextItem(CElementImage* image)
{
    const CElementReader read(m_doc);
    ELEMENT_TEXT_PROPS& text = image->m_props.text;
    ReadGeometry(read, *image);
    text.m_foreColor = read.Rgb(QStringLiteral("drawColor"));
    text.m_drawMode = read.OptionText(QStringLiteral("drawMode"));
    text.m_alignment = read.OptionText(QStringLiteral("alignment"));
    text.m_orientation = read.OptionText(QStringLiteral("orientation"));
    image->m_name = read.Value(kName);
    image->m_type = kTextType;

    const CNamedFont* entry = m_doc.GetFontAt(read.Int(QStringLiteral("fontID")));
    text.m_fontName = entry != nullptr && entry->HasFont() ? entry->m_name : QString();
    // The font decides the height; the text's own "height" does not.
    image->m_rect = SceneRect(image->m_x, image->m_y, image->m_width, FontHeightOf(entry));

    text.m_numberOfLines = read.Byte(QStringLiteral("NumberOfLines"));
    text.m_numberChars = read.Int(QStringLiteral("NumberChars"));
    text.m_static = read.IsTrue(QStringLiteral("static_mode"));
    text.m_text = read.Value(QStringLiteral("teststring"));
    text.m_scroll = read.IsTrue(QStringLiteral("textscrollmode"));
    text.m_backColor = read.Rgb(QStringLiteral("bgcolor"));
    text.m_fillMode = read.Value(QStringLiteral("fillmode"));
    // In 64 bits: the lowest int has no positive counterpart.
    const int64_t offset = std::abs(int64_t(read.Int(QStringLiteral("textscroll_offset"))));
    text.m_scrollOffset = int(std::min<int64_t>(offset, std::numeric_limits<int>::max()));
    MakeElementTracker(image, kTextType);
    return true;
}

bool CSceneBuilder::FillRectItem(CElementImage* image)
{
    const CElementReader read(m_doc);
    ELEMENT_FILL_PROPS& fill = image->m_props.fill;
    ReadGeometry(read, *image);
    image->m_rect = SceneRect(image->m_x, image->m_y, image->m_width, image->m_height);
    image->m_name = read.Value(kName);
    image->m_type = kFillRectType;
    fill.m_color = read.Rgb(QStringLiteral("drawColor"));
    fill.m_fillMode = read.OptionTag(QStringLiteral("fill_mode"));
    fill.m_globalAlpha = read.Byte(QStringLiteral("global_alpha"));
    fill.m_dynAlpha = read.IsTrue(QStringLiteral("dyn_alpha"));
    MakeElementTracker(image, kFillRectType);
    return true;
}

bool CSceneBuilder::FillContainerItem(CElementImage* image)
{
    const CElementReader read(m_doc);
    ELEMENT_CONTAINER_PROPS& container = image->m_props.container;
    ReadGeometry(read, *image);
    image->m_name = read.Value(kName);
    image->m_type = kContainerType;
    container.m_widgetIndex = read.Byte(QStringLiteral("widget_index"));
    container.m_widgetAlignment = read.OptionTag(QStringLiteral("widget_alignment"));
    container.m_interElementSpace = read.Int(QStringLiteral("widget_inter_element_space"));
    MakeElementTracker(image, kContainerType);
    return true;
}

bool CSceneBuilder::FillImageItem(CElementImage* image)
{
    const CElementReader read(m_doc);
    ELEMENT_IMAGE_PROPS& picture = image->m_props.image;
    const int x = read.Int(QStringLiteral("x"));
    const int y = read.Int(QStringLiteral("y"));
    // Pictures come from the cache the scenes share: a scene is built again on every edit and
    // run step, and only a file that changed on disk is decoded again.
    const QString stored = read.Value(QStringLiteral("image_path"));
    const QString path = CMoxDoc::NamesNoFile(stored) ? QString() : m_doc.ResolveProjectPath(stored);
    if (path.isEmpty() || !CPictureCache::Shared().Load(path, *image))
        image->CKitImage::Destroy();
    picture.m_path = stored;
    // Destroy above also drops the layers; an image element has none.
    const int w = image->IsValid() ? image->GetWidth() : 0;
    const int h = image->IsValid() ? image->GetHeight() : 0;
    image->m_x = x;
    image->m_y = y;
    image->m_width = w;
    image->m_height = h;
    image->m_rect = SceneRect(x, y, w, h);
    image->m_name = read.Value(kName);
    image->m_type = kImageType;
    const int xClip = read.Int(QStringLiteral("x_clip"));
    const int yClip = read.Int(QStringLiteral("y_clip"));
    picture.m_clip =
        SceneRect(xClip, yClip, read.Int(QStringLiteral("width_clip")), read.Int(QStringLiteral("height_clip")));
    picture.m_dynamicXY = read.IsTrue(QStringLiteral("image_dynamic_xy"));
    picture.m_globalAlpha = read.Byte(QStringLiteral("image_global_alpha"));
    picture.m_compression = read.OptionTag(QStringLiteral("image_compression"));
    picture.m_mode = read.OptionTag(QStringLiteral("image_mode"));
    picture.m_imageType = read.OptionTag(QStringLiteral("image_type"));
    picture.m_index = read.Byte(QStringLiteral("image_index"));
    MakeElementTracker(image, kImageType);
    return true;
}

bool CSceneBuilder::FillPageItem(CElementImage* image)
{
    // A page is not painted: its rectangle stays as constructed.
    const CElementReader read(m_doc);
    image->m_name = read.Value(kName);
    image->m_type = kPageType;
    MakeElementTracker(image, kPageType);
    return true;
}

bool CSceneBuilder::FillFontSample(CElementImage* image)
{
    const CElementReader read(m_doc);
    ELEMENT_TEXT_PROPS& text = image->m_props.text;
    image->m_x = 6;
    image->m_y = 6;
    image->m_width = 400;
    image->m_height = 60;
    text.m_foreColor = 0xFFFFFF;
    text.m_drawMode = QStringLiteral("Transparent");
    text.m_alignment = QStringLiteral("Left");
    text.m_orientation = QStringLiteral("Normal");
    image->m_name = read.Value(kName);
    image->m_type = kTextType;
    text.m_fontName = image->m_name;
    const CNamedFont* entry = m_doc.FindFont(image->m_name);
    const int height = entry != nullptr && entry->HasFont() ? FontHeightOf(entry) + 2 : 0;
    image->m_rect = {6, 6, 406, 6 + height};
    text.m_numberOfLines = 1;
    text.m_numberChars = 255;
    text.m_static = true;
    text.m_text = kFontSampleText;
    text.m_scroll = false;
    text.m_backColor = 0;
    text.m_fillMode = QStringLiteral("Off");
    MakeElementTracker(image, kTextType);
    return true;
}

void CSceneBuilder::MakeElementTracker(CElementImage* image, const QString& type)
{
    image->m_tracker.reset();
    if (type == kTextType || type == kFillRectType || type == kImageType) {
        // Draws nothing until the preview marks it selected.
        image->m_tracker = std::make_unique<CRectTracker>(image->m_rect, CRectTracker::solidLine);
        image->m_tracker->m_style &= ~kTrackerClearedStyles;
        image->m_tracker->m_limits = {AxisLimits(type, QStringLiteral("x"), QStringLiteral("width")),
                                      AxisLimits(type, QStringLiteral("y"), QStringLiteral("height"))};
    }
}

bool CSceneBuilder::BuildPreviewItem(CElementImage* image, QString type, const QString& name, bool recursive)
{
    if (image == nullptr)
        return false;
    if (m_buildPath.isEmpty())
        ++s_buildsStarted;
    if (type.isEmpty())
        type = ElementTypeOf(name);
    const bool result = FillPreviewItem(type, name, image);
    if (result && recursive && IsPageOrContainer(type))
        BuildChildren(image, type, name, recursive);
    return result;
}

void CSceneBuilder::BuildChildren(CElementImage* image, const QString& type, const QString& name, bool recursive)
{
    m_buildPath << PathKey(type, name);
    if (type == kContainerType && m_doc.IsDynamicContainer(name)) {
        // A dynamic container shows only the child its widget_index picks, and only a container.
        const int index = Wtoi(m_doc.GetElementProperty(type, name, QStringLiteral("widget_index"), kValue));
        QStringList picked;
        if (index >= 0)
            m_doc.GetRelationChildren(type, name, picked, index, index);
        if (!picked.isEmpty() && m_doc.EntityExists(kContainerType, picked.first()))
            BuildChild(image, kContainerType, picked.first(), recursive);
    } else {
        QStringList children;
        m_doc.GetRelationChildren(type, name, children);
        for (const QString& child : children) {
            const QString childType = ElementTypeOf(child);
            if (!childType.isEmpty())
                BuildChild(image, childType, child, recursive);
        }
    }
    m_buildPath.removeLast();
}

QString CSceneBuilder::ElementTypeOf(const QString& name)
{
    if (!m_typesLoaded) {
        m_typesLoaded = true;
        m_typeOfName = m_doc.GetElementTypesByName();
    }
    return m_typeOfName.value(name);
}

void CSceneBuilder::BuildChild(CElementImage* image, const QString& type, const QString& name, bool recursive)
{
    // Deeper levels are left out: every walk over a scene (painting, hit tests, freeing) goes
    // down its layers, and a scene no deeper than a path the preview takes keeps them all
    // within the stack.
    if (m_imagesBuilt >= kMaxExpandedElements || m_buildPath.size() > kMaxSceneDepth
        || m_buildPath.contains(PathKey(type, name)))
        return;
    ++m_imagesBuilt;
    BuildPreviewItem(image->AppendElementLayer(), type, name, recursive);
}

bool CSceneBuilder::WriteBackGeometry(const QString& type, const QString& name, const CTrackRect& rect)
{
    if (type.isEmpty() || name.isEmpty())
        return false;
    CCursorGuard guard(m_doc.GetProjectXml());
    if (m_doc.FindEntity(type, name, true) != type)
        return false;
    const QStringList values = {FormatInt(rect.left), FormatInt(rect.top), FormatInt(rect.Width()),
                                FormatInt(rect.Height())};
    // The drag meets the rules the grid and Generate judge by: a refused geometry stays unstored.
    const int code = m_doc.CheckValueRules(type, name, kGeometryKeys, values);
    if (code != PROP_ERR_NONE) {
        ShowMessage(CMoxDoc::GetErrorText(m_doc.GetErrorName(), code));
        return false;
    }
    m_doc.SetModifiedFlag();
    return m_doc.SetAttrValues(kGeometryKeys, values);
}

void CSceneBuilder::NotifyGeometryChanged(const QString& type, const QString& name)
{
    if (type.isEmpty() || name.isEmpty())
        return;
    const QStringList payload = {type, name};
    m_doc.SendHint(HINT_GEOMETRY_CHANGED, &payload);
}
