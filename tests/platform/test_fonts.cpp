/*
 * Checks font matching and rendering against the DejaVu and other fonts the test setup installs.
 * MatchFontFile picks a font file from a face name, weight, slant and character set. It falls back
 * to an installed font when the face is absent or lacks the language. CPlatformFont is built from
 * a CFontDesc; it answers text metrics, widths, glyph bitmaps and glyph sizes, and draws text into
 * a QImage. The size cases follow from DejaVu Sans's metrics through MulDiv, so their expected
 * numbers can be worked out from the values noted below.
 */
#include "platform/Fonts.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The tests render with the DejaVu fonts the setup installs (fonts-dejavu-core):
// DejaVu Sans has 2048 units per em, usWinAscent 1901, usWinDescent 483, xAvgCharWidth 1038.
const QString kDejaVu = QStringLiteral("DejaVu Sans");

CFontDesc DejaVuDesc(int32_t height)
{
    CFontDesc desc;
    desc.lfHeight = height;
    // FF_MODERN asks for the modern family, which makes the fallback for an absent face
    // fixed-pitch.
    desc.lfPitchAndFamily = FF_MODERN;
    desc.lfFaceName = kDejaVu;
    return desc;
}

} // namespace

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesOverflow)
{
    struct Case
    {
        int32_t number, numerator, denominator, expected;
    };
    // The quotient is rounded half away from zero: 2048*12/2384 is 10.31, giving 10; 2048*16/2384
    // is 13.74, giving 14; 5/2 is 2.5, giving 3, or -3 whichever operand is negative. Division by
    // zero gives -1, as do 2^30*4/2 and its negative. 2^30*3/2 gives 0x60000000 though its product
    // exceeds 32 bits.
    const Case cases[] = {
        {2048, 12, 2384, 10},
        {2048, 16, 2384, 14},
        {12, 96, 72, 16},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, 1, -2, -3},
        {-5, -1, -2, -3},
        {7, 1, 0, -1},
        {0x40000000, 4, 2, -1},
        {-0x40000000, 4, 2, -1},
        {0x40000000, 3, 2, 0x60000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(FontFamilies, ListsInstalledFamiliesSortedWithoutDuplicates)
{
    const QStringList families = EnumFontFamilies();
    EXPECT_TRUE(families.contains(kDejaVu));
    // Neighbours are in case-insensitive order and never exactly equal, which rules out exact
    // duplicates.
    for (qsizetype i = 1; i < families.size(); ++i) {
        EXPECT_LE(families[i - 1].compare(families[i], Qt::CaseInsensitive), 0) << families[i - 1].toStdString();
        EXPECT_NE(families[i - 1], families[i]);
    }
}

TEST(FontMatch, PicksTheFaceOfWeightAndSlant)
{
    struct Case
    {
        int32_t weight;
        bool italic;
        const char* file;
    };
    const Case cases[] = {
        {FW_DONTCARE, false, "DejaVuSans.ttf"},        {FW_NORMAL, false, "DejaVuSans.ttf"},
        {FW_BOLD, false, "DejaVuSans-Bold.ttf"},       {FW_DONTCARE, true, "DejaVuSans-Oblique.ttf"},
        {FW_BOLD, true, "DejaVuSans-BoldOblique.ttf"},
    };
    for (const Case& c : cases) {
        // Each weight and slant pair maps to one DejaVu Sans file, and the family reported stays
        // the one asked for.
        const CFontFile file = MatchFontFile(kDejaVu, c.weight, c.italic);
        ASSERT_TRUE(file.IsValid());
        EXPECT_EQ(QFileInfo(file.path).fileName(), QString::fromLatin1(c.file)) << c.weight << " " << c.italic;
        EXPECT_EQ(file.family, kDejaVu);
    }
}

TEST(FontMatch, MissingFamilyFallsBackToAnInstalledFont)
{
    // Even a face that does not exist yields a valid file that is on disk.
    const CFontFile file = MatchFontFile(QStringLiteral("No Such Family Zorvane"), FW_NORMAL, false);
    ASSERT_TRUE(file.IsValid());
    EXPECT_TRUE(QFileInfo::exists(file.path));
}

TEST(FontMatch, ACharacterSetThatNamesALanguageGetsAFontWithIt)
{
    // A Chinese project made elsewhere: its face is not installed here, or is a Latin-only
    // face. The setup installs a font that covers Chinese (fonts-wqy-microhei).
    const struct
    {
        const char* face;
        uint8_t pitchAndFamily;
        uint8_t charSet;
    } cases[] = {
        {"\u5B8B\u4F53", FIXED_PITCH | FF_MODERN, 134},
        {"\u5B8B\u4F53", VARIABLE_PITCH | FF_ROMAN, 134},
        {"DejaVu Sans", FF_SWISS, 134},
        {"DejaVu Sans Mono", FIXED_PITCH | FF_MODERN, 134},
        {"DejaVu Serif", FF_ROMAN, 136},
        {"DejaVu Sans", FF_SWISS, 128},
    };
    // Each case asks for a face that is not installed, or one that lacks the language its
    // character set names. The font built must still render U+4E2D, and matching the description
    // alone must pick the file the font was built from.
    for (const auto& c : cases) {
        CFontDesc desc;
        desc.lfHeight = 16;
        desc.lfFaceName = QString::fromUtf8(c.face);
        desc.lfPitchAndFamily = c.pitchAndFamily;
        desc.lfCharSet = c.charSet;
        const CPlatformFont font(desc);
        ASSERT_TRUE(font.IsValid()) << c.face;
        CGlyphBitmap glyph;
        EXPECT_TRUE(font.GetGlyphBitmap(U'\u4E2D', glyph)) << c.face << " " << int(c.charSet);
        EXPECT_EQ(MatchFontFile(desc).path, font.GetFile().path) << c.face;
    }
}

TEST(FontMatch, AnInstalledFaceThatHasMostOfTheLanguageIsKept)
{
    // Droid Sans Fallback (fonts-droid-fallback) has every GB2312 ideograph but lacks a few of
    // its symbols, so fontconfig does not list it under Chinese; the face asked for is kept.
    for (const uint8_t pitchAndFamily : {uint8_t(FF_MODERN), uint8_t(FIXED_PITCH | FF_MODERN), uint8_t(FF_SWISS)}) {
        CFontDesc desc;
        desc.lfHeight = 16;
        desc.lfFaceName = QStringLiteral("Droid Sans Fallback");
        desc.lfPitchAndFamily = pitchAndFamily;
        desc.lfCharSet = 134;
        const CPlatformFont font(desc);
        ASSERT_TRUE(font.IsValid());
        EXPECT_EQ(QFileInfo(font.GetFile().path).fileName(), QStringLiteral("DroidSansFallbackFull.ttf"))
            << int(pitchAndFamily);
        CGlyphBitmap glyph;
        EXPECT_TRUE(font.GetGlyphBitmap(U'\u4E2D', glyph));
        EXPECT_EQ(MatchFontFile(desc).path, font.GetFile().path);
        // Named as fontconfig compares names.
        desc.lfFaceName = QStringLiteral("droid sansfallback");
        // The lower-case name without its inner space still matches, as fontconfig ignores case
        // and spaces when comparing family names.
        EXPECT_EQ(MatchFontFile(desc).path, font.GetFile().path);
    }
}

TEST(FontMatch, CharacterSetsOfLanguagesTheFaceCoversKeepTheFace)
{
    // ANSI, default, symbol and OEM name no language; DejaVu covers Russian, Greek and Polish.
    for (const char* face : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"})
        for (const uint8_t charSet : {0, 1, 2, 255, 204, 161, 238}) {
            // Only the face and character set are set, so the match depends on them alone.
            CFontDesc desc;
            desc.lfFaceName = QString::fromLatin1(face);
            desc.lfCharSet = charSet;
            EXPECT_EQ(MatchFontFile(desc).family, desc.lfFaceName) << face << " " << int(charSet);
        }
}

// A positive height is the cell: ppem = MulDiv(2048, h, 1901 + 483), ascent and descent the
// cell's shares; a negative height is the em itself.
TEST(PlatformFont, SizesLikeScreenFonts)
{
    struct Case
    {
        int32_t height, ppem, ascent, descent, aveCharWidth;
    };
    // For height 16, ppem is MulDiv(2048, 16, 2384) = 14. Ascent is 16*1901/2384 = 12.76, rounded
    // to 13, and descent is 3.24, rounded to 3, summing to the cell. Average width is 14*1038/2048
    // = 7.1, giving 7. For -16, ppem is 16, ascent 16*1901/2048 = 14.85 to 15 and descent 3.77 to
    // 4, so that cell is 19.
    const Case cases[] = {
        {12, 10, 10, 2, 5}, {16, 14, 13, 3, 7}, {24, 21, 19, 5, 11}, {32, 27, 26, 6, 14}, {-16, 16, 15, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const CPlatformFont font(DejaVuDesc(c.height));
        ASSERT_TRUE(font.IsValid());
        EXPECT_EQ(font.GetFile().family, kDejaVu);
        EXPECT_EQ(font.GetPpem(), c.ppem);
        const CTextMetrics& tm = font.GetTextMetrics();
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmDescent, c.descent);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        // Ascent and descent are rounded apart, so a positive height's cell may differ from it by
        // one.
        if (c.height > 0) {
            EXPECT_LE(std::abs(tm.tmHeight - c.height), 1);
        }
        // Internal leading is the cell less the em: 16 - 14 = 2 for height 16.
        EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - c.ppem);
        EXPECT_EQ(tm.tmAveCharWidth, c.aveCharWidth);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    }
}

TEST(PlatformFont, KeepsItsDescriptionAndAnswersZeroWhenNotMade)
{
    CFontDesc desc = DejaVuDesc(16);
    desc.lfItalic = 1;
    desc.lfCharSet = 238;
    const CPlatformFont font(desc);
    ASSERT_TRUE(font.IsValid());
    // The description is kept as given, italic and character set included, and differs from the
    // plain one.
    EXPECT_EQ(font.GetDesc(), desc);
    EXPECT_NE(font.GetDesc(), DejaVuDesc(16));
    EXPECT_EQ(QFileInfo(font.GetFile().path).fileName(), QStringLiteral("DejaVuSans-Oblique.ttf"));
    EXPECT_EQ(font.GetTextMetrics().tmItalic, 1);

    // Heights no glyph buffer could hold are refused, whatever their sign.
    for (int32_t height : {kMaxFontHeight + 1, -kMaxFontHeight - 1, INT32_MIN}) {
        const CPlatformFont huge(DejaVuDesc(height));
        // The height asked for is still stored, but metrics and widths answer zero, glyphs false,
        // and drawing leaves the image white.
        EXPECT_FALSE(huge.IsValid()) << height;
        EXPECT_EQ(huge.GetDesc().lfHeight, height);
        EXPECT_EQ(huge.GetTextMetrics().tmHeight, 0);
        EXPECT_EQ(huge.GetCharWidth(U'A'), 0);
        CGlyphBitmap glyph;
        EXPECT_FALSE(huge.GetGlyphBitmap(U'A', glyph));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        huge.DrawText(image, 0, 0, QStringLiteral("A"), qRgb(0, 0, 0), image.rect());
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    }

    // A height of 0 asks for any size: the default cell.
    const CPlatformFont any(DejaVuDesc(0));
    ASSERT_TRUE(any.IsValid());
    EXPECT_EQ(any.GetTextMetrics().tmHeight, kDefaultFontHeight);
}

TEST(PlatformFont, MissingFamilyFallsBackToAValidFont)
{
    CFontDesc desc = DejaVuDesc(16);
    desc.lfFaceName = QStringLiteral("No Such Family Zorvane");
    const CPlatformFont font(desc);
    ASSERT_TRUE(font.IsValid());
    EXPECT_GT(font.GetTextMetrics().tmHeight, 0);
    CGlyphBitmap glyph;
    EXPECT_TRUE(font.GetGlyphBitmap(U'A', glyph));
    // A missing face of the modern family falls back to a fixed-pitch font.
    EXPECT_EQ(font.GetCharWidth(U'i'), font.GetCharWidth(U'W'));
}

TEST(PlatformFont, GlyphBitmapHasPaddedRowsBelowTheCellTop)
{
    const CPlatformFont font(DejaVuDesc(16));
    ASSERT_TRUE(font.IsValid());
    const CTextMetrics& tm = font.GetTextMetrics();
    for (char32_t code : {U'A', U'g', U'W', U'|'}) {
        SCOPED_TRACE(uint32_t(code));
        CGlyphBitmap glyph;
        ASSERT_TRUE(font.GetGlyphBitmap(code, glyph));
        const CGlyphMetrics& m = glyph.metrics;
        ASSERT_GT(m.gmBlackBoxX, 0u);
        ASSERT_GT(m.gmBlackBoxY, 0u);
        // Rows are padded to whole 32-bit words: a black box 10 pixels wide gives a stride of 4
        // bytes, one 33 wide gives 8.
        const int stride = glyph.Stride();
        EXPECT_EQ(stride % 4, 0);
        EXPECT_GE(stride * 8, int(m.gmBlackBoxX));
        EXPECT_LT(stride * 8, int(m.gmBlackBoxX) + 32);
        ASSERT_EQ(glyph.bits.size(), qsizetype(stride) * m.gmBlackBoxY);
        // The origin's y is measured up from the baseline, so the box reaches from origin.y down
        // to origin.y minus its height. It must stay within the ascent above and the descent
        // below.
        EXPECT_LE(m.gmptGlyphOrigin.y(), tm.tmAscent);
        EXPECT_GE(m.gmptGlyphOrigin.y() - int(m.gmBlackBoxY), -tm.tmDescent);
        EXPECT_EQ(m.gmCellIncX, font.GetCharWidth(code));
        for (uint32_t row = 0; row < m.gmBlackBoxY; ++row) {
            int set = 0;
            for (uint32_t x = 0; x < m.gmBlackBoxX; ++x)
                set += glyph.Pixel(int(x), int(row));
            // No row of the black box is blank, so the box is cropped tightly to the ink
            // vertically.
            EXPECT_GT(set, 0) << "row " << row;
            // Padding bits past the black box stay clear: readers go by whole bytes.
            for (int bit = int(m.gmBlackBoxX); bit < stride * 8; ++bit)
                EXPECT_FALSE((uchar(glyph.bits[row * stride + bit / 8]) >> (7 - bit % 8)) & 1);
        }
    }
}

TEST(PlatformFont, BlankHasNoBitsAndMissingCharactersDoNotRender)
{
    const CPlatformFont font(DejaVuDesc(16));
    ASSERT_TRUE(font.IsValid());
    CGlyphBitmap blank;
    ASSERT_TRUE(font.GetGlyphBitmap(U' ', blank));
    EXPECT_TRUE(blank.bits.isEmpty());
    // A blank still reports a 1 by 1 box with no bits behind it, and a positive advance.
    EXPECT_EQ(blank.metrics.gmBlackBoxX, 1u);
    EXPECT_EQ(blank.metrics.gmBlackBoxY, 1u);
    EXPECT_GT(blank.metrics.gmCellIncX, 0);

    // Not in DejaVu Sans: a CJK ideograph, a lone surrogate, a non-character.
    for (char32_t code : {char32_t(0x4E00), char32_t(0xD800), char32_t(0xFFFF)}) {
        CGlyphBitmap glyph;
        // Each of these answers false and leaves the bits empty.
        EXPECT_FALSE(font.GetGlyphBitmap(code, glyph)) << uint32_t(code);
        EXPECT_TRUE(glyph.bits.isEmpty());
    }
}

TEST(PlatformFont, TextExtentSumsAdvances)
{
    const CPlatformFont font(DejaVuDesc(16));
    ASSERT_TRUE(font.IsValid());
    const int height = font.GetTextMetrics().tmHeight;
    // Width is the sum of the advances and height is the cell, so the empty string gives (0,
    // tmHeight).
    EXPECT_EQ(font.GetTextExtent(QString()), QSize(0, height));
    EXPECT_EQ(font.GetTextExtent(QStringLiteral("AB A")),
              QSize(2 * font.GetCharWidth(U'A') + font.GetCharWidth(U'B') + font.GetCharWidth(U' '), height));
}

TEST(PlatformFont, DrawTextPlacesGlyphPixelsFromTheCellTop)
{
    const CPlatformFont font(DejaVuDesc(24));
    ASSERT_TRUE(font.IsValid());
    const int ascent = font.GetTextMetrics().tmAscent;
    CGlyphBitmap glyph;
    ASSERT_TRUE(font.GetGlyphBitmap(U'A', glyph));
    const CGlyphMetrics& m = glyph.metrics;
    const QRgb ink = qRgb(200, 10, 20);
    const QRgb paper = qRgb(255, 255, 255);
    const int x0 = 5, top = 3;

    // RGBA8888 is 32 bits deep too, but its bytes are not in ARGB order.
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_RGBA8888}) {
        SCOPED_TRACE(int(format));
        QImage image(40, 40, format);
        image.fill(paper);
        font.DrawText(image, x0, top, QStringLiteral("A"), ink, image.rect());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The pen is the cell's top-left corner (x0, top), so the baseline lies at top +
                // ascent. Glyph bit (gx, gy) lands at x0 + origin.x + gx, top + ascent - origin.y
                // + gy. Each pixel must be exactly ink or paper, in all three pixel formats.
                const bool expected =
                    glyph.Pixel(x - x0 - m.gmptGlyphOrigin.x(), y - (top + ascent - m.gmptGlyphOrigin.y()));
                ASSERT_EQ(image.pixel(x, y), expected ? ink : paper) << x << "," << y;
            }
    }

    // Nothing outside the clip rectangle is touched, and text beyond the image is cut off.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(paper);
    // The clip ends halfway through the first glyph's black box, and eight glyphs run past the
    // 40-pixel width.
    const QRect clip(0, 0, x0 + m.gmptGlyphOrigin.x() + int(m.gmBlackBoxX) / 2, 40);
    font.DrawText(image, x0, top, QStringLiteral("AAAAAAAA"), ink, clip);
    int inside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!clip.contains(x, y))
                ASSERT_EQ(image.pixel(x, y), paper) << x << "," << y;
            else
                inside += image.pixel(x, y) == ink;
        }
    EXPECT_GT(inside, 0);
}

