#include "platform/ImageKit.h"

#include "platform/Fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <Magick++.h>
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// ==== formats ====

enum class Decoder
{
    Magick,
    Jp2,
    J2k
};

// The formats a picture may have; a format comes from the content or, when the content has no
// signature, from the file's extension. coder is GraphicsMagick's name for it.
struct KitFormat
{
    const char* coder;
    Decoder decoder;
    const char* extensions; // blank-separated, lower case
    // The content has no signature: the format comes from the extension. Content of any
    // other format that no signature names is refused, so it never reaches a decoder.
    bool byExtension;
};
// clang-format off
constexpr KitFormat kFormats[] = {
    {"BMP", Decoder::Magick, "bmp dib", false},
    {"JPEG", Decoder::Magick, "jpg jpeg jpe jfif", false},
    {"TIFF", Decoder::Magick, "tif tiff", false},
    {"TGA", Decoder::Magick, "tga", true},
    {"PNG", Decoder::Magick, "png", false},
    {"ICO", Decoder::Magick, "ico", true},
    {"PCX", Decoder::Magick, "pcx", false},
    {"WMF", Decoder::Magick, "wmf", false},
    {"SUN", Decoder::Magick, "ras", false},
    {"MNG", Decoder::Magick, "mng", false},
    {"GIF", Decoder::Magick, "gif", false},
    {"PNM", Decoder::Magick, "pnm pbm pgm ppm", false},
    {"JP2", Decoder::Jp2, "jp2", false},
    {"J2K", Decoder::J2k, "j2k j2c jpc", false},
};
// clang-format on

// Other names GraphicsMagick's content detection gives for the formats above.
struct CoderAlias
{
    const char* detected;
    const char* coder;
};
constexpr CoderAlias kCoderAliases[] = {
    {"JPG", "JPEG"}, {"TIF", "TIFF"}, {"RAS", "SUN"}, {"PBM", "PNM"}, {"PGM", "PNM"}, {"PPM", "PNM"}, {"PAM", "PNM"},
};

const KitFormat* FindFormat(const QByteArray& coder)
{
    QByteArray name = coder.toUpper();
    for (const CoderAlias& alias : kCoderAliases)
        if (name == alias.detected)
            name = alias.coder;
    for (const KitFormat& format : kFormats)
        if (name == format.coder)
            return &format;
    return nullptr;
}

const KitFormat* FindFormatByExtension(const QString& fileName)
{
    const QByteArray extension = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (extension.isEmpty())
        return nullptr;
    for (const KitFormat& format : kFormats)
        if (format.byExtension && QByteArray(format.extensions).split(' ').contains(extension))
            return &format;
    return nullptr;
}

bool StartsWith(const QByteArray& data, const char* signature, size_t length)
{
    return size_t(data.size()) >= length && std::memcmp(data.constData(), signature, length) == 0;
}

// JPEG 2000, which GraphicsMagick does not read here, recognised by its own signatures.
const KitFormat* DetectJpeg2000(const QByteArray& data)
{
    static const char kJp2Box[] = "\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A";
    static const char kCodestream[] = "\xFF\x4F\xFF\x51";
    if (StartsWith(data, kJp2Box, sizeof kJp2Box - 1))
        return FindFormat("JP2");
    if (StartsWith(data, kCodestream, sizeof kCodestream - 1))
        return FindFormat("J2K");
    return nullptr;
}

// Nothing a picture holds may start a program or fetch a URL.
MagickPassFail ConfirmAccess(const MagickLib::ConfirmAccessMode mode, const char*, MagickLib::ExceptionInfo*)
{
    const bool allowed = mode == MagickLib::FileReadConfirmAccessMode || mode == MagickLib::FileWriteConfirmAccessMode;
    return allowed ? MagickPass : MagickFail;
}

// GraphicsMagick's limits belong to the process: the kit changes them around a header read
// (see PingFirstFrame), so every use of GraphicsMagick in the kit holds this lock.
std::mutex& MagickLock()
{
    static std::mutex lock;
    return lock;
}

void SetPictureLimits(int64_t side, int64_t pixels)
{
    MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, side);
    MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, side);
    MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, pixels);
}

