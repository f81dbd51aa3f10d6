#include "platform/ImageKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <Magick++.h>
#include <openjpeg.h>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 5;
constexpr int kHeight = 3;

// A small picture whose every pixel differs, top row first.
QRgb PatternPixel(int x, int y) { return qRgb(x * 50, y * 100 + 20, 255 - x * 30 - y * 10); }

std::vector<uint8_t> PatternRgb()
{
    std::vector<uint8_t> bytes;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb pixel = PatternPixel(x, y);
            bytes.insert(bytes.end(), {uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel))});
        }
    return bytes;
}

QByteArray WriteWithMagick(const char* coder)
{
    Magick::InitializeMagick(nullptr);
    const std::vector<uint8_t> rgb = PatternRgb();
    Magick::Image image(kWidth, kHeight, "RGB", Magick::CharPixel, rgb.data());
    image.depth(8);
    image.magick(coder);
    Magick::Blob blob;
    image.write(&blob);
    return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
}

// The limits the kit sets on GraphicsMagick, lifted while a test writes a picture over them.
class LiftedLimits
{
public:
    LiftedLimits()
    {
        for (MagickLib::ResourceType type : kTypes) {
            m_saved.push_back(MagickLib::GetMagickResourceLimit(type));
            MagickLib::SetMagickResourceLimit(type, int64_t(1) << 40);
        }
    }
    ~LiftedLimits()
    {
        for (size_t i = 0; i < std::size(kTypes); ++i)
            MagickLib::SetMagickResourceLimit(kTypes[i], m_saved[i]);
    }

private:
    static constexpr MagickLib::ResourceType kTypes[] = {MagickLib::WidthResource, MagickLib::HeightResource,
                                                         MagickLib::PixelsResource};
    std::vector<MagickLib::magick_int64_t> m_saved;
};

// A picture of one colour in the given format.
QByteArray WriteSolid(const char* coder, int width, int height)
{
    Magick::InitializeMagick(nullptr);
    const LiftedLimits lifted;
    Magick::Image image(Magick::Geometry(unsigned(width), unsigned(height)), Magick::Color("red"));
    image.depth(8);
    image.compressType(Magick::LZWCompression); // kept small where the format compresses
    image.magick(coder);
    Magick::Blob blob;
    image.write(&blob);
    return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
}

// Little-endian fields, each a (value, size in bytes) pair.
void AppendLe(QByteArray& out, std::initializer_list<std::pair<uint32_t, int>> fields)
{
    for (const auto& [value, bytes] : fields)
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xFF));
}

// Big-endian fields, each a (value, size in bytes) pair.
void AppendBe(QByteArray& out, std::initializer_list<std::pair<uint32_t, int>> fields)
{
    for (const auto& [value, bytes] : fields)
        for (int i = bytes - 1; i >= 0; --i)
            out.append(char((value >> (8 * i)) & 0xFF));
}

// A JPEG 2000 code stream that declares a picture of 8-bit components and holds no samples:
// a few bytes that decode to as large a picture as they declare.
QByteArray EmptyCodestream(uint32_t width, uint32_t height, uint32_t components)
{
    QByteArray out("\xFF\x4F\xFF\x51");
    AppendBe(out,
             {{38 + 3 * components, 2},
              {0, 2},
              {width, 4},
              {height, 4},
              {0, 4},
              {0, 4},
              {width, 4},
              {height, 4},
              {0, 4},
              {0, 4},
              {components, 2}});
    for (uint32_t c = 0; c < components; ++c)
        AppendBe(out, {{7, 1}, {1, 1}, {1, 1}});
    out.append("\xFF\x52", 2); // coding style: no decomposition, 16 x 16 code blocks, reversible
    AppendBe(out, {{12, 2}, {0, 1}, {0, 1}, {1, 2}, {0, 1}, {0, 1}, {4, 1}, {4, 1}, {0, 1}, {1, 1}});
    out.append("\xFF\x5C", 2); // quantization: none
    AppendBe(out, {{4, 2}, {0, 1}, {8 << 3, 1}});
    out.append("\xFF\x90", 2); // one tile, running to the end
    AppendBe(out, {{10, 2}, {0, 2}, {0, 4}, {0, 1}, {1, 1}});
    out.append("\xFF\x93", 2);
    out.append(QByteArray(16, '\0'));
    out.append("\xFF\xD9", 2);
    return out;
}