TEST(PlatformFont, DrawTextUnderlinesAndStrikesAcrossTheAdvance)
{
    CFontDesc desc = DejaVuDesc(24);
    desc.lfUnderline = 1;
    desc.lfStrikeOut = 1;
    const CPlatformFont font(desc);
    ASSERT_TRUE(font.IsValid());
    const CTextMetrics& tm = font.GetTextMetrics();
    // Two blanks draw no glyphs, so all ink comes from the lines, each as long as the text's
    // advance and starting at the pen's x of 2.
    const int width = font.GetTextExtent(QStringLiteral("  ")).width();
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    font.DrawText(image, 2, 0, QStringLiteral("  "), qRgb(0, 0, 0), image.rect());

    // Blanks draw no glyph pixels: every inked row is a full line from the pen start to its end.
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int inked = 0;
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) == qRgb(0, 0, 0);
        if (inked) {
            EXPECT_EQ(inked, width) << y;
            EXPECT_EQ(image.pixel(2, y), qRgb(0, 0, 0));
            rows << y;
        }
    }
    ASSERT_GE(rows.size(), 2);
    EXPECT_LT(rows.front(), tm.tmAscent); // strike-out above the baseline
    EXPECT_GE(rows.back(), tm.tmAscent);  // underline below it, inside the cell
    EXPECT_LT(rows.back(), tm.tmHeight);
}