// GraphicsMagick draws a metafile's text in the standard PostScript faces, which its own type
// map looks for under file names the installed fonts no longer have: the text would fail the
// whole picture. The kit hands it a map of the same faces as fontconfig finds them.
struct StandardFace
{
    const char* name;
    const char* family;
    const char* installedFamily;
    int weight;
    bool italic;
};
// clang-format off
constexpr StandardFace kStandardFaces[] = {
    {"Helvetica", "Helvetica", "Nimbus Sans", 400, false},
    {"Helvetica-Bold", "Helvetica", "Nimbus Sans", 700, false},
    {"Helvetica-Oblique", "Helvetica", "Nimbus Sans", 400, true},
    {"Helvetica-BoldOblique", "Helvetica", "Nimbus Sans", 700, true},
    {"Times-Roman", "Times", "Nimbus Roman", 400, false},
    {"Times-Bold", "Times", "Nimbus Roman", 700, false},
    {"Times-Italic", "Times", "Nimbus Roman", 400, true},
    {"Times-BoldItalic", "Times", "Nimbus Roman", 700, true},
    {"Courier", "Courier", "Nimbus Mono PS", 400, false},
    {"Courier-Bold", "Courier", "Nimbus Mono PS", 700, false},
    {"Courier-Oblique", "Courier", "Nimbus Mono PS", 400, true},
    {"Courier-BoldOblique", "Courier", "Nimbus Mono PS", 700, true},
    {"Symbol", "Symbol", "Standard Symbols PS", 400, false},
};
// clang-format on

QByteArray StandardTypeMap()
{
    QByteArray map("<?xml version=\"1.0\"?>\n<typemap>\n");
    for (const StandardFace& face : kStandardFaces) {
        const CFontFile file = MatchFontFile(QString::fromLatin1(face.installedFamily), face.weight, face.italic);
        if (!file.IsValid())
            continue;
        map += QStringLiteral("  <type name=\"%1\" fullname=\"%1\" family=\"%2\" weight=\"%3\" style=\"%4\" "
                              "stretch=\"normal\" format=\"type1\" glyphs=\"%5\" />\n")
                   .arg(QLatin1String(face.name), QLatin1String(face.family), QString::number(face.weight),
                        face.italic ? QStringLiteral("italic") : QStringLiteral("normal"), file.path.toHtmlEscaped())
                   .toUtf8();
    }
    return map + "</typemap>\n";
}

// Writes the type map into a folder of the process's own and puts that folder first on
// GraphicsMagick's configuration path; nothing when the folder cannot be written.
void InstallStandardTypeMap()
{
    static QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(QStringLiteral("type.mgk")));
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(StandardTypeMap()) < 0)
        return;
    file.close();
    QByteArray path = QFile::encodeName(folder.path());
    const QByteArray before = qgetenv("MAGICK_CONFIGURE_PATH");
    if (!before.isEmpty())
        path += ':' + before;
    qputenv("MAGICK_CONFIGURE_PATH", path);
}

void InitializeMagickOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallStandardTypeMap();
        Magick::InitializeMagick(nullptr);
        MagickLib::MagickSetConfirmAccessHandler(ConfirmAccess);
        SetPictureLimits(kMaxImageSide, kMaxImagePixels);
        MagickLib::SetMagickResourceLimit(MagickLib::MemoryResource, kMaxImageMemory);
        MagickLib::SetMagickResourceLimit(MagickLib::MapResource, kMaxImageMemory);
        MagickLib::SetMagickResourceLimit(MagickLib::ReadResource, kMaxImageMemory);
        // No pixel cache on disk: a picture that does not fit in memory fails.
        MagickLib::SetMagickResourceLimit(MagickLib::DiskResource, 0);
    });
}

// The format of data: by content, with the signatures GraphicsMagick itself goes by, else by
// the file's extension; nullptr when it is not one of the readable formats. Since the decoder
// would detect the same format from the same bytes, only the formats of the table are decoded.
const KitFormat* DetectFormat(const QByteArray& data, const QString& fileName)
{
    if (const KitFormat* format = DetectJpeg2000(data))
        return format;
    InitializeMagickOnce();
    char detected[MaxTextExtent] = {};
    MagickLib::ExceptionInfo exception;
    MagickLib::GetExceptionInfo(&exception);
    const bool found = MagickLib::GetMagickFileFormat(reinterpret_cast<const unsigned char*>(data.constData()),
                                                      size_t(data.size()), detected, sizeof detected, &exception)
        == MagickPass;
    MagickLib::DestroyExceptionInfo(&exception);
    if (found && detected[0])
        return FindFormat(detected);
    return FindFormatByExtension(fileName);
}

bool WithinLimits(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide
        && width * height <= kMaxImagePixels;
}