// A Windows metafile with a placeable header whose frame is right x bottom units of inch units
// an inch: a white rectangle over the frame and, with text set, a line of text.
QByteArray WriteMetafile(uint16_t right, uint16_t bottom, uint16_t inch, const QByteArray& text)
{
    QByteArray records;
    uint32_t largest = 0; // record size in words, which the header must give exactly
    auto record = [&records, &largest](uint16_t function, const QByteArray& parameters) {
        const uint32_t size = uint32_t(3 + parameters.size() / 2);
        largest = std::max(largest, size);
        AppendLe(records, {{size, 4}, {function, 2}});
        records += parameters;
    };
    auto words = [](std::initializer_list<uint32_t> values) {
        QByteArray out;
        for (uint32_t value : values)
            AppendLe(out, {{value, 2}});
        return out;
    };
    record(0x020B, words({0, 0}));                // window origin
    record(0x020C, words({bottom, right}));       // window extent
    record(0x041B, words({bottom, right, 0, 0})); // rectangle
    if (!text.isEmpty()) {
        QByteArray font = words({uint32_t(bottom / 2), 0, 0, 0, 400}); // height, width, angles, weight
        font += QByteArray(8, '\0');                                   // italic ... pitch and family
        QByteArray face("Helvetica");
        face.append(QByteArray(32 - face.size(), '\0'));
        record(0x02FB, font + face); // create the font
        record(0x012D, words({0}));  // select it
        QByteArray line = words({uint32_t(text.size())}) + text;
        if (line.size() % 2)
            line.append('\0');
        record(0x0521, line + words({uint32_t(bottom / 4), 2})); // text out at (2, bottom / 4)
    }
    record(0x0000, QByteArray()); // end

    QByteArray placeable;
    AppendLe(placeable, {{0x9AC6CDD7u, 4}, {0, 2}, {0, 2}, {0, 2}, {right, 2}, {bottom, 2}, {inch, 2}, {0, 4}});
    uint16_t checksum = 0;
    for (int i = 0; i < placeable.size(); i += 2)
        checksum ^= uint16_t(uint8_t(placeable[i]) | uint8_t(placeable[i + 1]) << 8);
    AppendLe(placeable, {{checksum, 2}});
    QByteArray header;
    const uint32_t words32 = uint32_t(9 + records.size() / 2);
    AppendLe(header, {{1, 2}, {9, 2}, {0x0300, 2}, {words32, 4}, {text.isEmpty() ? 0u : 1u, 2}, {largest, 4}, {0, 2}});
    return placeable + header + records;
}

// A bitmap information header of 24 or 32 bits per pixel with no palette.
void AppendDibHeader(QByteArray& out, uint32_t width, uint32_t height, int bitsPerPixel)
{
    AppendLe(out, {{40, 4}, {width, 4}, {height, 4}, {1, 2}, {uint32_t(bitsPerPixel), 2}});
    out.append(QByteArray(24, '\0'));
}

// An icon holding one 32-bit picture (GraphicsMagick reads icons but does not write them).
QByteArray WriteIcon()
{
    QByteArray dib;
    AppendDibHeader(dib, kWidth, kHeight * 2, 32); // colour rows and mask rows
    for (int y = kHeight - 1; y >= 0; --y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb pixel = PatternPixel(x, y);
            dib.append(char(qBlue(pixel))).append(char(qGreen(pixel))).append(char(qRed(pixel))).append(char(0xFF));
        }
    dib.append(QByteArray(4 * kHeight, '\0')); // mask rows of 32 bits, all opaque
    QByteArray icon;
    AppendLe(icon, {{0, 2}, {1, 2}, {1, 2}, {kWidth, 1}, {kHeight, 1}, {0, 2}, {1, 2}, {32, 2}});
    AppendLe(icon, {{uint32_t(dib.size()), 4}, {22, 4}});
    return icon + dib;
}