// DejaVu Math TeX Gyre comes in one face only, so italic and bold are made from the regular one.
TEST(PlatformFont, SynthesizesSlantAndWeightTheFaceLacks)
{
    // A negative height sets the em to 40 pixels, large enough for the lean and the extra width to
    // show.
    CFontDesc desc = DejaVuDesc(-40);
    desc.lfFaceName = QStringLiteral("DejaVu Math TeX Gyre");
    const CPlatformFont regular(desc);
    desc.lfItalic = 1;
    const CPlatformFont italic(desc);
    desc.lfItalic = 0;
    desc.lfWeight = FW_BOLD;
    const CPlatformFont bold(desc);
    ASSERT_TRUE(regular.IsValid() && italic.IsValid() && bold.IsValid());
    // Both variants come from the regular face's file, so the slant and weight must be made at
    // rendering.
    ASSERT_EQ(italic.GetFile().path, regular.GetFile().path);
    ASSERT_EQ(bold.GetFile().path, regular.GetFile().path);

    // The stem of 'I' leans right: its ink lies further right at the top than at the bottom
    // (rows 2 from either end, clear of the serifs).
    const auto inkCentre = [](const CGlyphBitmap& glyph, int row) {
        int sum = 0, count = 0;
        for (int x = 0; x < int(glyph.metrics.gmBlackBoxX); ++x)
            if (glyph.Pixel(x, row)) {
                sum += x;
                ++count;
            }
        // The centre is put in cell coordinates through the origin's x. A row with no ink gives
        // -1000, which makes the lean checks fail.
        return count ? double(sum) / count + glyph.metrics.gmptGlyphOrigin.x() : -1000.0;
    };
    const auto lean = [&](const CGlyphBitmap& glyph) {
        return inkCentre(glyph, 2) - inkCentre(glyph, int(glyph.metrics.gmBlackBoxY) - 3);
    };
    CGlyphBitmap upright, slanted, heavy;
    ASSERT_TRUE(regular.GetGlyphBitmap(U'I', upright));
    ASSERT_TRUE(italic.GetGlyphBitmap(U'I', slanted));
    ASSERT_TRUE(bold.GetGlyphBitmap(U'I', heavy));
    EXPECT_EQ(lean(upright), 0.0);
    // Rows 2 and H-3 are H-5 rows apart, so the slant must move the stem at least 0.15 pixel per
    // row, while the advance stays unchanged.
    EXPECT_GE(lean(slanted), 0.15 * (slanted.metrics.gmBlackBoxY - 5));
    EXPECT_EQ(slanted.metrics.gmCellIncX, upright.metrics.gmCellIncX);

    // Synthetic bold adds exactly one pixel to the advance and widens the black box.
    EXPECT_EQ(heavy.metrics.gmCellIncX, upright.metrics.gmCellIncX + 1);
    EXPECT_GT(heavy.metrics.gmBlackBoxX, upright.metrics.gmBlackBoxX);
    EXPECT_EQ(bold.GetTextMetrics().tmWeight, FW_BOLD);
}

