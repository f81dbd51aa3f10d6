/*
 * Tests how identifiers are sorted into names that C keeps, names the engine keeps, and free
 * names, and that Generate acts on that sorting. A table of cases drives ReservedNameKind and
 * IsReservedCName, and the two must agree on every entry. A second test scans the engine's header
 * with a regular expression and requires each name it defines to be classed as the engine's. The
 * last test builds a one-page project for each case and runs OnGenerateCode. A kept name must give
 * the exact refusal messages and leave the output folder without hmi_ files; a free name must be
 * declared in hmi_action_data.dac and compile.
 */
#include "CodegenFixture.h"
#include "CompileCheck.h"
#include "ProjectBuilder.h"

#include "codegen/GeneratedNames.h"
#include "model/ReservedNames.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// One expected classification: an identifier and the kind ReservedNameKind must return for it.
struct CReservedCase
{
    // Plain Latin-1 text, converted with QString::fromLatin1 before the lookup; the empty string
    // is itself a case and must come out None.
    const char* name;
    // None means the name is free; any other kind means IsReservedCName must return true for it.
    EReservedName kind;
};

// Names a user may well give a hook, and who keeps them.
const CReservedCase kReservedCases[] = {
    // The C library's functions, types, objects and macros, a few of each header.
    {"log", EReservedName::Standard},
    {"printf", EReservedName::Standard},
    {"memcpy", EReservedName::Standard},
    {"abs", EReservedName::Standard},
    {"exit", EReservedName::Standard},
    {"main", EReservedName::Standard},
    {"size_t", EReservedName::Standard},
    {"offsetof", EReservedName::Standard},
    {"NULL", EReservedName::Standard},
    {"assert", EReservedName::Standard},
    {"NDEBUG", EReservedName::Standard},
    {"cabs", EReservedName::Standard},
    {"creall", EReservedName::Standard},
    {"I", EReservedName::Standard},
    {"isalpha", EReservedName::Standard},
    {"toupper", EReservedName::Standard},
    {"errno", EReservedName::Standard},
    {"EDOM", EReservedName::Standard},
    {"feclearexcept", EReservedName::Standard},
    {"FE_UPWARD", EReservedName::Standard},
    {"FLT_MAX", EReservedName::Standard},
    {"LDBL_EPSILON", EReservedName::Standard},
    {"imaxabs", EReservedName::Standard},
    {"PRId32", EReservedName::Standard},
    {"SCNxPTR", EReservedName::Standard},
    {"and", EReservedName::Standard},
    {"xor_eq", EReservedName::Standard},
    {"CHAR_BIT", EReservedName::Standard},
    {"ULLONG_MAX", EReservedName::Standard},
    {"setlocale", EReservedName::Standard},
    {"LC_ALL", EReservedName::Standard},
    {"sqrtf", EReservedName::Standard},
    {"nexttowardl", EReservedName::Standard},
    {"HUGE_VAL", EReservedName::Standard},
    {"signbit", EReservedName::Standard},
    {"setjmp", EReservedName::Standard},
    {"longjmp", EReservedName::Standard},
    {"signal", EReservedName::Standard},
    {"SIGINT", EReservedName::Standard},
    {"va_start", EReservedName::Standard},
    {"bool", EReservedName::Standard},
    {"true", EReservedName::Standard},
    {"ptrdiff_t", EReservedName::Standard},
    {"PTRDIFF_MAX", EReservedName::Standard},
    {"SIZE_MAX", EReservedName::Standard},
    {"fopen", EReservedName::Standard},
    {"stdin", EReservedName::Standard},
    {"EOF", EReservedName::Standard},
    {"malloc", EReservedName::Standard},
    {"strtok", EReservedName::Standard},
    {"clock", EReservedName::Standard},
    {"time_t", EReservedName::Standard},
    {"wcslen", EReservedName::Standard},
    {"mbstate_t", EReservedName::Standard},
    {"WEOF", EReservedName::Standard},
    {"towupper", EReservedName::Standard},
    {"wctrans_t", EReservedName::Standard},
    // <stdint.h>'s families, also the widths it may add.
    {"uint8_t", EReservedName::Standard},
    {"int_least16_t", EReservedName::Standard},
    {"uint_fast64_t", EReservedName::Standard},
    {"intmax_t", EReservedName::Standard},
    {"uintptr_t", EReservedName::Standard},
    {"int24_t", EReservedName::Standard},
    {"INT8_MIN", EReservedName::Standard},
    {"UINT16_MAX", EReservedName::Standard},
    {"INT_FAST32_MIN", EReservedName::Standard},
    {"UINTMAX_C", EReservedName::Standard},
    {"INT64_C", EReservedName::Standard},
    {"INT_MAX", EReservedName::Standard},
    // C's own: an underscore and a capital, or two underscores.
    {"__func__", EReservedName::Standard},
    {"_Pragma", EReservedName::Standard},
    {"__LINE__", EReservedName::Standard},
    {"_Exit", EReservedName::Standard},
    {"__x", EReservedName::Standard},
    {"_A", EReservedName::Standard},
    // Every name of the engine's header, also those the files use.
    {"INT8", EReservedName::Engine},
    {"INT16", EReservedName::Engine},
    {"UINT16", EReservedName::Engine},
    {"INT32", EReservedName::Engine},
    {"UINT32", EReservedName::Engine},
    {"BOOL", EReservedName::Engine},
    {"UINT8", EReservedName::Engine},
    {"TRUE", EReservedName::Engine},
    {"float_32", EReservedName::Engine},
    {"HMI_ELEMENT_ID", EReservedName::Engine},
    {"HMI_ENGINE_H", EReservedName::Engine},
    {"HMI_SET_PAIR_STR", EReservedName::Engine},
    {"HMI_FONT_STR", EReservedName::Engine},
    // Free: what only gcc's extensions or POSIX give a meaning; the files are C99.
    {"index", EReservedName::None},
    {"rindex", EReservedName::None},
    {"y0", EReservedName::None},
    {"j1", EReservedName::None},
    {"bcopy", EReservedName::None},
    {"bzero", EReservedName::None},
    {"ffs", EReservedName::None},
    {"gamma", EReservedName::None},
    {"fork", EReservedName::None},
    {"linux", EReservedName::None},
    {"unix", EReservedName::None},
    {"alloca", EReservedName::None},
    {"strdup", EReservedName::None},
    {"exp10", EReservedName::None},
    {"sincos", EReservedName::None},
    {"_exit", EReservedName::None},
    {"aligned_alloc", EReservedName::None},
    {"max_align_t", EReservedName::None},
    // Free: near a kept name, but none.
    {"my_hook", EReservedName::None},
    {"logger", EReservedName::None},
    {"log_", EReservedName::None},
    {"Log", EReservedName::None},
    {"LOG", EReservedName::None},
    {"print", EReservedName::None},
    {"on_press", EReservedName::None},
    {"memcpy2", EReservedName::None},
    {"_lower_ok", EReservedName::None},
    {"_", EReservedName::None},
    {"_1", EReservedName::None},
    {"a__b", EReservedName::None},
    {"integer", EReservedName::None},
    {"uint8", EReservedName::None},
    {"INT16_", EReservedName::None},
    {"INTERVAL", EReservedName::None},
    {"int8_t2", EReservedName::None},
    {"", EReservedName::None},
};

} // namespace