// A lossless JPEG 2000 file written by OpenJPEG: width x height samples of count components of
// prec bits, sample(i, c) giving component c of pixel i (rows from the top).
QByteArray WriteJpeg2000(const QString& path, OPJ_CODEC_FORMAT codecFormat, int width, int height, int count, int prec,
                         const std::function<int(int, int)>& sample)
{
    std::vector<opj_image_cmptparm_t> parameters(static_cast<size_t>(count));
    for (opj_image_cmptparm_t& component : parameters) {
        component = {};
        component.dx = component.dy = 1;
        component.w = OPJ_UINT32(width);
        component.h = OPJ_UINT32(height);
        component.prec = OPJ_UINT32(prec);
    }
    opj_image_t* image =
        opj_image_create(OPJ_UINT32(count), parameters.data(), count < 3 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < count; ++c)
            image->comps[c].data[i] = sample(i, c);
    opj_cparameters_t encoding;
    opj_set_default_encoder_parameters(&encoding);
    encoding.numresolution = 1;
    opj_codec_t* codec = opj_create_compress(codecFormat);
    opj_setup_encoder(codec, &encoding, image);
    opj_stream_t* stream = opj_stream_create_default_file_stream(QFile::encodeName(path).constData(), OPJ_FALSE);
    const bool written =
        opj_start_compress(codec, image, stream) && opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    QFile file(path);
    if (!written || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The pattern as JPEG 2000.
QByteArray WriteJpeg2000(const QString& path, OPJ_CODEC_FORMAT codecFormat)
{
    const std::vector<uint8_t> rgb = PatternRgb();
    return WriteJpeg2000(path, codecFormat, kWidth, kHeight, 3, 8,
                         [&rgb](int i, int c) { return rgb[size_t(i) * 3 + size_t(c)]; });
}

class ImageKitFiles : public ::testing::Test
{
protected:
    QString Write(const QString& name, const QByteArray& data)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    QTemporaryDir m_dir;
};

void ExpectPattern(const CKitImage& image, bool exactColours, const QString& what)
{
    ASSERT_EQ(image.GetWidth(), kWidth) << what.toStdString();
    ASSERT_EQ(image.GetHeight(), kHeight) << what.toStdString();
    if (!exactColours)
        return;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(image.GetPixelColor(x, y), PatternPixel(x, y)) << what.toStdString() << " at " << x << "," << y;
}

} // namespace

TEST_F(ImageKitFiles, EveryFormatGivesTheSamePicture)
{
    struct Case
    {
        const char* fileName;
        std::function<QByteArray()> write;
        bool exact;
    };
    const std::vector<Case> cases = {
        {"pic.bmp", [] { return WriteWithMagick("BMP"); }, true},
        {"pic.png", [] { return WriteWithMagick("PNG"); }, true},
        {"pic.jpg", [] { return WriteWithMagick("JPEG"); }, false},
        {"pic.tif", [] { return WriteWithMagick("TIFF"); }, true},
        {"pic.tga", [] { return WriteWithMagick("TGA"); }, true},
        {"pic.ico", [] { return WriteIcon(); }, true},
        {"pic.pcx", [] { return WriteWithMagick("PCX"); }, true},
        {"pic.ras", [] { return WriteWithMagick("SUN"); }, true},
        {"pic.mng", [] { return WriteWithMagick("MNG"); }, true},
        {"pic.gif", [] { return WriteWithMagick("GIF"); }, true},
        {"pic.ppm", [] { return WriteWithMagick("PPM"); }, true},
        {"pic.jp2", [this] { return WriteJpeg2000(m_dir.filePath("w.jp2"), OPJ_CODEC_JP2); }, true},
        {"pic.j2k", [this] { return WriteJpeg2000(m_dir.filePath("w.j2k"), OPJ_CODEC_J2K); }, true},
    };
    for (const Case& c : cases) {
        const QByteArray data = c.write();
        ASSERT_FALSE(data.isEmpty()) << c.fileName;
        CKitImage image;
        EXPECT_TRUE(image.Load(Write(c.fileName, data))) << c.fileName;
        ExpectPattern(image, c.exact, c.fileName);
    }
}

TEST_F(ImageKitFiles, FormatComesFromTheContentNotTheName)
{
    const QByteArray png = WriteWithMagick("PNG");
    // Names that would pick a coder or a frame if they were handed to the decoder.
    for (const char* name : {"gif:pic.png", "pic.png[1]", "pic.bmp", "pic"}) {
        CKitImage image;
        EXPECT_TRUE(image.Load(Write(name, png))) << name;
        ExpectPattern(image, true, name);
    }
    // Formats without a signature need their extension.
    CKitImage image;
    EXPECT_FALSE(image.Load(Write("pic.dat", WriteWithMagick("TGA"))));
    EXPECT_TRUE(image.Load(Write("PIC.TGA", WriteWithMagick("TGA"))));
}

TEST_F(ImageKitFiles, BadFilesFailWithoutAPicture)
{
    const QByteArray png = WriteWithMagick("PNG");
    const QByteArray jpeg = WriteWithMagick("JPEG");
    const QByteArray jp2 = WriteJpeg2000(m_dir.filePath("w.jp2"), OPJ_CODEC_JP2);
    QByteArray hugeBmp("BM");
    AppendLe(hugeBmp, {{54, 4}, {0, 4}, {54, 4}});
    AppendDibHeader(hugeBmp, 100000, 100000, 24);
    const struct
    {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"truncated.png", png.left(png.size() / 2)},
        {"truncated.jpg", jpeg.left(jpeg.size() - 10)},
        {"truncated.jp2", jp2.left(jp2.size() - 10)},
        {"signature.jp2", jp2.left(12)},
        {"empty.png", QByteArray()},
        {"text.png", QByteArray("not a picture at all\n")},
        {"huge.bmp", hugeBmp},
        {"huge.ppm", QByteArray("P6\n100000 100000\n255\n") + QByteArray(64, 'x')},
        {"wide.ppm", QByteArray("P6\n20000 1\n255\n") + QByteArray(60000, 'x')}, // whole, but too wide
        {"script.png", QByteArray("%!PS-Adobe-3.0\n0 0 moveto showpage\n")},
        {"vector.png", QByteArray("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>")},
        {"bomb.j2k", EmptyCodestream(8192, 8192, 3)},
        {"components.j2k", EmptyCodestream(8, 8, 5)},
    };
    for (const auto& c : cases) {
        CKitImage image;
        EXPECT_FALSE(image.Load(Write(c.name, c.data))) << c.name;
        EXPECT_FALSE(image.IsValid()) << c.name;
        EXPECT_EQ(image.GetWidth(), 0) << c.name;
    }
    CKitImage image;
    EXPECT_FALSE(image.Load(m_dir.filePath("missing.png")));
    EXPECT_FALSE(image.Load(m_dir.path()));
    // Files that are no pictures on disk: a device that never ends, a pipe nobody writes.
    EXPECT_FALSE(image.Load("/dev/zero"));
    const QString pipe = m_dir.filePath("pipe.png");
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(image.Load(pipe));
}

