// The body of hmi_application_data.dac in its fixed order, the picture arrays and tables, and
// the checks the tables share.

#include "codegen/ApplicationData.h"

#include "codegen/ApplicationDataTable.h"
#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "model/ValueHelpers.h"
#include "platform/FileAccess.h"
#include "platform/ImageKit.h"
#include "platform/TextUtil.h"

#include <functional>
#include <vector>

namespace {
// The element types whose collections the file reads.
const char* const kTypesRead[] = {"image", "fill_rect", "text", "container", "page"};

// Pictures: static (dynamic_xy "false") and dynamic tables.
const CTableSpec kBitmapCoordTables[] = {
    {"/*Static bmp static coordinate  ", "HMI_COORDINATE_STR", true, kHmiBmpStaticXyTable,
     "HMI_STATIC_XY_BITMAPS_NUMBER"},
    {"/*Static bmp dyamic coordinate  ", "HMI_COORDINATE_STR", false, kHmiBmpDynXyTable,
     "HMI_DYN_XY_STATIC_BITMAPS_NUMBER"},
};
const CTableSpec kBitmapPropTables[] = {
    {"/*Static bmp static coordinate,width,height,pointer  ", "HMI_BITMAP_STR", true, kHmiBmpStaticXyPropTable,
     "HMI_STATIC_XY_BITMAPS_NUMBER"},
    {"/*Static bmp dyamic coordinate,width,height,pointer  ", "HMI_BITMAP_STR", true, kHmiBmpDynXyPropTable,
     "HMI_DYN_XY_STATIC_BITMAPS_NUMBER"},
};

QStringList DynamicXyFilter(bool dynamic)
{
    return {QStringLiteral("dynamic_xy"), dynamic ? QStringLiteral("true") : QStringLiteral("false")};
}

bool IsLight(QRgb colour) { return (qRed(colour) + qGreen(colour) + qBlue(colour)) / 3 >= 128; }
} // namespace

// ==== body ====

bool CApplicationDataWriter::WriteApplicationData(QString& out)
{
    using Write = std::function<bool(QString&)>;
    // The sections in their fixed order: the count expression of their "#if" (none for the
    // sections always present) and their writers.
    struct Section
    {
        const char* count;
        std::vector<Write> writers;
    };
    QStringList offsets; // slots of the editable texts, from their data to their table
    auto blankLine = [](QString& text) {
        text += kCrlf;
        return true;
    };
    auto title = [](const char* text) -> Write {
        return [text](QString& t) {
            t += FormatCommentLine(QString::fromLatin1(text));
            return true;
        };
    };
    auto fills = [this](bool dynamic) -> std::vector<Write> {
        return {[=, this](QString& t) { return WriteFillCoordTable(dynamic, t); },
                [=, this](QString& t) { return WriteFillPropTable(dynamic, t); }};
    };
    auto bitmaps = [this](bool dynamic) -> std::vector<Write> {
        return {[=, this](QString& t) { return WriteBitmapCoordTable(dynamic, t); },
                [=, this](QString& t) { return WriteBitmapPropTable(dynamic, t); }};
    };
    auto textXy = [this](bool editable, bool movable) -> Write {
        return [=, this](QString& t) { return WriteTextXyTable(editable, movable, t); };
    };
    std::vector<Write> staticFills = fills(false);
    staticFills.insert(staticFills.begin(), blankLine);
    const Section sections[] = {
        {nullptr, {[this](QString& t) { return WriteImageData(t); }}},
        {"HMI_STATIC_FILL_PAGES_NUMBER", staticFills},
        {"HMI_DYN_FILL_PAGES_NUMBER", fills(true)},
        // Vertical and horizontal fill pages: the engine knows them, projects have none.
        {"HMI_DYN_VERT_FILL_PAGES_NUMBER+HMI_DYN_HORZ_FILL_PAGES_NUMBER", {}},
        {"HMI_STATIC_XY_BITMAPS_NUMBER", bitmaps(false)},
        {"HMI_DYN_XY_STATIC_BITMAPS_NUMBER", bitmaps(true)},
        {"HMI_DYN_EDIT_TEXTS_NUMBER",
         {[&, this](QString& t) { return WriteEditTextData(offsets, t); },
          [&, this](QString& t) { return WriteTextPropTable(true, offsets, t); }}},
        {"HMI_DYN_EDIT_TEXTS_NUMBER-HMI_DYN_XY_EDIT_TEXTS_NUMBER", {textXy(true, false)}},
        {"HMI_DYN_XY_EDIT_TEXTS_NUMBER", {textXy(true, true)}},
        {"HMI_STATIC_TEXTS_NUMBER",
         {[this](QString& t) { return WriteStaticTextArrays(t); }, textXy(false, false),
          [this](QString& t) { return WriteTextPropTable(false, {}, t); }}},
        {"HMI_DYN_CONTAINERS_NUMBER", {[this](QString& t) { return WriteDynContainerTable(t); }}},
        {"HMI_ALL_STATIC_CONTAINERS_NUMBER",
         {[this](QString& t) { return WriteContainerChildLists(t); },
          [this](QString& t) { return WriteStaticContainerTable(t); }}},
        {"HMI_PAGES_NUMBER",
         {title("/*Static Container  "), [this](QString& t) { return WritePageContainerLists(t); },
          title("/*All page table info"), [this](QString& t) { return WritePageTable(t); }}},
        {nullptr, {[this](QString& t) { return WriteLayerTables(t); }}},
    };
    // Every writer runs, so that one run shows every message.
    bool ok = CheckCollections();
    for (const Section& section : sections) {
        QString body;
        for (const Write& write : section.writers)
            ok = write(body) && ok;
        out += section.count ? WrapCountSection(QString::fromLatin1(section.count), body) : body;
    }
    return ok;
}