// Checks both lookups against the single table, so the kind and the yes-or-no answer can't drift
// apart.
TEST(ReservedNamesTest, NamesOfTheLibraryAndTheEngineAreKept)
{
    // Each failure is labelled with the name through the streamed c.name, so one bad entry doesn't
    // hide the others.
    for (const CReservedCase& c : kReservedCases) {
        EXPECT_EQ(ReservedNameKind(QString::fromLatin1(c.name)), c.kind) << c.name;
        // The expected boolean is derived from the kind rather than stored, which keeps the two
        // columns from disagreeing.
        EXPECT_EQ(IsReservedCName(QString::fromLatin1(c.name)), c.kind != EReservedName::None) << c.name;
    }
    // Only the exact name is kept: no folding of case or of a look-alike letter.
    EXPECT_EQ(ReservedNameKind(QString::fromUtf8("l\xc3\xb6g")), EReservedName::None);
}

// The one list of the engine's names holds every name its header defines: types, macros, guard.
TEST(ReservedNamesTest, EveryNameOfTheEngineHeaderIsTheEngines)
{
    // The header is read from the engine folder beside the fixtures; an empty read stops the test
    // here, so a missing header fails instead of matching nothing.
    const QString header = QString::fromLatin1(ReadBytes(ZL_FIXTURES_DIR "/../engine/hmi_engine.h"));
    ASSERT_FALSE(header.isEmpty());
    // Three alternatives, each with one capture: the macro name of a #define, the word just before
    // the semicolon of a typedef with no brace (typedef unsigned char UINT8; gives UINT8), and the
    // name after the closing brace of a struct typedef. MultilineOption lets ^ match at the start
    // of every line.
    const QRegularExpression defined(QStringLiteral(R"(^#define\s+(\w+)|^typedef\s[^{;]*?(\w+);|^\}\s*(\w+);)"),
                                     QRegularExpression::MultilineOption);
    // Counts the names found; the loop's step increments it once for each match.
    int names = 0;
    for (auto it = defined.globalMatch(header); it.hasNext(); ++names) {
        const QRegularExpressionMatch match = it.next();
        // Only one of the three groups takes part in a match, and the others capture empty
        // strings, so the concatenation is just that name.
        const QString name = match.captured(1) + match.captured(2) + match.captured(3);
        EXPECT_TRUE(IsEngineName(name)) << name.toStdString();
        EXPECT_EQ(ReservedNameKind(name), EReservedName::Engine) << name.toStdString();
    }
    // Guards against a regex that quietly matches too little, which would let the loop pass while
    // checking almost nothing.
    EXPECT_GT(names, 40);
}

