/*
 * Tests the text helpers the code generator builds C source from: joining, array declarations,
 * number formats, #define lines aligned at a column, header guards and the EXTERN block, commented
 * table entries, tab indents and initializer rows. Expected strings end their lines with CRLF. The
 * last two tests cover FormatDecimalConstant, which drops leading zeros and adds ".0" where C
 * would otherwise read the text as an integer with a different value. The final test compiles such
 * constants with gcc and compares the printed float bits with what ScanFloat and a cast to float
 * give; it is skipped where gcc is missing.
 */
#include "CodegenFixture.h"
#include "codegen/TextFormat.h"
#include "platform/TextUtil.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

TEST(TextFormat, JoinStrings)
{
    EXPECT_EQ(JoinStrings({"a", "b", "c"}, ", "), "a, b, c");
    // The third argument adds CRLF, and the last two wrap the joined text, so {a, b} gives <a b>
    // and then CRLF.
    EXPECT_EQ(JoinStrings({"a", "b"}, " ", true, "<", ">"), "<a b>\r\n");
    // An empty list still gets its prefix and suffix, but nothing between them.
    EXPECT_EQ(JoinStrings({}, ",", false, "(", ")"), "()");
    EXPECT_EQ(JoinStrings({}, ","), "");
}

TEST(TextFormat, FormatArrayDeclaration)
{
    // The fourth flag picks const DISPLAY_SEGMENT_ROM over DISPLAY_SEGMENT_RAM, the seventh adds
    // CRLF, and the eighth ends with = instead of ;. An empty storage word still leaves the
    // leading space.
    EXPECT_EQ(FormatArrayDeclaration("", true, "HMI_X", true, "hmi_tab", {"N"}, true, true),
              " static HMI_X const DISPLAY_SEGMENT_ROM hmi_tab[N]=\r\n");
    EXPECT_EQ(FormatArrayDeclaration("extern", false, "U8", true, "hmi_f", {"3", "4"}, true, false),
              "extern U8 const DISPLAY_SEGMENT_ROM hmi_f[3][4];\r\n");
    // Dimensions are copied as given, so empty and blank ones make [] and [ ].
    EXPECT_EQ(FormatArrayDeclaration("", false, "U8", false, "v", {"", " "}, false, false),
              " U8 DISPLAY_SEGMENT_RAM v[][ ];");
}

// Formats: 0 unprefixed octal of the 32-bit pattern (8 gives 10, -1 gives 37777777777), 1 decimal,
// 2 at least two digits, 3 four characters with the sign counted (-5 gives -005), 4 0x with at
// least two hex digits, 5 0x with four; 6 and -1 give an empty string.
TEST(TextFormat, FormatNumber)
{
    struct Case
    {
        int32_t value;
        int format;
        const char* text;
    };
    const Case cases[] = {
        {8, 0, "10"},        {-1, 0, "37777777777"}, {-5, 1, "-5"},      {7, 2, "07"},
        {123, 2, "123"},     {-5, 3, "-005"},        {42, 3, "0042"},    {10, 4, "0x0a"},
        {0x1ab, 4, "0x1ab"}, {-1, 4, "0xffffffff"},  {255, 5, "0x00ff"}, {1, 6, ""},
        {1, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.format), c.text) << c.value << " in format " << c.format;
}

// "#define " is 8 characters, so a 56-character name ends at 63 and one space puts "(" at 65; a
// longer name gets a single space, so 57 puts it at 66.
TEST(TextFormat, DefineValueStandsAtColumn65UpTo56Characters)
{
    for (int length : {8, 56, 57, 70}) {
        const QString name(length, QLatin1Char('N'));
        const QString line = FormatDefineLine(name, "1");
        // For length 8 this is 65, so 65 - 8 - 8 = 49 spaces are expected.
        const int column = length <= 56 ? 65 : 8 + length + 1;
        EXPECT_EQ(line, "#define " + name + QString(column - 8 - length, QLatin1Char(' ')) + "(1)\r\n") << length;
        EXPECT_EQ(line.indexOf('('), column) << length;
    }
    // Format 1 is decimal, so the number define equals the plain define line with "-3".
    EXPECT_EQ(FormatNumberDefine("HMI_A", -3, 1), FormatDefineLine("HMI_A", "-3"));
    // An empty value still gets its parentheses.
    EXPECT_TRUE(FormatDefineLine("HMI_PIX_FORMAT", "").endsWith(" ()\r\n"));
}

TEST(TextFormat, GuardAndExternBlock)
{
    // The guard is appended, so the x already in the string must stay in front.
    QString out = "x";
    EXPECT_TRUE(WriteHeaderGuard("HMI_G", out));
    EXPECT_EQ(out, "x#ifndef HMI_G\r\n#define HMI_G\t\r\n\r\n");
    out.clear();
    EXPECT_TRUE(WriteExternBlock(out));
    // EXTERN means extern everywhere except where HMI_ENGINE_C is defined, where it is empty.
    EXPECT_EQ(out, "#ifndef HMI_ENGINE_C\r\n#define EXTERN\textern\r\n#else\r\n#define EXTERN\t\r\n#endif\r\n");
}