// Large glyphs soon fill the font's glyph cache; later glyphs are rendered afresh each time
// and must come out the same.
TEST(PlatformFont, GlyphsPastAFullCacheRenderTheSame)
{
    // An em of 600 pixels makes each glyph large, so the glyphs from U+0021 to U+017F must total
    // over 5 MiB of bits.
    const CPlatformFont font(DejaVuDesc(-600));
    ASSERT_TRUE(font.IsValid());
    std::vector<CGlyphBitmap> first;
    qsizetype bytes = 0;
    for (char32_t code = 0x21; code < 0x180; ++code) {
        CGlyphBitmap glyph;
        if (font.GetGlyphBitmap(code, glyph)) {
            first.push_back(glyph);
            bytes += glyph.bits.size();
        }
    }
    ASSERT_GT(bytes, 5 << 20);
    // The second pass visits the same codes in the same order, so index i pairs each glyph with
    // its first rendering and must reach the same count.
    size_t i = 0;
    for (char32_t code = 0x21; code < 0x180; ++code) {
        CGlyphBitmap again;
        if (!font.GetGlyphBitmap(code, again))
            continue;
        ASSERT_LT(i, first.size());
        EXPECT_EQ(again.bits, first[i].bits) << uint32_t(code);
        EXPECT_EQ(again.metrics.gmCellIncX, first[i].metrics.gmCellIncX) << uint32_t(code);
        ++i;
    }
    EXPECT_EQ(i, first.size());
}

