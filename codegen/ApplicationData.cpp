// The body of hmi_application_data.dac in its fixed order, the picture arrays and tables, and
// the checks the tables share.

#include "codegen/ApplicationData.h"

#include "codegen/ApplicationDataTable.h"
#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "model/ValueHelpers.h"
#include "platform/ImageKit.h"
#include "platform/TextUtil.h"

#include <QDir>

namespace {
// The element types whose collections the file reads.
const char* const kTypesRead[] = {"image", "fill_rect", "text", "container", "page"};

// Pictures: static (dynamic_xy "false") and dynamic tables.
const CTableSpec kBitmapCoordTables[] = {
    {"/*Static bmp static coordinate  ", "HMI_COORDINATE_STR", true, "hmi_bmp_static_xy_table",
     "HMI_STATIC_XY_BITMAPS_NUMBER"},
    {"/*Static bmp dyamic coordinate  ", "HMI_COORDINATE_STR", false, "hmi_bmp_dyn_xy_table",
     "HMI_DYN_XY_STATIC_BITMAPS_NUMBER"},
};
const CTableSpec kBitmapPropTables[] = {
    {"/*Static bmp static coordinate,width,height,pointer  ", "HMI_BITMAP_STR", true, "hmi_bmp_static_xy_prop_table",
     "HMI_STATIC_XY_BITMAPS_NUMBER"},
    {"/*Static bmp dyamic coordinate,width,height,pointer  ", "HMI_BITMAP_STR", true, "hmi_bmp_dyn_xy_prop_table",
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
    // Every writer runs, so that one run shows every message.
    bool ok = CheckCollections();
    ok = WriteImageData(out) && ok;

    BeginSection(QStringLiteral("HMI_STATIC_FILL_PAGES_NUMBER"), out);
    out += kCrlf;
    ok = WriteFillCoordTable(false, out) && ok;
    ok = WriteFillPropTable(false, out) && ok;
    EndSection(out);

    BeginSection(QStringLiteral("HMI_DYN_FILL_PAGES_NUMBER"), out);
    ok = WriteFillCoordTable(true, out) && ok;
    ok = WriteFillPropTable(true, out) && ok;
    EndSection(out);

    // Vertical and horizontal fill pages: the engine knows them, projects have none.
    BeginSection(QStringLiteral("HMI_DYN_VERT_FILL_PAGES_NUMBER+HMI_DYN_HORZ_FILL_PAGES_NUMBER"), out);
    EndSection(out);

    BeginSection(QStringLiteral("HMI_STATIC_XY_BITMAPS_NUMBER"), out);
    ok = WriteBitmapCoordTable(false, out) && ok;
    ok = WriteBitmapPropTable(false, out) && ok;
    EndSection(out);

    BeginSection(QStringLiteral("HMI_DYN_XY_STATIC_BITMAPS_NUMBER"), out);
    ok = WriteBitmapCoordTable(true, out) && ok;
    ok = WriteBitmapPropTable(true, out) && ok;
    EndSection(out);

    BeginSection(QStringLiteral("HMI_DYN_EDIT_TEXTS_NUMBER"), out);
    QStringList offsets;
    ok = WriteEditTextData(offsets, out) && ok;
    ok = WriteTextPropTable(true, offsets, out) && ok;
    EndSection(out);

    BeginSection(QStringLiteral("HMI_DYN_EDIT_TEXTS_NUMBER-HMI_DYN_XY_EDIT_TEXTS_NUMBER"), out);
    ok = WriteTextXyTable(true, false, out) && ok;
    EndSection(out);

    BeginSection(QStringLiteral("HMI_DYN_XY_EDIT_TEXTS_NUMBER"), out);
    ok = WriteTextXyTable(true, true, out) && ok;
    EndSection(out);

    BeginSection(QStringLiteral("HMI_STATIC_TEXTS_NUMBER"), out);
    ok = WriteStaticTextArrays(out) && ok;
    ok = WriteTextXyTable(false, false, out) && ok;
    ok = WriteTextPropTable(false, {}, out) && ok;
    EndSection(out);

    BeginSection(QStringLiteral("HMI_DYN_CONTAINERS_NUMBER"), out);
    ok = WriteDynContainerTable(out) && ok;
    EndSection(out);

    BeginSection(QStringLiteral("HMI_ALL_STATIC_CONTAINERS_NUMBER"), out);
    ok = WriteContainerChildLists(out) && ok;
    ok = WriteStaticContainerTable(out) && ok;
    EndSection(out);

    BeginSection(QStringLiteral("HMI_PAGES_NUMBER"), out);
    out += TitleLine(QStringLiteral("/*Static Container  "));
    ok = WritePageContainerLists(out) && ok;
    out += TitleLine(QStringLiteral("/*All page table info"));
    ok = WritePageTable(out) && ok;
    EndSection(out);

    ok = WriteLayerTables(out) && ok;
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
    m_context.Doc().SelectElements(type, keys, filters, values);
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
    QString path = imagePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A relative path needs the project's folder (empty for a project never saved, which
    // fails the load): never the current directory.
    return QDir::isRelativePath(path) ? m_context.Doc().ResolveProjectPath(path) : path;
}

bool CApplicationDataWriter::LoadImage(const QString& imagePath, CKitImage& image) const
{
    const QString file = ImageFilePath(imagePath);
    return !file.isEmpty() && image.Load(file);
}

QString CApplicationDataWriter::ImageToMonoArray(const QString& arrayName, const QString& imagePath)
{
    CKitImage image;
    if (!LoadImage(imagePath, image)) {
        m_context.Report(QStringLiteral("Open ") + imagePath + QStringLiteral(" failed"));
        return QString();
    }
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int bands = (height + 7) / 8;
    std::vector<uint8_t> buffer(size_t(width) * size_t(bands), 0);
    if (!PackMonoBitmap(&image, width, height, &buffer))
        return QString();
    return FormatMonoArray(arrayName, buffer, width, bands);
}

bool CApplicationDataWriter::GetImageFileSize(const QString& imagePath, int& width, int& height)
{
    width = 0;
    height = 0;
    CKitImage image;
    if (!LoadImage(imagePath, image))
        return false;
    width = image.GetWidth();
    height = image.GetHeight();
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
        const QString text = ImageToMonoArray(DataName(name), path);
        if (text.isEmpty()) {
            m_context.Report(QStringLiteral("Image ") + name + QStringLiteral(" invalide path"));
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
    const QStringList values = Select(QStringLiteral("image"), {QStringLiteral("x"), QStringLiteral("y"), kName},
                                      DynamicXyFilter(dynamic));
    CTableWriter table(out, kBitmapCoordTables[dynamic]);
    for (qsizetype i = 0; i + 2 < values.size(); i += 3) {
        const QString& x = values[i];
        const QString& y = values[i + 1];
        const QString& name = values[i + 2];
        if (!CheckNameXY(m_context, name, x, y))
            return false;
        table.Label(DataName(name));
        table.Entry(QStringLiteral("{") + x + QLatin1Char(',') + y + QLatin1Char('}'));
    }
    return true;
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
        table.Label(DataName(name));
        table.Entry(QStringLiteral("{%1,%2,%3}").arg(FormatInt(width), FormatInt(height), DataName(name)));
    }
    return true;
}

// ==== shared checks ====

bool CheckNameXY(const CGenContext& context, const QString& name, const QString& x, const QString& y)
{
    if (name.isEmpty() || x.isEmpty() || y.isEmpty()) {
        context.Report(name + QStringLiteral(" Name,X,Y is invalid! Please check it. "));
        return false;
    }
    if (Wtoi(x) < 0 || Wtoi(y) < 0) {
        context.Report(name + QStringLiteral(" position X,Y < 0! Please check it. "));
        return false;
    }
    return true;
}

QString FillColorValue(const QString& colour)
{
    QStringList parts;
    if (!SplitString(colour, parts) || parts.size() < 3)
        return QStringLiteral("0");
    const uint32_t sum = (uint32_t(Wtoi(parts[0])) & 0xFF) + (uint32_t(Wtoi(parts[1])) & 0xFF) +
                         (uint32_t(Wtoi(parts[2])) & 0xFF);
    return sum > 0 ? QStringLiteral("255") : QStringLiteral("0");
}