// The size a picture's header declares; 0 x 0 when no header was read.
struct DeclaredSize
{
    int64_t width = 0;
    int64_t height = 0;

    bool IsOverLimits() const
    {
        return width > kMaxImageSide || height > kMaxImageSide
            || (width > 0 && height > 0 && width * height > kMaxImagePixels);
    }
};

QString FileLabel(const QString& fileName)
{
    return fileName.isEmpty() ? QStringLiteral("The picture") : QStringLiteral("The picture \"%1\"").arg(fileName);
}

QString OverSizeMessage(const QString& fileName, const DeclaredSize& size)
{
    return QStringLiteral("%1 is %2 x %3 pixels: a picture may have at most %4 pixels a side and %5 pixels in all "
                          "(2048 x 2048).")
        .arg(FileLabel(fileName))
        .arg(size.width)
        .arg(size.height)
        .arg(kMaxImageSide)
        .arg(kMaxImagePixels);
}

QString OverFileSizeMessage(const QString& fileName, int64_t bytes)
{
    return QStringLiteral("%1 is %2 bytes: a picture file may have at most %3 bytes.")
        .arg(FileLabel(fileName))
        .arg(bytes)
        .arg(kMaxImageFileSize);
}

// ==== GraphicsMagick ====

void SelectFirstFrame(Magick::Image& image, const char* coder)
{
    image.subImage(0);
    image.subRange(1);
    image.magick(coder);
}

// Limits while only a header is read: far above the kit's, so that a picture over the kit's
// limits still tells its size, which the message names.
constexpr int64_t kHeaderSideLimit = int64_t(1) << 24;
constexpr int64_t kHeaderPixelLimit = int64_t(1) << 40;

// The kit's limits are set again however the header read ends.
struct HeaderLimits
{
    HeaderLimits() { SetPictureLimits(kHeaderSideLimit, kHeaderPixelLimit); }
    ~HeaderLimits() { SetPictureLimits(kMaxImageSide, kMaxImagePixels); }
    HeaderLimits(const HeaderLimits&) = delete;
    HeaderLimits& operator=(const HeaderLimits&) = delete;
};

uint32_t BigEndian32(const QByteArray& data, qsizetype at)
{
    uint32_t value = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        value = value << 8 | uint8_t(data[i]);
    return value;
}

// An MNG's frame size, from its MNG header chunk, which follows the 8-byte signature.
bool ReadMngHeader(const QByteArray& data, DeclaredSize& declared)
{
    if (data.size() < 24 || data.mid(12, 4) != "MHDR")
        return false;
    declared = {BigEndian32(data, 16), BigEndian32(data, 20)};
    return true;
}

// The size of the first frame as its header declares it, without decoding a pixel; false
// when the header cannot be read. GraphicsMagick pings an MNG by decoding its frames, so an
// MNG's size comes from its own header.
bool PingFirstFrame(const QByteArray& data, const char* coder, DeclaredSize& declared)
{
    if (std::strcmp(coder, "MNG") == 0)
        return ReadMngHeader(data, declared);
    Magick::Image image;
    SelectFirstFrame(image, coder);
    try {
        const HeaderLimits limits;
        image.ping(Magick::Blob(data.constData(), size_t(data.size())));
    } catch (const Magick::Warning&) {
        // The header was read; what follows it is judged by the full read.
    } catch (const std::exception&) {
        return false;
    }
    declared = {int64_t(image.columns()), int64_t(image.rows())};
    return true;
}

// Reads the first frame of data with the given coder; errors are thrown.
bool ReadFirstFrame(Magick::Image& image, const QByteArray& data, const char* coder)
{
    Magick::Blob blob(data.constData(), size_t(data.size()));
    SelectFirstFrame(image, coder);
    try {
        image.read(blob);
    } catch (const Magick::WarningCorruptImage&) {
        return false; // a damaged picture (a cut-off JPEG) is refused, not shown patched up
    } catch (const Magick::WarningResourceLimit&) {
        return false;
    } catch (const Magick::Warning&) {
        // Remarks on a whole picture (unknown tags, profiles): it is used.
    }
    return FindFormat(QByteArray::fromStdString(image.magick())) == FindFormat(coder);
}