// The size a glyph is looked at before rendering never exceeds the rendered one.
TEST(PlatformFont, GlyphMinSizeIsAtMostTheRenderedSize)
{
    for (const int32_t cell : {16, -40, -300}) {
        for (const int32_t weight : {FW_NORMAL, FW_BOLD}) {
            CFontDesc desc = DejaVuDesc(cell);
            desc.lfWeight = weight;
            desc.lfItalic = weight == FW_BOLD ? 1 : 0;
            const CPlatformFont font(desc);
            ASSERT_TRUE(font.IsValid());
            for (char32_t code : {U'W', U'.', U'g', U'|', U'\u00C5'}) {
                SCOPED_TRACE(testing::Message() << cell << " " << weight << " " << uint32_t(code));
                // The measured size may not exceed the rendered black box and may fall short by at
                // most 2 pixels each way. This is tried at small and large sizes, regular and bold
                // italic.
                uint32_t width = 0, height = 0;
                ASSERT_TRUE(font.GetGlyphMinSize(code, width, height));
                CGlyphBitmap glyph;
                ASSERT_TRUE(font.GetGlyphBitmap(code, glyph));
                EXPECT_LE(width, glyph.metrics.gmBlackBoxX);
                EXPECT_LE(height, glyph.metrics.gmBlackBoxY);
                EXPECT_GE(width + 2, glyph.metrics.gmBlackBoxX);
                EXPECT_GE(height + 2, glyph.metrics.gmBlackBoxY);
            }
        }
    }
    const CPlatformFont font(DejaVuDesc(16));
    // Starting at 1 shows the blank's width really set to 0. The ideograph DejaVu Sans lacks
    // answers false.
    uint32_t width = 1, height = 1;
    EXPECT_TRUE(font.GetGlyphMinSize(U' ', width, height));
    EXPECT_EQ(width, 0u);
    EXPECT_FALSE(font.GetGlyphMinSize(0x4E00, width, height));
    // A huge glyph is measured without rendering it: W at 16,000 pixels.
    const CPlatformFont huge(DejaVuDesc(16000));
    // A 16,000-pixel cell still makes a valid font, and W must measure over 10,000 pixels each
    // way.
    ASSERT_TRUE(huge.IsValid());
    ASSERT_TRUE(huge.GetGlyphMinSize(U'W', width, height));
    EXPECT_GT(width, 10000u);
    EXPECT_GT(height, 10000u);
}