bool CApplicationDataWriter::CheckCollections()
{
    bool ok = true;
    for (const char* type : kTypesRead) {
        const QString collection = GetCollectionName(QString::fromLatin1(type));
        if (!m_context.Doc().RelationNodeExists(collection, collection)) {
            m_context.Report(QStringLiteral("The project has no \"%1\" collection.").arg(collection));
            ok = false;
        }
    }
    return ok;
}

QStringList CApplicationDataWriter::Select(const QString& type, const QStringList& keys, const QStringList& filters)
{
    QStringList values;
    m_context.SelectElements(type, keys, filters, values);
    return values;
}

// ==== pictures ====

QString FindImageByPath(const QStringList& done, const QString& path)
{
    for (qsizetype i = 0; i + 1 < done.size(); i += 2) {
        if (done[i + 1] == path)
            return done[i];
    }
    return QString();
}

bool PackMonoBitmap(const CKitImage* image, int width, int height, std::vector<uint8_t>* buffer)
{
    if (!image || !buffer || width < 0 || height < 0)
        return false;
    const size_t bands = (size_t(height) + 7) / 8;
    if (buffer->size() < size_t(width) * bands)
        return false;
    size_t at = 0;
    for (int top = 0; top < height; top += 8) {
        for (int x = 0; x < width; ++x) {
            uint8_t byte = 0;
            for (int j = 0; j < 8; ++j) {
                byte >>= 1;
                if (top + j < height && IsLight(image->GetPixelColor(x, top + j)))
                    byte |= 0x80;
            }
            (*buffer)[at++] = byte;
        }
    }
    return true;
}

namespace {
// Why the picture of an image, stored as storedPath and found at file ("" for a relative path of a
// project never saved), cannot be opened: one sentence naming the path.
QString UnopenedPictureReason(const QString& storedPath, const QString& file, const CKitImage& image)
{
    if (CMoxDoc::NamesNoFile(storedPath))
        return QStringLiteral("No picture file is chosen.");
    if (file.isEmpty())
        return QStringLiteral("Its path \"%1\" is relative to the project's folder, and the project has never "
                              "been saved.")
            .arg(storedPath);
    QString why = UnreadableFileReason(file);
    if (why.isEmpty()) {
        if (!image.GetLoadError().isEmpty())
            return image.GetLoadError();
        why = QStringLiteral("is not a picture this program reads");
    }
    return QStringLiteral("Its file \"%1\" %2.").arg(file, why);
}
} // namespace

QString FormatMonoArray(const QString& arrayName, const std::vector<uint8_t>& buffer, int width, int bands)
{
    constexpr int kItemsPerRow = 16;
    QString text = FormatArrayDeclaration(QString(), true, QStringLiteral("UINT8"), true, arrayName,
                                          {QStringLiteral(" ")}, true, true);
    text += QStringLiteral("{") + kCrlf;
    const size_t count = std::min(buffer.size(), size_t(std::max(width, 0)) * size_t(std::max(bands, 0)));
    QStringList row;
    for (size_t i = 0; i < count; ++i) {
        row << (i == 0 ? QStringLiteral(" ") : QStringLiteral(",")) + FormatNumber(buffer[i], 4);
        if (row.size() == kItemsPerRow) {
            text += kTab + JoinStrings(row, QStringLiteral(" "), true);
            row.clear();
        }
    }
    // The last row, empty (TAB alone) when the bytes filled every row.
    if (count > 0)
        text += kTab + JoinStrings(row, QStringLiteral(" "), true);
    text += QStringLiteral("};") + kCrlf;
    return text;
}

QString CApplicationDataWriter::ImageFilePath(const QString& imagePath) const
{
    // Empty for a relative path of a project never saved, which fails the load: never the
    // current directory.
    return m_context.Doc().ResolveProjectPath(imagePath);
}

bool CApplicationDataWriter::LoadImage(const QString& imagePath, CKitImage& image) const
{
    // "pic.bmp/" names no file, though the cleaned path would find one.
    const QString file = CMoxDoc::NamesNoFile(imagePath) ? QString() : ImageFilePath(imagePath);
    return !file.isEmpty() && image.Load(file);
}

