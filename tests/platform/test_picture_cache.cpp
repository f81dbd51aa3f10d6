#include "platform/PictureCache.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PictureCacheTest : public ::testing::Test
{
protected:
    // Writes a PNG of width x 1 pixels of colour; the file's modification time is set to
    // seconds after a fixed moment, so that a rewrite is seen whatever the clock's grain.
    QString WritePicture(const QString& name, int width, QRgb colour, int seconds = 0)
    {
        QImage picture(width, 1, QImage::Format_ARGB32);
        picture.fill(colour);
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(picture.save(path, "PNG"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1'700'000'000 + seconds),
                                     QFileDevice::FileModificationTime));
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(PictureCacheTest, APictureIsDecodedOnceUntilItsFileChanges)
{
    CPictureCache cache;
    const QString path = WritePicture("logo.png", 4, qRgb(255, 0, 0));
    CKitImage first;
    CKitImage second;
    ASSERT_TRUE(cache.Load(path, first));
    ASSERT_TRUE(cache.Load(path, second));
    EXPECT_EQ(cache.DecodeCount(), 1);
    EXPECT_EQ(second.GetWidth(), 4);
    EXPECT_EQ(second.GetPixelColor(0, 0), qRgb(255, 0, 0));

    // Rewritten with the same size and another time, and with another size and the same time.
    WritePicture("logo.png", 4, qRgb(0, 255, 0), 1);
    ASSERT_TRUE(cache.Load(path, second));
    EXPECT_EQ(cache.DecodeCount(), 2);
    EXPECT_EQ(second.GetPixelColor(0, 0), qRgb(0, 255, 0));
    WritePicture("logo.png", 400, qRgb(0, 255, 0), 1);
    ASSERT_TRUE(cache.Load(path, second));
    EXPECT_EQ(cache.DecodeCount(), 3);
    EXPECT_EQ(second.GetWidth(), 400);
    // The first image keeps the picture it was given.
    EXPECT_EQ(first.GetPixelColor(0, 0), qRgb(255, 0, 0));

    // Removed: no picture, and the image holds none.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(cache.Load(path, second));
    EXPECT_FALSE(second.IsValid());
}

TEST_F(PictureCacheTest, FailuresAreKeptWithTheirMessage)
{
    CPictureCache cache;
    const QString junk = m_dir.filePath("junk.png");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    CKitImage image;
    EXPECT_FALSE(cache.Load(junk, image));
    EXPECT_FALSE(cache.Load(junk, image));
    EXPECT_EQ(cache.DecodeCount(), 1);

    const QString wide = WritePicture("wide.png", 8193, qRgb(0, 0, 0));
    EXPECT_FALSE(cache.Load(wide, image));
    EXPECT_FALSE(cache.Load(wide, image));
    EXPECT_EQ(cache.DecodeCount(), 2);
    EXPECT_TRUE(image.GetLoadError().contains("8193 x 1")) << image.GetLoadError().toStdString();
    EXPECT_FALSE(image.IsValid());
}

TEST_F(PictureCacheTest, TheLeastRecentlyUsedPicturesGoFirst)
{
    // Room for two pictures of 100 x 1 (400 bytes each).
    CPictureCache cache(900);
    const QString a = WritePicture("a.png", 100, qRgb(1, 1, 1));
    const QString b = WritePicture("b.png", 100, qRgb(2, 2, 2));
    const QString c = WritePicture("c.png", 100, qRgb(3, 3, 3));
    CKitImage image;
    for (const QString& path : {a, b, a, c}) // b is the least recently used when c comes
        ASSERT_TRUE(cache.Load(path, image));
    EXPECT_EQ(cache.DecodeCount(), 3);
    ASSERT_TRUE(cache.Load(a, image));
    EXPECT_EQ(cache.DecodeCount(), 3);
    ASSERT_TRUE(cache.Load(b, image));
    EXPECT_EQ(cache.DecodeCount(), 4);
    // A picture larger than the whole cache is read each time, never kept.
    CPictureCache small(100);
    ASSERT_TRUE(small.Load(a, image));
    ASSERT_TRUE(small.Load(a, image));
    EXPECT_EQ(small.DecodeCount(), 2);
    EXPECT_EQ(image.GetPixelColor(0, 0), qRgb(1, 1, 1));
}

} // namespace