TEST_F(ImageKitFiles, ColoursAreStoredRgbWithoutAlpha)
{
    Magick::InitializeMagick(nullptr);
    const uint8_t rgba[] = {200, 100, 50, 0, 10, 20, 30, 128};
    Magick::Image source(2, 1, "RGBA", Magick::CharPixel, rgba);
    source.depth(8);
    source.magick("PNG");
    Magick::Blob blob;
    source.write(&blob);
    CKitImage image;
    ASSERT_TRUE(
        image.LoadFromMemory(QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length())), QString()));
    EXPECT_EQ(image.GetPixelColor(0, 0), qRgb(200, 100, 50));
    EXPECT_EQ(image.GetPixelColor(1, 0), qRgb(10, 20, 30));
    EXPECT_EQ(image.GetPixelColor(2, 0), 0u);
    EXPECT_EQ(image.GetPixelColor(0, -1), 0u);
    const QImage painted = image.ToQImage();
    EXPECT_EQ(qAlpha(painted.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(painted.pixel(1, 0)), 128);
    // A failed load drops the picture held before.
    EXPECT_FALSE(image.LoadFromMemory("junk", "junk.png"));
    EXPECT_TRUE(image.ToQImage().isNull());
}

TEST_F(ImageKitFiles, Jpeg2000SamplesOfOtherDepthsAreScaled)
{
    // Grey of 12 bits with alpha: 0, 2048 and 4095 read as 0, 128 and 255.
    const int grey[] = {0, 2048, 4095};
    const QByteArray data = WriteJpeg2000(m_dir.filePath("grey.jp2"), OPJ_CODEC_JP2, 3, 1, 2, 12,
                                          [&grey](int i, int c) { return c == 0 ? grey[i] : 4095; });
    CKitImage image;
    ASSERT_TRUE(image.LoadFromMemory(data, QString()));
    EXPECT_EQ(image.GetPixelColor(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.GetPixelColor(1, 0), qRgb(128, 128, 128));
    EXPECT_EQ(image.GetPixelColor(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(image.ToQImage().pixel(1, 0)), 255);
}

namespace {
class CTaggedImage : public CKitImage
{
public:
    int tag = 7;

protected:
    std::unique_ptr<CKitImage> CreateLayer() const override { return std::make_unique<CTaggedImage>(); }
};
} // namespace

TEST(ImageKitLayers, LayersAreOwnedChildrenOfTheirImagesKind)
{
    CTaggedImage root;
    EXPECT_EQ(root.GetNumLayers(), 0);
    EXPECT_EQ(root.GetLastLayer(), nullptr);
    CKitImage* first = root.AppendLayer();
    CKitImage* second = root.AppendLayer();
    CKitImage* grandChild = second->AppendLayer();
    EXPECT_EQ(root.GetNumLayers(), 2);
    EXPECT_EQ(root.GetLayer(0), first);
    EXPECT_EQ(root.GetLayer(1), second);
    EXPECT_EQ(root.GetLayer(2), nullptr);
    EXPECT_EQ(root.GetLayer(-1), nullptr);
    EXPECT_EQ(root.GetLastLayer(), second);
    EXPECT_EQ(first->GetParent(), &root);
    EXPECT_EQ(grandChild->GetParent(), second);
    EXPECT_EQ(root.GetParent(), nullptr);
    ASSERT_NE(dynamic_cast<CTaggedImage*>(grandChild), nullptr);
    EXPECT_EQ(dynamic_cast<CTaggedImage*>(grandChild)->tag, 7);
    root.DeleteAllLayers();
    EXPECT_EQ(root.GetNumLayers(), 0);
}

TEST_F(ImageKitFiles, PicturesOverTheSizeLimitsAreRefusedFromTheirHeader)
{
    // Small files that declare pictures over 8192 a side or 2048 x 2048 in all; the message
    // names the file and the size its header declares.
    struct Case
    {
        const char* fileName;
        std::function<QByteArray()> write;
        const char* size;
    };
    const std::vector<Case> cases = {
        {"wide.bmp", [] { return WriteSolid("BMP", 8193, 1); }, "8193 x 1"},
        {"tall.jpg", [] { return WriteSolid("JPEG", 1, 8193); }, "1 x 8193"},
        {"wide.tif", [] { return WriteSolid("TIFF", 8193, 1); }, "8193 x 1"},
        {"wide.tga", [] { return WriteSolid("TGA", 8193, 1); }, "8193 x 1"},
        {"wide.png", [] { return WriteSolid("PNG", 8193, 1); }, "8193 x 1"},
        {"wide.pcx", [] { return WriteSolid("PCX", 8193, 1); }, "8193 x 1"},
        {"wide.ras", [] { return WriteSolid("SUN", 8193, 1); }, "8193 x 1"},
        {"wide.mng", [] { return WriteSolid("MNG", 8193, 1); }, "8193 x 1"},
        {"wide.gif", [] { return WriteSolid("GIF", 8193, 1); }, "8193 x 1"},
        {"wide.ppm", [] { return QByteArray("P6\n8193 1\n255\n") + QByteArray(3 * 8193, 'x'); }, "8193 x 1"},
        {"wide.wmf", [] { return WriteMetafile(16386, 10, 144, {}); }, "8193 x 5"},
        // Within the sides, over the pixels in all.
        {"square.png", [] { return WriteSolid("PNG", 2049, 2048); }, "2049 x 2048"},
        {"square.gif", [] { return WriteSolid("GIF", 2048, 2049); }, "2048 x 2049"},
        {"square.tif", [] { return WriteSolid("TIFF", 4096, 1025); }, "4096 x 1025"},
        {"square.ppm", [] { return QByteArray("P6\n7000 7000\n255\n") + QByteArray(64, 'x'); }, "7000 x 7000"},
        // JPEG 2000 of one, two and three components declaring more than it holds.
        {"grey.j2k", [] { return EmptyCodestream(8192, 8192, 1); }, "8192 x 8192"},
        {"alpha.j2k", [] { return EmptyCodestream(2049, 2048, 2); }, "2049 x 2048"},
        {"wide.j2k", [] { return EmptyCodestream(8193, 1, 3); }, "8193 x 1"},
    };
    for (const Case& c : cases) {
        const QByteArray data = c.write();
        ASSERT_FALSE(data.isEmpty()) << c.fileName;
        EXPECT_LT(data.size(), 64 * 1024) << c.fileName;
        const QString path = Write(c.fileName, data);
        CKitImage image;
        EXPECT_FALSE(image.Load(path)) << c.fileName;
        EXPECT_FALSE(image.IsValid()) << c.fileName;
        const QString error = image.GetLoadError();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.size))) << c.fileName << ": " << error.toStdString();
    }
    // At the limits a picture loads, and a load that succeeds or fails for another reason
    // tells nothing.
    CKitImage image;
    EXPECT_TRUE(image.Load(Write("edge.png", WriteSolid("PNG", 8192, 1))));
    EXPECT_EQ(image.GetWidth(), 8192);
    EXPECT_TRUE(image.Load(Write("full.gif", WriteSolid("GIF", 2048, 2048))));
    EXPECT_TRUE(image.GetLoadError().isEmpty());
    EXPECT_FALSE(image.Load(Write("junk.png", "junk")));
    EXPECT_TRUE(image.GetLoadError().isEmpty());
}