QImage DecodeWithMagick(const QByteArray& data, const char* coder, DeclaredSize& declared)
{
    const std::lock_guard<std::mutex> lock(MagickLock());
    try {
        if (!PingFirstFrame(data, coder, declared) || declared.IsOverLimits())
            return {};
        Magick::Image image;
        if (!ReadFirstFrame(image, data, coder))
            return {};
        const int64_t width = image.columns();
        const int64_t height = image.rows();
        if (!WithinLimits(width, height))
            return {};
        const MagickLib::ColorspaceType space = image.colorSpace();
        if (space != MagickLib::RGBColorspace && space != MagickLib::GRAYColorspace
            && space != MagickLib::TransparentColorspace)
            image.colorSpace(MagickLib::RGBColorspace);
        QImage pixels(int(width), int(height), QImage::Format_ARGB32);
        if (pixels.isNull())
            return {};
        // "BGRA" bytes are the ARGB32 words of a little-endian machine; rows are copied one
        // by one since a QImage row may be padded.
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        for (int y = 0; y < int(height); ++y)
            image.write(0, y, unsigned(width), 1, "BGRA", Magick::CharPixel, pixels.scanLine(y));
        return pixels;
    } catch (const std::exception&) {
        return {};
    }
}

// ==== OpenJPEG ====

// Bytes in memory as an OpenJPEG input stream.
struct MemoryStream
{
    const QByteArray* data;
    OPJ_OFF_T at;
};

OPJ_SIZE_T ReadStream(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    auto* stream = static_cast<MemoryStream*>(user);
    const OPJ_OFF_T left = stream->data->size() - stream->at;
    if (left <= 0)
        return OPJ_SIZE_T(-1);
    const OPJ_SIZE_T count = std::min<OPJ_SIZE_T>(bytes, OPJ_SIZE_T(left));
    std::memcpy(buffer, stream->data->constData() + stream->at, count);
    stream->at += OPJ_OFF_T(count);
    return count;
}

OPJ_OFF_T SkipStream(OPJ_OFF_T bytes, void* user)
{
    auto* stream = static_cast<MemoryStream*>(user);
    const OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(stream->at + bytes, 0, stream->data->size());
    const OPJ_OFF_T skipped = target - stream->at;
    stream->at = target;
    return skipped;
}

OPJ_BOOL SeekStream(OPJ_OFF_T position, void* user)
{
    auto* stream = static_cast<MemoryStream*>(user);
    if (position < 0 || position > stream->data->size())
        return OPJ_FALSE;
    stream->at = position;
    return OPJ_TRUE;
}

void IgnoreMessage(const char*, void*) {}

// Frees OpenJPEG's objects whatever way the decoding ends.
struct Jpeg2000Decoding
{
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
    ~Jpeg2000Decoding()
    {
        if (image)
            opj_image_destroy(image);
        if (stream)
            opj_stream_destroy(stream);
        if (codec)
            opj_destroy_codec(codec);
    }
};

// Sample of a component scaled to 0..255.
uint8_t ComponentByte(const opj_image_comp_t& component, size_t index)
{
    int64_t value = component.data[index];
    if (component.sgnd)
        value += int64_t(1) << (component.prec - 1);
    const int64_t maximum = (int64_t(1) << component.prec) - 1;
    value = std::clamp<int64_t>(value, 0, maximum);
    return uint8_t((value * 255 + maximum / 2) / maximum);
}

QImage Jpeg2000ToImage(const opj_image_t& image)
{
    const int64_t width = int64_t(image.x1) - image.x0;
    const int64_t height = int64_t(image.y1) - image.y0;
    const uint32_t count = image.numcomps;
    if (!WithinLimits(width, height) || count == 0 || count > 4 || image.color_space == OPJ_CLRSPC_SYCC
        || image.color_space == OPJ_CLRSPC_CMYK || image.color_space == OPJ_CLRSPC_EYCC)
        return {};
    for (uint32_t c = 0; c < count; ++c) {
        const opj_image_comp_t& component = image.comps[c];
        if (!component.data || component.w != width || component.h != height || component.prec < 1
            || component.prec > 31)
            return {};
    }
    // 1 grey, 2 grey and alpha, 3 RGB, 4 RGB and alpha.
    const bool grey = count < 3;
    const bool alpha = count == 2 || count == 4;
    QImage pixels(int(width), int(height), QImage::Format_ARGB32);
    if (pixels.isNull())
        return {};
    for (int y = 0; y < int(height); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < int(width); ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            const uint8_t r = ComponentByte(image.comps[0], at);
            const uint8_t g = grey ? r : ComponentByte(image.comps[1], at);
            const uint8_t b = grey ? r : ComponentByte(image.comps[2], at);
            const uint8_t a = alpha ? ComponentByte(image.comps[count - 1], at) : 255;
            row[x] = qRgba(r, g, b, a);
        }
    }
    return pixels;
}

