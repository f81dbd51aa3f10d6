// The generated files read as an engine reads them: each identifier group against its count,
// each sum against its parts, each table's rows against its dimension and the elements whose
// identifiers stand at their places. The golden cases run the same check on their output.

#include "CodegenFixture.h"
#include "CompileCheck.h"
#include "GeneratedFilesCheck.h"
#include "ProjectBuilder.h"

namespace {

class GeneratedFilesCheckTest : public CodegenTest
{
protected:
    // Fills of every mode, static and dynamic, a mode other than Normal before a Normal one.
    void GenerateFillModes()
    {
        NewProjectInTemp();
        CProjectBuilder b(doc);
        b.Add("page", "p1");
        const struct
        {
            const char* name;
            const char* mode;
            const char* isStatic;
        } fills[] = {
            {"fv", "Vertical", "true"},    {"fn", "Normal", "true"},  {"fh", "Horizontal", "true"},
            {"dh", "Horizontal", "false"}, {"dn", "Normal", "false"},
        };
        for (const auto& fill : fills) {
            b.Add("fill_rect", fill.name, {{"fill_mode", fill.mode}, {"static_mode", fill.isStatic}});
            b.Link("page", "p1", "fill_rect", fill.name);
        }
        b.Add("container", "c1");
        b.Link("page", "p1", "container", "c1");
        ASSERT_EQ(b.Failures(), QStringList());
        ASSERT_TRUE(generator.OnGenerateCode(doc)) << sink.messages.join('\n').toStdString();
    }

    QString Read(const char* file) { return QString::fromLatin1(ReadBytes(temp.filePath(file))); }
    void Write(const char* file, const QString& text) { ASSERT_TRUE(WriteBytes(temp.filePath(file), text.toLatin1())); }
};

TEST_F(GeneratedFilesCheckTest, FillsOfEveryModeKeepTheFilesInAgreement)
{
    GenerateFillModes();
    EXPECT_EQ(GeneratedFileFaults(temp.path()), QStringList());
    EXPECT_EQ(CompileErrors(temp.path()).toStdString(), "");
    const QString header = Read("hmi_element_id.h");
    EXPECT_TRUE(header.contains("#define HMI_STATIC_FILL_PAGES_NUMBER                             (3)"));
    EXPECT_TRUE(header.contains("#define HMI_DYN_FILL_PAGES_NUMBER                                (2)"));
    // The fills that are not Normal keep their rows, drawn as nothing.
    const QString data = Read("hmi_application_data.dac");
    EXPECT_TRUE(data.contains("\t/* hmi_fv */\r\n\t {0,0,255}\r\n\t/* hmi_fn */\r\n\t,{100,20,255}\r\n"
                              "\t/* hmi_fh */\r\n\t,{0,0,255}\r\n"))
        << data.toStdString();
    EXPECT_TRUE(data.contains("\t/* hmi_dh */\r\n\t {0,0,255}\r\n\t/* hmi_dn */\r\n\t,{100,20,255}\r\n"))
        << data.toStdString();
}

// Each edit breaks one agreement the way a faulty writer would; the check must name it.
TEST_F(GeneratedFilesCheckTest, EachDisagreementIsNamed)
{
    GenerateFillModes();
    const QString header = Read("hmi_element_id.h");
    const QString data = Read("hmi_application_data.dac");
    struct Case
    {
        const char* file;
        QString from;
        QString to;
        QString fault;
    };
    const Case cases[] = {
        // A count that leaves out a fill, as counting only the Normal fills did.
        {"hmi_element_id.h", "HMI_STATIC_FILL_PAGES_NUMBER                             (3)",
         "HMI_STATIC_FILL_PAGES_NUMBER                             (1)",
         "group 13 \"Static fill ID\" holds 3 identifiers, but HMI_STATIC_FILL_PAGES_NUMBER is 1"},
        {"hmi_element_id.h", "HMI_ALL_STATIC_OBJECTS_NUMBER                            (4)",
         "HMI_ALL_STATIC_OBJECTS_NUMBER                            (3)",
         "HMI_ALL_STATIC_OBJECTS_NUMBER is 3, but its parts"},
        {"hmi_element_id.h", "\tHMI_FN,/* 14 */", "\tHMI_FN,/* 15 */",
         "HMI_FN is commented as 15 but is enumerator 14"},
        // A table without the rows of the fills that are not Normal.
        {"hmi_application_data.dac", "\t/* hmi_fv */\r\n\t {0,0,255}\r\n\t/* hmi_fn */\r\n\t,", "\t/* hmi_fn */\r\n\t ",
         "hmi_fills_static_prop_table has 2 rows, but HMI_STATIC_FILL_PAGES_NUMBER is 3"},
        {"hmi_application_data.dac", "\t/* hmi_fv */\r\n\t {0,0,255}\r\n\t/* hmi_fn */\r\n\t,", "\t/* hmi_fn */\r\n\t ",
         "hmi_fills_static_prop_table row 0 stands for HMI_FN, but the identifier at its place is HMI_FV"},
        {"hmi_application_data.dac", "{6,hmi_p1_container}}", "{2,hmi_p1_container}}",
         "hmi_page_table counts 2 children in hmi_p1_container, which holds 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.toStdString());
        const bool isHeader = QLatin1String(c.file) == QLatin1String("hmi_element_id.h");
        const QString original = isHeader ? header : data;
        ASSERT_TRUE(original.contains(c.from));
        Write(c.file, QString(original).replace(c.from, c.to));
        const QStringList faults = GeneratedFileFaults(temp.path());
        EXPECT_TRUE(faults.filter(c.fault).size() == 1) << faults.join('\n').toStdString();
        Write(c.file, original);
    }
    EXPECT_EQ(GeneratedFileFaults(temp.path()), QStringList());
}

} // namespace