TEST_F(ImageKitFiles, MetafileWithTextIsRead)
{
    const QString path = Write("text.wmf", WriteMetafile(400, 100, 144, "Zorvane"));
    CKitImage image;
    ASSERT_TRUE(image.Load(path)) << image.GetLoadError().toStdString();
    EXPECT_EQ(image.GetWidth(), 200);
    EXPECT_EQ(image.GetHeight(), 50);
    // The text is drawn in black over the white rectangle.
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            dark += qGray(image.GetPixelColor(x, y)) < 128;
    EXPECT_GT(dark, 20);
}

TEST_F(ImageKitFiles, LoadReservesNoMoreThanTheFileHolds)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    // A child process with 128 MB of address space left: a load that asks for the largest
    // file size at once instead of the file's own runs out of memory.
    // Not a picture: the child reads it but decodes nothing, since the decoder's threads are
    // not the child's.
    const QString path = Write("small.dat", QByteArray(312, 'x'));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QFile statm("/proc/self/statm");
        statm.open(QIODevice::ReadOnly);
        const rlim_t used = rlim_t(statm.readAll().split(' ').value(0).toLongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
        const rlimit limit{used + (rlim_t(128) << 20), used + (rlim_t(128) << 20)};
        setrlimit(RLIMIT_AS, &limit);
        CKitImage image;
        image.Load(path);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
#endif
}