QString CApplicationDataWriter::ImageToMonoArray(const QString& imageName, const QString& imagePath)
{
    CKitImage image;
    if (!LoadImage(imagePath, image)) {
        m_context.Report(QStringLiteral("Image ") + imageName + QStringLiteral(" cannot be opened. ")
                         + UnopenedPictureReason(imagePath, ImageFilePath(imagePath), image)
                         + QStringLiteral(" Choose its picture file."));
        return QString();
    }
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    m_imageSizes.insert(imagePath, QSize(width, height));
    const int bands = (height + 7) / 8;
    std::vector<uint8_t> buffer(size_t(width) * size_t(bands), 0);
    // The buffer holds every band of every column, so the packing cannot fail.
    PackMonoBitmap(&image, width, height, &buffer);
    return FormatMonoArray(DataName(imageName), buffer, width, bands);
}

bool CApplicationDataWriter::GetImageFileSize(const QString& imagePath, int& width, int& height)
{
    width = 0;
    height = 0;
    auto known = m_imageSizes.constFind(imagePath);
    if (known == m_imageSizes.cend()) {
        CKitImage image;
        if (!LoadImage(imagePath, image))
            return false;
        known = m_imageSizes.insert(imagePath, QSize(image.GetWidth(), image.GetHeight()));
    }
    width = known->width();
    height = known->height();
    return true;
}

bool CApplicationDataWriter::WriteImageData(QString& out)
{
    const QStringList values = Select(QStringLiteral("image"), {QStringLiteral("name"), QStringLiteral("image_path")});
    bool ok = true;
    QStringList done; // (name, path) of every picture written, in order
    for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
        const QString& name = values[i];
        const QString& path = values[i + 1];
        const QString first = FindImageByPath(done, path);
        if (!first.isEmpty()) {
            // The same picture again: its name stands for the first image's array.
            out += QStringLiteral("#define ") + DataName(name) + kTab + DataName(first) + kCrlf;
            continue;
        }
        // A path a check before the build refused is not opened: its fault is named.
        const bool named = m_context.FaultNoted(kImageType, name, QStringLiteral("image_path"));
        const QString text = named ? QString() : ImageToMonoArray(name, path);
        if (text.isEmpty()) {
            ok = false;
            continue;
        }
        out += text + kCrlf;
        done << name << path;
    }
    return ok;
}

bool CApplicationDataWriter::WriteBitmapCoordTable(bool dynamic, QString& out)
{
    const QStringList values =
        Select(QStringLiteral("image"), {QStringLiteral("x"), QStringLiteral("y"), kName}, DynamicXyFilter(dynamic));
    CTableWriter table(out, kBitmapCoordTables[dynamic]);
    bool ok = true;
    for (qsizetype i = 0; i + 2 < values.size(); i += 3) {
        const QString& x = values[i];
        const QString& y = values[i + 1];
        const QString& name = values[i + 2];
        if (!CheckNameXY(m_context, name, x, y)) {
            ok = false;
            continue;
        }
        table.Entry(QStringLiteral("{") + FormatWholeNumber(x) + QLatin1Char(',') + FormatWholeNumber(y)
                        + QLatin1Char('}'),
                    DataName(name));
    }
    return ok;
}

bool CApplicationDataWriter::WriteBitmapPropTable(bool dynamic, QString& out)
{
    const QStringList values =
        Select(QStringLiteral("image"), {kName, QStringLiteral("image_path")}, DynamicXyFilter(dynamic));
    CTableWriter table(out, kBitmapPropTables[dynamic]);
    for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
        const QString& name = values[i];
        int width = 0;
        int height = 0;
        // A picture that cannot be read has already failed the run in the arrays.
        GetImageFileSize(values[i + 1], width, height);
        table.Entry(QStringLiteral("{%1,%2,%3}").arg(FormatInt(width), FormatInt(height), DataName(name)),
                    DataName(name));
    }
    return true;
}

// ==== shared checks ====

bool CheckNameXY(const CGenContext& context, const QString& name, const QString& x, const QString& y)
{
    // A negative position never gets here in a run: the value rules refuse it first.
    if (!name.isEmpty() && !x.isEmpty() && !y.isEmpty() && Wtoi(x) >= 0 && Wtoi(y) >= 0)
        return true;
    // The pictures, fills and texts share these tables' check; names are one per project, so the
    // element's noted faults are found by its name.
    for (const QString& type : {kImageType, kFillRectType, kTextType}) {
        for (const char* key : {"name", "x", "y"}) {
            if (context.FaultNoted(type, name, QLatin1String(key)))
                return false;
        }
    }
    context.Report(name + QStringLiteral(" Name,X,Y is invalid! Please check it. "));
    return false;
}

QString FillColorValue(const QString& colour)
{
    QStringList parts;
    if (!SplitString(colour, parts) || parts.size() < 3)
        return QStringLiteral("0");
    const uint32_t sum =
        (uint32_t(Wtoi(parts[0])) & 0xFF) + (uint32_t(Wtoi(parts[1])) & 0xFF) + (uint32_t(Wtoi(parts[2])) & 0xFF);
    return sum > 0 ? QStringLiteral("255") : QStringLiteral("0");
}
