/*
 * Tests for the generator that turns a project's images, fills, containers, pages and layers into
 * C array text. Small helpers build binary PPM pictures in memory and pass them through the same
 * mono-bitmap packer and array formatter the writer uses. Each fixture test adds elements to the
 * project with Add and Set, runs one or more Writer() methods into a QString, and compares the
 * CRLF text with the expected result. The fixture's sink collects every message the writer
 * reports, and the tests check that list alongside the text, including its order.
 */
#include "ApplicationDataFixture.h"

#include "platform/ImageKit.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <unistd.h>

namespace {
// A picture as PPM bytes, pixel(x, y) giving its colour with rows from the top.
QByteArray Ppm(int width, int height, const std::function<QRgb(int, int)>& pixel)
{
    // Binary PPM ("P6") with a maximum sample of 255, so each channel takes one byte and the
    // pixels follow the header directly.
    QByteArray data = QStringLiteral("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1();
    // Rows are written top to bottom and each row left to right, three bytes per pixel, as the P6
    // layout requires.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb c = pixel(x, y);
            // Each channel is 0..255 and is stored as one raw byte; char is used only to append
            // it, not as a signed value.
            data.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        }
    return data;
}

// Fills every pixel with white, so every pixel counts as light in the packed bitmap.
QRgb White(int, int) { return qRgb(255, 255, 255); }

// The array text of a picture, as the image arrays hold it.
QString MonoArray(const QByteArray& picture)
{
    // Loads the picture through the same image class the writer uses, so these tests exercise the
    // real decoder as well as the packer.
    CKitImage image;
    EXPECT_TRUE(image.LoadFromMemory(picture, QString()));
    // Rows are grouped into bands of eight, rounding up. For example, 10 rows give (10 + 7) / 8 =
    // 2 bands, the second band holding only rows 8 and 9.
    const int bands = (image.GetHeight() + 7) / 8;
    // One byte per column per band, each pre-set to 0xEE, so any byte the packer failed to write
    // would show up as 0xee in the compared text.
    std::vector<uint8_t> buffer(size_t(image.GetWidth()) * size_t(bands), 0xEE);
    EXPECT_TRUE(PackMonoBitmap(&image, image.GetWidth(), image.GetHeight(), &buffer));
    // The arrays are named "hmi_pic", so the expected text below begins with that declaration.
    return FormatMonoArray("hmi_pic", buffer, image.GetWidth(), bands);
}
} // namespace

// ==== pictures ====

TEST(MonoBitmap, PacksBandsOfEightRowsFromTheTop)
{
    // White where x + y is a multiple of 3.
    const QString text =
        MonoArray(Ppm(3, 10, [](int x, int y) { return (x + y) % 3 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); }));
    // Bytes run through band 0 for every column, then band 1, and bit n of a byte is row band*8+n.
    // Column 0 of band 0 has white rows 0, 3 and 6, giving 1+8+64 = 0x49. Column 1 has rows 2 and
    // 5, giving 0x24. Column 2 has rows 1, 4 and 7, giving 0x92. In band 1, column 0 has row 9
    // (0x02), column 1 has row 8 (0x01) and column 2 has neither (0x00).
    EXPECT_EQ(text,
              " static UINT8 const DISPLAY_SEGMENT_ROM hmi_pic[ ]=\r\n"
              "{\r\n"
              "\t 0x49 ,0x24 ,0x92 ,0x02 ,0x01 ,0x00\r\n"
              "};\r\n");
}

// A white 17 x 9 picture gives 2 bands of 17 bytes each. The first band is all 0xff; the second
// holds only row 8, so each of its bytes is 0x01.
TEST(MonoBitmap, RowsHoldSixteenItems)
{
    // The 34 bytes split into output lines of 16, 16 and 2 items. The second line starts with the
    // last 0xff and then carries fifteen 0x01.
    const QStringList wide = GeneratedLines(MonoArray(Ppm(17, 9, White)));
    // Six lines: the declaration, "{", three data lines and "};".
    ASSERT_EQ(wide.size(), 6);
    EXPECT_EQ(wide[2], "\t 0xff" + QString(" ,0xff").repeated(15));
    // Every data line after the first starts with a comma instead of a space, so the items stay
    // comma-separated across line breaks.
    EXPECT_EQ(wide[3], "\t,0xff" + QString(" ,0x01").repeated(15));
    EXPECT_EQ(wide[4], "\t,0x01 ,0x01");
    // 16 x 8: one full row, then a line holding only TAB.
    const QStringList full = GeneratedLines(MonoArray(Ppm(16, 8, White)));
    // Exactly 16 bytes fill one data line; the formatter still starts a new line, which stays
    // empty apart from its TAB.
    ASSERT_EQ(full.size(), 5);
    EXPECT_EQ(full[2].count("0x"), 16);
    EXPECT_EQ(full[3], "\t");
}