QImage DecodeWithOpenJpeg(const QByteArray& data, Decoder decoder, DeclaredSize& declared)
{
    MemoryStream input{&data, 0};
    Jpeg2000Decoding decoding;
    decoding.codec = opj_create_decompress(decoder == Decoder::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    decoding.stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    if (!decoding.codec || !decoding.stream)
        return {};
    opj_set_info_handler(decoding.codec, IgnoreMessage, nullptr);
    opj_set_warning_handler(decoding.codec, IgnoreMessage, nullptr);
    opj_set_error_handler(decoding.codec, IgnoreMessage, nullptr);
    opj_stream_set_user_data(decoding.stream, &input, nullptr);
    opj_stream_set_user_data_length(decoding.stream, OPJ_UINT64(data.size()));
    opj_stream_set_read_function(decoding.stream, ReadStream);
    opj_stream_set_skip_function(decoding.stream, SkipStream);
    opj_stream_set_seek_function(decoding.stream, SeekStream);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // Strict: a cut-off code stream is an error, not a blurred picture.
    if (!opj_setup_decoder(decoding.codec, &parameters) || !opj_decoder_set_strict_mode(decoding.codec, OPJ_TRUE)
        || !opj_read_header(decoding.stream, decoding.codec, &decoding.image) || !decoding.image)
        return {};
    // The declared size is checked before any sample is decoded. The decoder holds every
    // component in 32-bit samples: a file of a few hundred bytes can declare a gigabyte.
    const int64_t width = int64_t(decoding.image->x1) - decoding.image->x0;
    const int64_t height = int64_t(decoding.image->y1) - decoding.image->y0;
    const int64_t components = decoding.image->numcomps;
    declared = {width, height};
    if (!WithinLimits(width, height) || components < 1 || components > 4
        || width * height * components * int64_t(sizeof(OPJ_INT32)) > kMaxImageMemory)
        return {};
    if (!opj_decode(decoding.codec, decoding.stream, decoding.image)
        || !opj_end_decompress(decoding.codec, decoding.stream))
        return {};
    return Jpeg2000ToImage(*decoding.image);
}

} // namespace

// ==== the image ====

CKitImage::~CKitImage() = default;

bool CKitImage::Load(const QString& path)
{
    m_pixels = QImage();
    m_loadError.clear();
    // Only a regular file: a device never ends (/dev/zero) and a pipe blocks the open.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The read asks for the checked size: Qt reserves as many bytes as a read requests.
    const int64_t size = file.size();
    if (size > kMaxImageFileSize) {
        m_loadError = OverFileSizeMessage(path, size);
        return false;
    }
    const QByteArray data = file.read(size);
    if (file.error() != QFileDevice::NoError)
        return false;
    return LoadFromMemory(data, path);
}

bool CKitImage::LoadFromMemory(const QByteArray& data, const QString& fileName)
{
    m_pixels = QImage();
    m_loadError.clear();
    if (data.isEmpty())
        return false;
    const KitFormat* format = DetectFormat(data, fileName);
    if (!format)
        return false;
    DeclaredSize declared;
    m_pixels = format->decoder == Decoder::Magick ? DecodeWithMagick(data, format->coder, declared)
                                                  : DecodeWithOpenJpeg(data, format->decoder, declared);
    if (declared.IsOverLimits())
        m_loadError = OverSizeMessage(fileName, declared);
    return IsValid();
}

void CKitImage::SetPicture(const QImage& pixels, const QString& loadError)
{
    m_pixels = pixels.format() == QImage::Format_ARGB32 ? pixels : pixels.convertToFormat(QImage::Format_ARGB32);
    m_loadError = loadError;
}

QRgb CKitImage::GetPixelColor(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return 0;
    return reinterpret_cast<const QRgb*>(m_pixels.constScanLine(y))[x] | 0xFF000000u;
}

void CKitImage::Destroy()
{
    m_pixels = QImage();
    m_loadError.clear();
    m_layers.clear();
}

CKitImage* CKitImage::GetLayer(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_layers.size())
        return nullptr;
    return m_layers[size_t(index)].get();
}

CKitImage* CKitImage::AppendLayer()
{
    std::unique_ptr<CKitImage> layer = CreateLayer();
    layer->m_parent = this;
    m_layers.push_back(std::move(layer));
    return m_layers.back().get();
}