// Generate refuses a Call Function that names a kept name, naming the set action, and writes
// nothing; a free name is declared and called.
TEST_F(CodegenTest, CallFunctionOfAKeptNameIsRefused)
{
    // A Call Function value and the words its refusal must end with.
    struct Case
    {
        const char* function;
        const char* refusal; // empty: generates
    };
    // Covers each refusal wording (C reserves, engine defines, keyword, generated files define)
    // and free names, including POSIX and gcc names that are free in C99.
    const Case cases[] = {
        {"log", "is a name C reserves!"},
        {"__func__", "is a name C reserves!"},
        {"uint8_t", "is a name C reserves!"},
        {"INT16", "is a name the engine defines!"},
        // The engine's names are the engine's, also those the files use.
        {"UINT8", "is a name the engine defines!"},
        {"HMI_SET_PAIR_STR", "is a name the engine defines!"},
        // A keyword and a name of the files' own keep their own words.
        {"_Bool", "is a C keyword!"},
        {"hmi_page_table", "is a name the generated files define!"},
        {"HMI_MAIN", "is a name the generated files define!"},
        {"logger", ""},
        {"_lower_ok", ""},
        {"alloca", ""},
        {"index", ""},
    };
    // Each case gets its own temporary folder and new project, so the empty-folder check sees only
    // that case's output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        // The folder and anything written into it are removed at the end of each iteration.
        QTemporaryDir out;
        CProjectBuilder b(doc);
        ASSERT_TRUE(b.NewProject());
        // The checks below look for the generated files in out, the folder of this project path.
        doc.SetPathName(QDir(out.path()).filePath("project.xml"));
        b.Add("page", "main");
        b.Add("set_action", "fn", {{"elem_type", "Call Function"}, {"call_function", c.function}});
        // A builder failure would make the generation result meaningless, so it stops the case.
        ASSERT_EQ(b.Failures(), QStringList());
        // Messages from building the project are dropped, so only Generate's messages are compared
        // below.
        sink.messages.clear();
        const bool generated = generator.OnGenerateCode(doc);
        // An empty refusal marks a name that must be accepted.
        if (*c.refusal == '\0') {
            ASSERT_TRUE(generated) << sink.messages.join('\n').toStdString();
            const QByteArray data = ReadBytes(QDir(out.path()).filePath("hmi_action_data.dac"));
            // The free name must be declared with CRLF line ends exactly as shown, for example
            // extern void logger();.
            EXPECT_TRUE(data.contains("extern void " + QByteArray(c.function) + "();\r\n"));
            // An empty result means the generated files compile with that declaration.
            EXPECT_EQ(CompileErrors(out.path()), QString());
            continue;
        }
        EXPECT_FALSE(generated);
        // The refusal names the element type, element, property and quoted value, then adds the
        // refusal words; Generate then adds a single failure line.
        EXPECT_EQ(sink.messages,
                  (QStringList{QStringLiteral("set_action fn call_function \"%1\" %2")
                                   .arg(QString::fromLatin1(c.function), QString::fromLatin1(c.refusal)),
                               QStringLiteral("Generate failure!")}));
        // A refused name must leave no generated file behind.
        EXPECT_TRUE(QDir(out.path()).entryList({"hmi_*"}).isEmpty());
    }
}