// The mean of (127, 128, 128) is 383 / 3, just under 128, so that pixel is dark (0x00). An all-128
// pixel is light (0x01).
TEST(MonoBitmap, LightMeansAMeanOf128OrMore)
{
    const QString text =
        MonoArray(Ppm(2, 1, [](int x, int) { return x == 0 ? qRgb(127, 128, 128) : qRgb(128, 128, 128); }));
    EXPECT_TRUE(text.contains("\t 0x00 ,0x01\r\n")) << text.toStdString();
}

// The buffer must hold width times bands bytes. Here 4 columns times 2 bands is 8, so 8 bytes pass
// and 7 fail, and a null image or a null buffer also fails.
TEST(MonoBitmap, RefusesMissingImageOrBuffer)
{
    CKitImage image;
    ASSERT_TRUE(image.LoadFromMemory(Ppm(4, 9, White), QString()));
    std::vector<uint8_t> buffer(8);
    EXPECT_FALSE(PackMonoBitmap(nullptr, 4, 9, &buffer));
    EXPECT_FALSE(PackMonoBitmap(&image, 4, 9, nullptr));
    EXPECT_TRUE(PackMonoBitmap(&image, 4, 9, &buffer)); // 4 columns in 2 bands
    buffer.resize(7);
    EXPECT_FALSE(PackMonoBitmap(&image, 4, 9, &buffer));
}

// Among these cases the result is only ever "255" or "0". A colour with any non-zero part gives
// "255", even when a fourth part follows. An out-of-range part, too few parts, an empty string or
// a non-number part gives "0".
TEST(FillColorValue, BlackAndMalformedColoursAreZero)
{
    const struct
    {
        const char* colour;
        const char* value;
    } cases[] = {
        {"255,0,0", "255"}, {"0,0,0", "0"}, {"256,0,0", "0"},   {"0,0,1,5", "255"},
        {"1,2", "0"},       {"", "0"},      {"1,1,1,0", "255"}, {" 0, 0,x", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillColorValue(c.colour), c.value) << c.colour;
}

// The check passes only for a non-empty name with non-negative integer X and Y, and a leading
// space before a number is accepted. Each failure adds one message that starts with the name, so
// an empty name leaves the message starting with a space.
TEST_F(AppDataTest, CheckNameXYNamesTheElement)
{
    const CGenContext gen(doc, TempFolder());
    EXPECT_TRUE(CheckNameXY(gen, "a", "0", " 7"));
    EXPECT_FALSE(CheckNameXY(gen, "b", "", "1"));
    EXPECT_FALSE(CheckNameXY(gen, "", "1", "1"));
    EXPECT_FALSE(CheckNameXY(gen, "c", "-1", "1"));
    EXPECT_FALSE(CheckNameXY(gen, "d", "1", "-5x"));
    EXPECT_EQ(sink.messages,
              QStringList({"b Name,X,Y is invalid! Please check it. ", " Name,X,Y is invalid! Please check it. ",
                           "c Name,X,Y is invalid! Please check it. ", "d Name,X,Y is invalid! Please check it. "}));
}

// Images are keyed by their stored path text. The two images with the same text share one array,
// and the second becomes a #define alias; the third image names the same file with different text,
// so it gets its own array.
TEST_F(AppDataTest, SamePathGivesOneArrayAndAnAlias)
{
    ASSERT_TRUE(WriteBytes(temp.filePath("pic.ppm"), Ppm(2, 2, White)));
    Add("image", "logo", {{"image_path", "pic.ppm"}, {"x", "1"}, {"y", "2"}});
    Add("image", "logo2", {{"image_path", "pic.ppm"}, {"dynamic_xy", "true"}});
    Add("image", "other", {{"image_path", "sub\\..\\pic.ppm"}});
    QString out;
    EXPECT_TRUE(Writer().WriteImageData(out));
    EXPECT_TRUE(sink.messages.isEmpty());
    const QStringList lines = GeneratedLines(out);
    EXPECT_EQ(lines[0], " static UINT8 const DISPLAY_SEGMENT_ROM hmi_logo[ ]=");
    // A 2 x 2 white picture is one band in which each column has rows 0 and 1 set, giving 0x03 for
    // both columns.
    EXPECT_EQ(lines[2], "\t 0x03 ,0x03");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "#define hmi_logo2\thmi_logo");
    // Another text for the same file is another picture: paths compare as stored.
    EXPECT_EQ(lines[6], " static UINT8 const DISPLAY_SEGMENT_ROM hmi_other[ ]=");

    QString tables;
    // An image with dynamic_xy is left out of the static coordinate table and listed in the
    // dynamic property table as {width,height,name}. An image without x and y gets {0,0}.
    EXPECT_TRUE(Writer().WriteBitmapCoordTable(false, tables));
    EXPECT_TRUE(Writer().WriteBitmapPropTable(true, tables));
    EXPECT_EQ(tables,
              "/*Static bmp static coordinate   */\r\n"
              " static HMI_COORDINATE_STR const DISPLAY_SEGMENT_ROM "
              "hmi_bmp_static_xy_table[HMI_STATIC_XY_BITMAPS_NUMBER]=\r\n"
              "{\r\n"
              "\t/* hmi_logo */\r\n"
              "\t {1,2}\r\n"
              "\t/* hmi_other */\r\n"
              "\t,{0,0}\r\n"
              "};\r\n"
              "/*Static bmp dyamic coordinate,width,height,pointer   */\r\n"
              " static HMI_BITMAP_STR const DISPLAY_SEGMENT_ROM "
              "hmi_bmp_dyn_xy_prop_table[HMI_DYN_XY_STATIC_BITMAPS_NUMBER]=\r\n"
              "{\r\n"
              "\t/* hmi_logo2 */\r\n"
              "\t {2,2,hmi_logo2}\r\n"
              "};\r\n");
}