TEST(TextFormat, CommentedTablePieces)
{
    EXPECT_EQ(FormatCommentLine("/*Title  "), "/*Title   */\r\n");
    // The first entry is indented with a space and later ones start with a comma; a comment
    // argument puts its own line before the entry.
    EXPECT_EQ(FormatTableEntry("{1,2}", true) + FormatTableEntry("{3,4}", false, "b"),
              "\t {1,2}\r\n\t/* b */\r\n\t,{3,4}\r\n");
    // The body is written only when the count expression is above 0.
    EXPECT_EQ(WrapCountSection("HMI_A-HMI_B", "x\r\n"), "#if HMI_A-HMI_B>0\r\nx\r\n#endif\r\n");
}

TEST(TextFormat, MakeIndent)
{
    EXPECT_EQ(MakeIndent(0), "");
    EXPECT_EQ(MakeIndent(2), "\t\t");
    // 257 gives one tab, as 1 would: the count wraps at 256.
    EXPECT_EQ(MakeIndent(257), "\t");
}

// Arguments are items, indent, isLast, newline and braces. With braces each item sits on its own
// line one tab deeper; without braces the items run together, each preceded by indent + 1 tabs.
TEST(TextFormat, InitializerRowEnds)
{
    struct Case
    {
        bool braces, isLast, newline;
        const char* text;
    };
    const Case cases[] = {
        {true, true, true, "\t{\r\n\t\tA,\r\n\t\tB\r\n\t}\r\n"},
        {true, true, false, "\t{\r\n\t\tA,\r\n\t\tB\r\n\t}"},
        {true, false, true, "\t{\r\n\t\tA,\r\n\t\tB\r\n\t},\r\n"},
        {true, false, false, "\t{\r\n\t\tA,\r\n\t\tB\r\n\t},"},
        {false, true, true, "\t\tA\t\tB\r\n"},
        {false, true, false, "\t\tA\t\tB"},
        {false, false, true, "\t\tA\t\tB,\r\n"},
        {false, false, false, "\t\tA\t\tB,"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteInitializerRow({"A", "B"}, 1, c.isLast, c.newline, c.braces), c.text)
            << c.braces << c.isLast << c.newline;
    // An empty row writes nothing, not even braces.
    EXPECT_EQ(WriteInitializerRow({}, 1, true, true, true), "");
}

TEST(TextFormat, InitializerRows)
{
    const QStringList abc{"A", "B", "C"};
    EXPECT_EQ(WriteInitializerRows({}, 1, 1, true, true), "");
    // A per-row count of 0, or one the 3 items don't fill (4), yields nothing.
    EXPECT_EQ(WriteInitializerRows(abc, 1, 0, true, true), "");
    EXPECT_EQ(WriteInitializerRows(abc, 1, 4, true, true), "");
    // Every row but the last ends with a comma; the fourth argument gives the final row its CRLF.
    EXPECT_EQ(WriteInitializerRows(abc, 1, 1, true, true),
              "\t{\r\n\t\tA\r\n\t},\r\n\t{\r\n\t\tB\r\n\t},\r\n\t{\r\n\t\tC\r\n\t}\r\n");
    // With false the closing brace gets no CRLF.
    EXPECT_EQ(WriteInitializerRows(abc, 0, 3, false, true), "{\r\n\tA,\r\n\tB,\r\n\tC\r\n}");
    EXPECT_EQ(WriteInitializerRows(abc, 0, 3, true, true), "{\r\n\tA,\r\n\tB,\r\n\tC\r\n}\r\n");
    // Two items per row and no braces: rows are separated by ",\r\n".
    EXPECT_EQ(WriteInitializerRows({"1", "2", "3", "4"}, 0, 2, true, false), "\t1\t2,\r\n\t3\t4\r\n");
}

// Counts above 255 are neither wrapped nor cut: all 300 items appear, in 300 one-item rows or in a
// single row.
TEST(TextFormat, InitializerRowsBeyond255)
{
    QStringList items;
    for (int i = 0; i < 300; ++i)
        items << QString::number(i);
    const QString rows = WriteInitializerRows(items, 0, 1, true, false);
    EXPECT_EQ(rows.count("\r\n"), 300);
    EXPECT_EQ(rows.count(','), 299);
    EXPECT_TRUE(rows.endsWith("\t299\r\n"));

    const QString single = WriteInitializerRows(items, 0, 300, true, true);
    EXPECT_TRUE(single.startsWith("{\r\n\t0,\r\n"));
    EXPECT_TRUE(single.endsWith("\t299\r\n}\r\n"));
    EXPECT_EQ(single.count(','), 299);
}

TEST(TextFormat, NumbersAreWrittenAsTheDecimalTheDesignerReads)
{
    // C reads a leading zero as octal, so "010" must be written as 10; empty text is written as 0.
    const std::pair<const char*, const char*> whole[] = {{"010", "10"}, {"09", "9"}, {"-007", "-7"},
                                                         {"0", "0"},    {"", "0"},   {"123", "123"}};
    for (const auto& [text, written] : whole)
        EXPECT_EQ(FormatWholeNumber(text), written) << text;
    // Text with a point or exponent is already a floating constant, which C reads in decimal, so
    // "010.5" and "01e1" stay as written.
    const std::pair<const char*, const char*> decimal[] = {
        {"010", "10"},
        {"-010", "-10"},
        {"+010", "+10"},
        {"000", "0"},
        {"0", "0"},
        {"", "0"},
        {"0.5", "0.5"},
        {"010.5", "010.5"},
        {"01e1", "01e1"},
        {"2.5", "2.5"},
        {"-1", "-1"},
        // C reads an integer -0 as +0, the run as -0.
        {"-0", "-0.0"},
        {"-000", "-0.0"},
        {"+0", "+0"},
        // Past 2^53 a point makes the double constant, which rounds to the float the run reads
        // (and no integer constant holds 2^63 or more).
        {"9007199254740992", "9007199254740992"},
        {"-9007199254740992", "-9007199254740992"},
        {"9007199254740993", "9007199254740993.0"},
        {"-09007199254740993", "-9007199254740993.0"},
        {"1152921573326323713", "1152921573326323713.0"},
        {"9223372036854775807", "9223372036854775807.0"},
        {"9223372036854775808", "9223372036854775808.0"},
        {"-9223372036854775808", "-9223372036854775808.0"},
        {"0099999999999999999999", "99999999999999999999.0"},
        {"99999999999999999999.", "99999999999999999999."}};
    for (const auto& [text, written] : decimal)
        EXPECT_EQ(FormatDecimalConstant(text), written) << text;
}

// The device reads a timer's constant as C does; the run reads its text into a double and then a
// float. Each value compiled and printed must be the run's float, bit for bit.
TEST(TextFormat, TimerConstantsCompileToTheFloatTheRunReads)
{
    // Skipped rather than failed where no gcc is on the PATH.
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (gcc.isEmpty())
        GTEST_SKIP() << "no C compiler";
    // Values near float and double precision limits, beyond 2^63, with a fraction or exponent, a
    // negative zero and a leading zero.
    const QStringList values = {"16777217",
                                "9007199254740993",
                                "1152921573326323713",
                                "-1152921573326323713",
                                "9223372036854775807",
                                "99999999999999999999",
                                "340282346638528859811704183484516925440",
                                "0.1",
                                "1e18",
                                "-0",
                                "-00",
                                "010"};
    // The program copies each float into a uint32_t with memcpy and prints it as 8 hex digits, one
    // line per value.
    QString program = QStringLiteral("#include <stdint.h>\n#include <stdio.h>\n#include <string.h>\n"
                                     "static void show(float value)\n{\n    uint32_t bits;\n"
                                     "    memcpy(&bits, &value, sizeof bits);\n"
                                     "    printf(\"%08lx\\n\", (unsigned long)bits);\n}\n"
                                     "int main(void)\n{\n");
    for (const QString& value : values)
        program += QStringLiteral("    show((float)%1);\n").arg(FormatDecimalConstant(value));
    program += QStringLiteral("    return 0;\n}\n");
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("values.c"), program.toUtf8()));
    QProcess compile;
    compile.setProcessChannelMode(QProcess::MergedChannels);
    // -pedantic with -Werror turns any warning about a constant, such as an integer too large for
    // its type, into a failed compile.
    compile.start(gcc,
                  {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-o", dir.filePath("values"),
                   dir.filePath("values.c")});
    ASSERT_TRUE(compile.waitForFinished(120000));
    ASSERT_EQ(compile.exitCode(), 0) << compile.readAll().toStdString();
    QProcess run;
    run.start(dir.filePath("values"), {});
    ASSERT_TRUE(run.waitForFinished(30000));
    // Splitting on \n with empty parts skipped leaves one line per value, which the size check
    // confirms.
    const QStringList printed = QString::fromLatin1(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(printed.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        double read = 0;
        // The expected bits come from ScanFloat's double cast to float, as the run computes them.
        ASSERT_TRUE(ScanFloat(values[i], read)) << values[i].toStdString();
        const uint32_t runs = std::bit_cast<uint32_t>(static_cast<float>(read));
        // Lowercase hex padded to 8 digits matches the program's %08lx output.
        EXPECT_EQ(printed[i], QString::number(runs, 16).rightJustified(8, u'0')) << values[i].toStdString();
    }
}