// One message an image: the image, the path and why it cannot be opened, and what to do.
TEST_F(AppDataTest, UnopenedPicturesAreNamedOnceEachWithTheirReason)
{
    // Each prepared file stands for one failure kind: bytes that are not a picture, a PPM header
    // that claims a huge size with no pixel data, a good picture, a folder, and a symbolic link
    // that points to itself.
    ASSERT_TRUE(WriteBytes(temp.filePath("bad.png"), "not a picture"));
    // The expected message gives 9000 x 9000, so the size comes from the header alone and is
    // refused before any pixel data is needed.
    ASSERT_TRUE(WriteBytes(temp.filePath("huge.ppm"), "P6\n9000 9000\n255\n"));
    ASSERT_TRUE(WriteBytes(temp.filePath("pic.ppm"), Ppm(2, 2, White)));
    ASSERT_TRUE(QDir(temp.path()).mkdir("pictures"));
    // A link whose target is its own name, so resolving it loops.
    ASSERT_TRUE(QFile::link(temp.filePath("loop.png"), temp.filePath("loop.png")));
    const QString folder = temp.path();
    const struct
    {
        const char* name;
        QString path;
        QString message;
    } cases[] = {
        {"empty", "", "Image empty cannot be opened. No picture file is chosen. Choose its picture file."},
        {"bad", "bad.png",
         "Image bad cannot be opened. Its file \"" + folder
             + "/bad.png\" is not a picture this program reads. Choose its picture file."},
        {"again", "bad.png",
         "Image again cannot be opened. Its file \"" + folder
             + "/bad.png\" is not a picture this program reads. Choose its picture file."},
        // A new image's path ends in a separator until its picture is chosen; a path stored on
        // Windows ends in '\\'. The path names no file even where a file bears the name.
        {"new_image3", folder + "/pictures/",
         "Image new_image3 cannot be opened. No picture file is chosen. Choose its picture file."},
        {"windows", "pictures\\",
         "Image windows cannot be opened. No picture file is chosen. Choose its picture file."},
        {"slash", "pic.ppm/", "Image slash cannot be opened. No picture file is chosen. Choose its picture file."},
        {"folder", "pictures",
         "Image folder cannot be opened. Its file \"" + folder + "/pictures\" is a folder. Choose its picture file."},
        {"loop", "loop.png",
         "Image loop cannot be opened. Its file \"" + folder
             + "/loop.png\" cannot be reached: its path is a loop of symbolic links. Choose its picture file."},
        {"gone", "gone.bmp",
         "Image gone cannot be opened. Its file \"" + folder + "/gone.bmp\" does not exist. Choose its picture file."},
        {"device", "/dev/null",
         "Image device cannot be opened. Its file \"/dev/null\" is not a regular file. Choose its picture file."},
        {"huge", "huge.ppm",
         "Image huge cannot be opened. The picture \"" + folder
             + "/huge.ppm\" is 9000 x 9000 pixels: a picture may have at most 8192 pixels a side and 4194304 "
               "pixels in all (2048 x 2048). Choose its picture file."},
    };
    QStringList expected;
    // Messages are expected in the order the images were added, one per image, even when two
    // images share the same bad file.
    for (const auto& c : cases) {
        Add("image", c.name, {{"image_path", c.path}});
        expected << c.message;
    }
    QString out;
    // Any unopened picture makes the whole image-data write fail and leave the output empty.
    EXPECT_FALSE(Writer().WriteImageData(out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(sink.messages, expected);
    QString tables;
    // The property table is still written even though image-data writing failed; an image whose
    // picture cannot be opened gets width and height {0,0}.
    EXPECT_TRUE(Writer().WriteBitmapPropTable(false, tables));
    EXPECT_TRUE(tables.contains("\t {0,0,hmi_empty}\r\n"));

    // A relative path of a project never saved is read from no folder.
    sink.messages.clear();
    // Clearing the path name marks the project as never saved, so relative paths can no longer be
    // resolved. The second message belongs to "bad", because "empty" comes first and is reported
    // without a path.
    doc.SetPathName(QString());
    EXPECT_FALSE(Writer().WriteImageData(out));
    EXPECT_EQ(sink.messages.value(1),
              "Image bad cannot be opened. Its path \"bad.png\" is relative to the project's "
              "folder, and the project has never been saved. Choose its picture file.");
}

// The permissions that refuse a file: root passes them, so the case needs another user.
TEST_F(AppDataTest, UnopenedPicturesNameTheRefusedPermission)
{
    // The permission cases depend on the kernel refusing access, which does not happen for the
    // superuser.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root passes every permission";
    ASSERT_TRUE(QDir(temp.path()).mkdir("locked"));
    ASSERT_TRUE(WriteBytes(temp.filePath("locked/pic.ppm"), Ppm(2, 2, White)));
    ASSERT_TRUE(WriteBytes(temp.filePath("secret.ppm"), Ppm(2, 2, White)));
    // Write-only for the owner, so the file exists and is regular but cannot be read.
    ASSERT_TRUE(QFile::setPermissions(temp.filePath("secret.ppm"), QFileDevice::WriteOwner));
    // The folder can be listed but not entered.
    ASSERT_TRUE(QFile::setPermissions(temp.filePath("locked"), QFileDevice::ReadOwner));
    Add("image", "locked", {{"image_path", "locked/pic.ppm"}});
    Add("image", "secret", {{"image_path", "secret.ppm"}});
    QString out;
    EXPECT_FALSE(Writer().WriteImageData(out));
    // The folder opens again so that the temporary folder can be removed.
    QFile::setPermissions(temp.filePath("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString folder = temp.path();
    EXPECT_EQ(sink.messages,
              QStringList({"Image locked cannot be opened. Its file \"" + folder
                               + "/locked/pic.ppm\" cannot be reached: permission to enter a folder on its path is "
                                 "denied. Choose its picture file.",
                           "Image secret cannot be opened. Its file \"" + folder
                               + "/secret.ppm\" cannot be read. Choose its picture file."}));
}

// A relative path is read from the project's folder, which here holds the picture. Once the
// project has no path, the lookup fails, sets width and height to 0, and reports nothing to the
// sink.
TEST_F(AppDataTest, RelativePathsNeedASavedProject)
{
    ASSERT_TRUE(WriteBytes(temp.filePath("pic.ppm"), Ppm(2, 2, White)));
    int width = -1, height = -1;
    EXPECT_TRUE(Writer().GetImageFileSize("pic.ppm", width, height));
    EXPECT_EQ(width, 2);
    EXPECT_TRUE(Writer().GetImageFileSize(temp.filePath("pic.ppm"), width, height));
    doc.SetPathName(QString());
    EXPECT_FALSE(Writer().GetImageFileSize("pic.ppm", width, height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_TRUE(sink.messages.isEmpty());
}

// Entries with a negative X or Y are reported by name and left out of the table. Valid entries are
// still written, but the call returns false.
TEST_F(AppDataTest, CoordinateTablesNameEveryBadEntry)
{
    Add("image", "i1", {{"x", "3"}, {"y", "4"}});
    Add("image", "i2", {{"x", "-1"}});
    Add("image", "i3", {{"x", "5"}, {"y", "6"}});
    Add("image", "i4", {{"y", "-2"}});
    QString out;
    EXPECT_FALSE(Writer().WriteBitmapCoordTable(false, out));
    EXPECT_TRUE(out.contains("\t/* hmi_i1 */\r\n\t {3,4}")) << out.toStdString();
    EXPECT_TRUE(out.contains("{5,6}")) << out.toStdString();
    EXPECT_FALSE(out.contains("hmi_i2")) << out.toStdString();
    EXPECT_EQ(sink.messages,
              QStringList({"i2 Name,X,Y is invalid! Please check it. ", "i4 Name,X,Y is invalid! Please check it. "}));
}

// ==== fills ====

TEST_F(AppDataTest, FillTablesTakeEveryFillByKindAndDrawOnlyNormalOnes)
{
    // f1 sets every value, fv uses fill_mode 1, f2 is black with no size, and d1 is dynamic with a
    // colour that has a fourth part.
    Add("fill_rect", "f1", {{"drawColor", "255,0,0"}, {"x", "1"}, {"y", "2"}, {"width", "3"}, {"height", "4"}});
    Add("fill_rect", "fv", {{"fill_mode", "1"}, {"x", "5"}, {"y", "6"}});
    Add("fill_rect", "f2", {{"drawColor", "0,0,0"}});
    Add("fill_rect", "d1", {{"static_mode", "false"}, {"drawColor", "1,1,1,0"}});
    QString out;
    EXPECT_TRUE(Writer().WriteFillCoordTable(false, out));
    EXPECT_TRUE(Writer().WriteFillPropTable(false, out));
    EXPECT_TRUE(Writer().WriteFillPropTable(true, out));
    // A fill with no width and height gets {100,20}, and a fill without drawColor gets colour 255.
    // fv, with fill_mode 1, keeps its position but gets width and height {0,0}. d1 appears only in
    // the dynamic property table.
    EXPECT_EQ(out,
              "/*Static Fill coordinate  */\r\n"
              " static HMI_COORDINATE_STR const DISPLAY_SEGMENT_ROM "
              "hmi_fills_static_xy_table[HMI_STATIC_FILL_PAGES_NUMBER]=\r\n"
              "{\r\n"
              "\t/* hmi_f1 */\r\n\t {1,2}\r\n"
              "\t/* hmi_fv */\r\n\t,{5,6}\r\n"
              "\t/* hmi_f2 */\r\n\t,{0,0}\r\n"
              "};\r\n"
              "/*StaticFILL width,heigh,colour  */\r\n"
              " static HMI_FILL_PAGE_STR const DISPLAY_SEGMENT_ROM "
              "hmi_fills_static_prop_table[HMI_STATIC_FILL_PAGES_NUMBER]=\r\n"
              "{\r\n"
              "\t/* hmi_f1 */\r\n\t {3,4,255}\r\n"
              "\t/* hmi_fv */\r\n\t,{0,0,255}\r\n"
              "\t/* hmi_f2 */\r\n\t,{100,20,0}\r\n"
              "};\r\n"
              "/*Dynamic FILL width,heigh,colour  */\r\n"
              " static HMI_FILL_PAGE_STR DISPLAY_SEGMENT_RAM hmi_fills_dyn_prop_table[HMI_DYN_FILL_PAGES_NUMBER]=\r\n"
              "{\r\n"
              "\t/* hmi_d1 */\r\n\t {100,20,255}\r\n"
              "};\r\n");
}

// One bad position drops every row from the coordinate table, while the property table is written
// in full and still succeeds.
TEST_F(AppDataTest, NegativeFillPositionEmptiesOnlyTheCoordinateTable)
{
    Add("fill_rect", "f1", {{"x", "-1"}});
    QString coords, props;
    EXPECT_FALSE(Writer().WriteFillCoordTable(false, coords));
    EXPECT_TRUE(Writer().WriteFillPropTable(false, props));
    EXPECT_TRUE(coords.endsWith("=\r\n{\r\n};\r\n"));
    EXPECT_TRUE(props.contains("\t {100,20,255}\r\n"));
    EXPECT_EQ(sink.messages, QStringList{"f1 Name,X,Y is invalid! Please check it. "});
}

// ==== containers and pages ====

TEST_F(AppDataTest, DynamicContainerShowsTheChildAtItsIndex)
{
    // The fixture adds an image with no picture path; only the container's child order matters
    // here.
    Add("image", "logo");
    Add("image", "logo2");
    // Children are linked while the containers are static: a dynamic one refuses new links.
    for (const char* name : {"one", "five", "minus", "empty"}) {
        Add("container", name);
        ASSERT_TRUE(doc.LinkChild("container", name, "image", "logo"));
        ASSERT_TRUE(doc.LinkChild("container", name, "image", "logo2"));
    }
    Add("container", "lost");
    // "lost" keeps its element but loses its relation node, so the writer finds no children for
    // it.
    ASSERT_TRUE(doc.DeleteRelationNode("container", "lost"));
    const std::pair<const char*, const char*> indexes[] = {
        {"one", "1"}, {"five", "5"}, {"minus", "-1"}, {"empty", "0"}, {"lost", "0"}};
    for (const auto& [name, index] : indexes) {
        // static_mode is set to false only after linking, because a dynamic container refuses new
        // links.
        Set("container", name, "static_mode", "false");
        Set("container", name, "widget_index", index);
    }
    ASSERT_TRUE(doc.UnlinkChild("container", "empty", "logo"));
    ASSERT_TRUE(doc.UnlinkChild("container", "empty", "logo2"));
    QString out;
    EXPECT_TRUE(Writer().WriteDynContainerTable(out));
    // widget_index is a zero-based child position, so index 1 is logo2. An index out of range, a
    // negative index, a container with no children and a container with no relation node all give
    // HMI_NB_ELEMENTS.
    EXPECT_EQ(out,
              "/*Dynamic widget initial   */\r\n"
              " static HMI_DYN_CONTAINER_DATA_STR DISPLAY_SEGMENT_RAM "
              "hmi_dyn_container_table[HMI_DYN_CONTAINERS_NUMBER]=\r\n"
              "{\r\n"
              "\t/* hmi_one */\r\n\t HMI_LOGO2\r\n"
              "\t/* hmi_five */\r\n\t,HMI_NB_ELEMENTS\r\n"
              "\t/* hmi_minus */\r\n\t,HMI_NB_ELEMENTS\r\n"
              "\t/* hmi_empty */\r\n\t,HMI_NB_ELEMENTS\r\n"
              "\t/* hmi_lost */\r\n\t,HMI_NB_ELEMENTS\r\n"
              "};\r\n");
}

TEST_F(AppDataTest, StaticContainersListTheirChildren)
{
    Add("container", "c1");
    Add("text", "t1", {}, "container", "c1");
    Add("fill_rect", "f1", {}, "container", "c1");
    Add("container", "c3");
    Add("container", "dyn", {{"static_mode", "false"}});
    QString out;
    EXPECT_TRUE(Writer().WriteContainerChildLists(out));
    EXPECT_TRUE(Writer().WriteStaticContainerTable(out));
    // Only containers with children get a child list. A static container without children gets
    // {{0,NULL}}, and the dynamic container is left out of the static table. Rows here are
    // labelled with the bare name, with no hmi_ prefix.
    EXPECT_EQ(out,
              " static HMI_OBJECT_PROP_STR const DISPLAY_SEGMENT_ROM hmi_c1_container[ ]=\r\n"
              "{\r\n"
              "\t {HMI_T1}\r\n"
              "\t,{HMI_F1}\r\n"
              "};\r\n"
              "/*Widget table info   */\r\n"
              " static HMI_CONTAINER_STR const DISPLAY_SEGMENT_ROM "
              "hmi_static_container_table[HMI_ALL_STATIC_CONTAINERS_NUMBER]=\r\n"
              "{\r\n"
              "\t/* c1 */\r\n\t {{2,hmi_c1_container}}\r\n"
              "\t/* c3 */\r\n\t,{{0,NULL}}\r\n"
              "};\r\n");
}

TEST_F(AppDataTest, PageTableRowsAndChildLists)
{
    // Layer 2 is enabled so that the page on layer 1 is valid.
    SetProjectSetting("layer2_en", "true");
    Add("page", "main", {{"priority", "3"}, {"layer", "0"}});
    Add("container", "c1", {}, "page", "main");
    Add("container", "c2", {}, "page", "main");
    Add("page", "side", {{"layer", "1"}});
    QString out;
    EXPECT_TRUE(Writer().WritePageContainerLists(out));
    EXPECT_TRUE(Writer().WritePageTable(out));
    // A page row is {priority, layer, {child count, child list}}. Layer 0 maps to HMI_LAYER_LAYER1
    // and layer 1 to HMI_LAYER_LAYER2, and a page without a priority gets 0.
    EXPECT_EQ(out,
              " static HMI_OBJECT_PROP_STR const DISPLAY_SEGMENT_ROM hmi_main_container[ ]=\r\n"
              "{\r\n"
              "\t {HMI_C1}\r\n"
              "\t,{HMI_C2}\r\n"
              "};\r\n"
              " static HMI_PAGE_TABLE_STR const DISPLAY_SEGMENT_ROM hmi_page_table[HMI_PAGES_NUMBER]=\r\n"
              "{\r\n"
              "\t {3,HMI_LAYER_LAYER1,{2,hmi_main_container}}\r\n"
              "\t,{0,HMI_LAYER_LAYER2,{0,NULL}}\r\n"
              "};\r\n");
}

// ==== layers ====

namespace {
// The rows of the layer table as the preprocessor keeps them for the layers with pages.
QStringList KeptLayerRows(const QString& text, const QList<int>& layersWithPages)
{
    // Starts from the table declaration, so the earlier per-layer #if blocks of the page-id arrays
    // are not matched.
    const QStringList lines = GeneratedLines(text.mid(text.indexOf("hmi_layer_table")));
    QStringList rows;
    // Stopping one line early keeps lines[i + 1] in range. Each #if line is followed by the row it
    // guards.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        for (int layer : layersWithPages) {
            if (lines[i] == QStringLiteral("#if HMI_LAYER_%1_HIGHEST_PRIORITY").arg(layer))
                rows << lines[i + 1];
        }
    }
    return rows;
}
} // namespace

TEST_F(AppDataTest, LayerTableLeadsTheFirstKeptRowWithABlank)
{
    SetProjectSetting("layer2_en", "true");
    SetProjectSetting("layer3_en", "true");
    Add("page", "p2", {{"layer", "1"}});
    Add("page", "p3", {{"layer", "2"}});
    QString out;
    EXPECT_TRUE(Writer().WriteLayerTables(out));
    const QStringList lines = GeneratedLines(out);
    EXPECT_EQ(lines[0], "/*Layer info   */");
    EXPECT_EQ(lines[1], "#if HMI_LAYER_0_HIGHEST_PRIORITY>0");
    EXPECT_EQ(lines[2],
              " static HMI_PAGE_ID_STR DISPLAY_SEGMENT_RAM "
              "hmi_layer_0_active_page_id[HMI_LAYER_0_HIGHEST_PRIORITY];");
    EXPECT_EQ(lines[3], "#endif");
    EXPECT_EQ(lines[19], "");
    EXPECT_EQ(lines[20],
              " static HMI_LAYER_TABLE_STR const DISPLAY_SEGMENT_ROM hmi_layer_table[HMI_ALL_LAYERS_NUMBER]=");
    // No page sits on layer 0, so its row drops out. The row of layer 1, the first layer with a
    // page, leads with a space, and the row of layer 2 leads with a comma.
    EXPECT_EQ(KeptLayerRows(out, {1, 2}),
              QStringList({"\t {HMI_LAYER_1_MAX_W_LENGTH,HMI_LAYER_1_MAX_H_LENGTH,HMI_LAYER_1_HIGHEST_PRIORITY,"
                           "hmi_layer_1_active_page_id}",
                           "\t,{HMI_LAYER_2_MAX_W_LENGTH,HMI_LAYER_2_MAX_H_LENGTH,HMI_LAYER_2_HIGHEST_PRIORITY,"
                           "hmi_layer_2_active_page_id}"}));
    EXPECT_EQ(lines.last(), "};");
}

TEST_F(AppDataTest, LayerTableWithAPageOnTheFirstLayerKeepsItsLeads)
{
    Add("page", "p1", {{"layer", "0"}});
    QString out;
    EXPECT_TRUE(Writer().WriteLayerTables(out));
    const QStringList lines = GeneratedLines(out);
    for (int layer = 0; layer < 6; ++layer)
        EXPECT_TRUE(lines[23 + 3 * layer].startsWith(layer == 0 ? "\t {" : "\t,{")) << layer;
}

// ==== the body ====

TEST_F(AppDataTest, EmptyProjectWritesEverySectionInOrder)
{
    QString out;
    EXPECT_TRUE(Writer().WriteApplicationData(out));
    const QStringList lines = GeneratedLines(out);
    QStringList structure; // the #if lines, titles and declarations
    for (const QString& line : lines) {
        // Only preprocessor conditions, titles and declarations are kept, each cut at '[', so the
        // checked structure ignores array sizes and body text.
        if (line.startsWith("#if") || line.startsWith("/*") || line.startsWith(" static"))
            structure << line.section('[', 0, 0);
    }
    const QStringList expected = {
        "#if HMI_STATIC_FILL_PAGES_NUMBER>0",
        "/*Static Fill coordinate  */",
        " static HMI_COORDINATE_STR const DISPLAY_SEGMENT_ROM hmi_fills_static_xy_table",
        "/*StaticFILL width,heigh,colour  */",
        " static HMI_FILL_PAGE_STR const DISPLAY_SEGMENT_ROM hmi_fills_static_prop_table",
        "#if HMI_DYN_FILL_PAGES_NUMBER>0",
        "/*Dynamic Fill coordinate  */",
        " static HMI_COORDINATE_STR DISPLAY_SEGMENT_RAM hmi_fills_dyn_xy_table",
        "/*Dynamic FILL width,heigh,colour  */",
        " static HMI_FILL_PAGE_STR DISPLAY_SEGMENT_RAM hmi_fills_dyn_prop_table",
        "#if HMI_DYN_VERT_FILL_PAGES_NUMBER+HMI_DYN_HORZ_FILL_PAGES_NUMBER>0",
        "#if HMI_STATIC_XY_BITMAPS_NUMBER>0",
        "/*Static bmp static coordinate   */",
        " static HMI_COORDINATE_STR const DISPLAY_SEGMENT_ROM hmi_bmp_static_xy_table",
        "/*Static bmp static coordinate,width,height,pointer   */",
        " static HMI_BITMAP_STR const DISPLAY_SEGMENT_ROM hmi_bmp_static_xy_prop_table",
        "#if HMI_DYN_XY_STATIC_BITMAPS_NUMBER>0",
        "/*Static bmp dyamic coordinate   */",
        " static HMI_COORDINATE_STR DISPLAY_SEGMENT_RAM hmi_bmp_dyn_xy_table",
        "/*Static bmp dyamic coordinate,width,height,pointer   */",
        " static HMI_BITMAP_STR const DISPLAY_SEGMENT_ROM hmi_bmp_dyn_xy_prop_table",
        "#if HMI_DYN_EDIT_TEXTS_NUMBER>0",
        "/*Dynamic text string   */",
        " static HMI_CHAR_STR DISPLAY_SEGMENT_RAM hmi_edit_text_data",
        "/*Editable text info list   */",
        " static HMI_TEXT_PROP_STR const DISPLAY_SEGMENT_ROM hmi_edit_text_table",
        "#if HMI_DYN_EDIT_TEXTS_NUMBER-HMI_DYN_XY_EDIT_TEXTS_NUMBER>0",
        "/*Editable text static property   */",
        " static HMI_TEXT_XY_STR const DISPLAY_SEGMENT_ROM hmi_static_xy_edit_text_prop_table",
        "#if HMI_DYN_XY_EDIT_TEXTS_NUMBER>0",
        "/*Editable text dynamic property   */",
        " static HMI_TEXT_XY_STR DISPLAY_SEGMENT_RAM hmi_dyn_xy_edit_text_prop_table",
        "#if HMI_STATIC_TEXTS_NUMBER>0",
        "/*Uneditable text static property   */",
        " static HMI_TEXT_XY_STR DISPLAY_SEGMENT_RAM hmi_static_xy_static_text_prop_table",
        "/*uneditable text info list   */",
        " static HMI_TEXT_PROP_STR const DISPLAY_SEGMENT_ROM hmi_static_xy_static_text_table",
        "#if HMI_DYN_CONTAINERS_NUMBER>0",
        "/*Dynamic widget initial   */",
        " static HMI_DYN_CONTAINER_DATA_STR DISPLAY_SEGMENT_RAM hmi_dyn_container_table",
        "#if HMI_ALL_STATIC_CONTAINERS_NUMBER>0",
        "/*Widget table info   */",
        " static HMI_CONTAINER_STR const DISPLAY_SEGMENT_ROM hmi_static_container_table",
        "#if HMI_PAGES_NUMBER>0",
        "/*Static Container   */",
        "/*All page table info */",
        " static HMI_PAGE_TABLE_STR const DISPLAY_SEGMENT_ROM hmi_page_table",
    };
    // Only the first part of the structure is compared here; the layer section that follows is
    // checked separately.
    EXPECT_EQ(structure.mid(0, expected.size()), expected);
    // Only the fill section opens with an empty line; the vertical fills hold nothing.
    EXPECT_TRUE(out.startsWith("#if HMI_STATIC_FILL_PAGES_NUMBER>0\r\n\r\n/*Static Fill"));
    EXPECT_TRUE(out.contains("#if HMI_DYN_VERT_FILL_PAGES_NUMBER+HMI_DYN_HORZ_FILL_PAGES_NUMBER>0\r\n#endif\r\n"));
    EXPECT_TRUE(out.contains("hmi_bmp_static_xy_table[HMI_STATIC_XY_BITMAPS_NUMBER]=\r\n{\r\n};\r\n"));
    EXPECT_EQ(structure.mid(expected.size(), 1), QStringList{"/*Layer info   */"});
    // With no page the layer table has no row: it stands out of the build, as C has no empty array.
    EXPECT_TRUE(out.contains("#if HMI_ALL_LAYERS_NUMBER>0\r\n static HMI_LAYER_TABLE_STR"));
    // The writer closes the layer table's last row guard, the array and then the
    // HMI_ALL_LAYERS_NUMBER guard, in that order.
    EXPECT_TRUE(out.endsWith("#endif\r\n};\r\n#endif\r\n"));
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST_F(AppDataTest, MissingCollectionIsNamed)
{
    // Removing the images collection makes the whole write fail with a single message naming that
    // collection.
    ASSERT_TRUE(doc.DeleteRelationNode("images", "images"));
    QString out;
    EXPECT_FALSE(Writer().WriteApplicationData(out));
    EXPECT_EQ(sink.messages, QStringList{"The project has no \"images\" collection."});
}
