/*
 * Decides whether a name is kept by C or by the engine's header, and separately whether it is a C
 * keyword. ReservedNameKind turns the name into Latin-1 bytes and tests them against the reserved
 * shapes and a binary search of the sorted standard list. Only after those does it ask the engine
 * set, so the standard verdict wins. The engine names live in one array: EngineNames hands it out
 * as it is, and IsEngineName's lazily built set is filled from it. Keywords sit outside
 * ReservedNameKind, and callers ask IsCKeyword for them.
 */
#include "model/ReservedNames.h"

#include <QByteArray>
#include <QSet>

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

// The keywords of C (C89 to C11).
const char* const kKeywords[] = {
    "auto",       "break",     "case",           "char",          "const",    "continue", "default",  "do",
    "double",     "else",      "enum",           "extern",        "float",    "for",      "goto",     "if",
    "inline",     "int",       "long",           "register",      "restrict", "return",   "short",    "signed",
    "sizeof",     "static",    "struct",         "switch",        "typedef",  "union",    "unsigned", "void",
    "volatile",   "while",     "_Alignas",       "_Alignof",      "_Atomic",  "_Bool",    "_Complex", "_Generic",
    "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local",
};

// Every name the device's engine header defines: the types, flags and macros the files use,
// its guard, and the types it keeps for itself. An element or function of one of these names
// would be declared twice in a build. NULL comes to the files through the header's includes.
const char* const kEngineNames[] = {
    "HMI_ENGINE_H",
    "DISPLAY_SEGMENT_ROM",
    "DISPLAY_SEGMENT_RAM",
    "NULL",
    "TRUE",
    "FALSE",
    "BOOL",
    "INT8",
    "UINT8",
    "INT16",
    "UINT16",
    "INT32",
    "UINT32",
    "float_32",
    "HMI_ELEMENT_ID",
    "HMI_CHAR_STR",
    "HMI_OBJECT_PROP_STR",
    "HMI_OBJECT_TABLE_STR",
    "HMI_COORDINATE_STR",
    "HMI_BITMAP_STR",
    "HMI_FILL_PAGE_STR",
    "HMI_TEXT_PROP_STR",
    "HMI_TEXT_XY_STR",
    "HMI_TEXT_PROP_ALIGN_LEFT",
    "HMI_TEXT_PROP_ALIGN_CENTRE",
    "HMI_TEXT_PROP_ALIGN_RIGHT",
    "HMI_TEXT_PROP_SCROLABLE",
    "HMI_TEXT_PROP_DRAW_NORMAL",
    "HMI_TEXT_PROP_DRAW_TRANSP",
    "HMI_TEXT_PROP_DRAW_REVERSE",
    "HMI_DYN_CONTAINER_DATA_STR",
    "HMI_CONTAINER_STR",
    "HMI_PAGE_TABLE_STR",
    "HMI_PAGE_ID_STR",
    "HMI_LAYER_TABLE_STR",
    "HMI_FONT_STR",
    "HMI_FONT_CHAR_PROP",
    "HMI_FONT_RANGE_STR",
    "HMI_STAND_EVENT_PROP_STR",
    "HMI_EVENT_ACTION_RES_STR",
    "HMI_DURATION_STATIC_PROP_STR",
    "HMI_REPEAT_ONETIME_PROP_STR",
    "HMI_DURATION_PROP_STR",
    "HMI_TIMER_ACTION_STR",
    "HMI_SET_PAIR_STR",
    "HMI_SET_POS_STR",
    "HMI_SET_DELTA_POS_STR",
    "HMI_SET_W_H_STR",
    "HMI_SET_DELTA_W_H_STR",
    "HMI_SET_DYN_CONTAINER_STR",
    "HMI_SET_PAGE_ON_OFF_STR",
    "HMI_SET_EDIT_TEXT_STR",
    "HMI_SET_TEXT_SCROLL_STEP_STR",
    "HMI_SET_COLOR_STR",
    "HMI_SET_SEND_EVENT_STR",
    "HMI_SET_CALL_FUNC_STR",
    "HMI_SET_ACTION_PROP_STR",
    "HMI_ACTION_STR",
    "HMI_EVENT_STR",
    "HMI_EVENT_ACTION_STR",
};

// Every external name and macro of the C99 headers (assert.h to wctype.h), and main; the names
// the rules below cover are left out. Sorted, as the lookup searches them.
// clang-format off
constexpr std::string_view kStandardNames[] = {
    "BUFSIZ", "CHAR_BIT", "CHAR_MAX", "CHAR_MIN", "CLOCKS_PER_SEC", "DBL_DIG", "DBL_EPSILON", "DBL_MANT_DIG",
    "DBL_MAX", "DBL_MAX_10_EXP", "DBL_MAX_EXP", "DBL_MIN", "DBL_MIN_10_EXP", "DBL_MIN_EXP", "DECIMAL_DIG", "EDOM",
    "EILSEQ", "EOF", "ERANGE", "EXIT_FAILURE", "EXIT_SUCCESS", "FE_ALL_EXCEPT", "FE_DFL_ENV", "FE_DIVBYZERO",
    "FE_DOWNWARD", "FE_INEXACT", "FE_INVALID", "FE_OVERFLOW", "FE_TONEAREST", "FE_TOWARDZERO", "FE_UNDERFLOW",
    "FE_UPWARD", "FILE", "FILENAME_MAX", "FLT_DIG", "FLT_EPSILON", "FLT_EVAL_METHOD", "FLT_MANT_DIG", "FLT_MAX",
    "FLT_MAX_10_EXP", "FLT_MAX_EXP", "FLT_MIN", "FLT_MIN_10_EXP", "FLT_MIN_EXP", "FLT_RADIX", "FLT_ROUNDS",
    "FOPEN_MAX", "FP_FAST_FMA", "FP_FAST_FMAF", "FP_FAST_FMAL", "FP_ILOGB0", "FP_ILOGBNAN", "FP_INFINITE", "FP_NAN",
    "FP_NORMAL", "FP_SUBNORMAL", "FP_ZERO", "HUGE_VAL", "HUGE_VALF", "HUGE_VALL", "I", "INFINITY", "LC_ALL",
    "LC_COLLATE", "LC_CTYPE", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LDBL_DIG", "LDBL_EPSILON", "LDBL_MANT_DIG",
    "LDBL_MAX", "LDBL_MAX_10_EXP", "LDBL_MAX_EXP", "LDBL_MIN", "LDBL_MIN_10_EXP", "LDBL_MIN_EXP", "LLONG_MAX",
    "LLONG_MIN", "LONG_MAX", "LONG_MIN", "L_tmpnam", "MATH_ERREXCEPT", "MATH_ERRNO", "MB_CUR_MAX", "MB_LEN_MAX", "NAN",
    "NDEBUG", "NULL", "PRIX16", "PRIX32", "PRIX64", "PRIX8", "PRIXFAST16", "PRIXFAST32", "PRIXFAST64", "PRIXFAST8",
    "PRIXLEAST16", "PRIXLEAST32", "PRIXLEAST64", "PRIXLEAST8", "PRIXMAX", "PRIXPTR", "PRId16", "PRId32", "PRId64",
    "PRId8", "PRIdFAST16", "PRIdFAST32", "PRIdFAST64", "PRIdFAST8", "PRIdLEAST16", "PRIdLEAST32", "PRIdLEAST64",
    "PRIdLEAST8", "PRIdMAX", "PRIdPTR", "PRIi16", "PRIi32", "PRIi64", "PRIi8", "PRIiFAST16", "PRIiFAST32",
    "PRIiFAST64", "PRIiFAST8", "PRIiLEAST16", "PRIiLEAST32", "PRIiLEAST64", "PRIiLEAST8", "PRIiMAX", "PRIiPTR",
    "PRIo16", "PRIo32", "PRIo64", "PRIo8", "PRIoFAST16", "PRIoFAST32", "PRIoFAST64", "PRIoFAST8", "PRIoLEAST16",
    "PRIoLEAST32", "PRIoLEAST64", "PRIoLEAST8", "PRIoMAX", "PRIoPTR", "PRIu16", "PRIu32", "PRIu64", "PRIu8",
    "PRIuFAST16", "PRIuFAST32", "PRIuFAST64", "PRIuFAST8", "PRIuLEAST16", "PRIuLEAST32", "PRIuLEAST64", "PRIuLEAST8",
    "PRIuMAX", "PRIuPTR", "PRIx16", "PRIx32", "PRIx64", "PRIx8", "PRIxFAST16", "PRIxFAST32", "PRIxFAST64", "PRIxFAST8",
    "PRIxLEAST16", "PRIxLEAST32", "PRIxLEAST64", "PRIxLEAST8", "PRIxMAX", "PRIxPTR", "PTRDIFF_MAX", "PTRDIFF_MIN",
    "RAND_MAX", "SCHAR_MAX", "SCHAR_MIN", "SCNd16", "SCNd32", "SCNd64", "SCNd8", "SCNdFAST16", "SCNdFAST32",
    "SCNdFAST64", "SCNdFAST8", "SCNdLEAST16", "SCNdLEAST32", "SCNdLEAST64", "SCNdLEAST8", "SCNdMAX", "SCNdPTR",
    "SCNi16", "SCNi32", "SCNi64", "SCNi8", "SCNiFAST16", "SCNiFAST32", "SCNiFAST64", "SCNiFAST8", "SCNiLEAST16",
    "SCNiLEAST32", "SCNiLEAST64", "SCNiLEAST8", "SCNiMAX", "SCNiPTR", "SCNo16", "SCNo32", "SCNo64", "SCNo8",
    "SCNoFAST16", "SCNoFAST32", "SCNoFAST64", "SCNoFAST8", "SCNoLEAST16", "SCNoLEAST32", "SCNoLEAST64", "SCNoLEAST8",
    "SCNoMAX", "SCNoPTR", "SCNu16", "SCNu32", "SCNu64", "SCNu8", "SCNuFAST16", "SCNuFAST32", "SCNuFAST64", "SCNuFAST8",
    "SCNuLEAST16", "SCNuLEAST32", "SCNuLEAST64", "SCNuLEAST8", "SCNuMAX", "SCNuPTR", "SCNx16", "SCNx32", "SCNx64",
    "SCNx8", "SCNxFAST16", "SCNxFAST32", "SCNxFAST64", "SCNxFAST8", "SCNxLEAST16", "SCNxLEAST32", "SCNxLEAST64",
    "SCNxLEAST8", "SCNxMAX", "SCNxPTR", "SEEK_CUR", "SEEK_END", "SEEK_SET", "SHRT_MAX", "SHRT_MIN", "SIGABRT",
    "SIGFPE", "SIGILL", "SIGINT", "SIGSEGV", "SIGTERM", "SIG_ATOMIC_MAX", "SIG_ATOMIC_MIN", "SIG_DFL", "SIG_ERR",
    "SIG_IGN", "SIZE_MAX", "TMP_MAX", "UCHAR_MAX", "ULLONG_MAX", "ULONG_MAX", "USHRT_MAX", "WCHAR_MAX", "WCHAR_MIN",
    "WEOF", "WINT_MAX", "WINT_MIN", "abort", "abs", "acos", "acosf", "acosh", "acoshf", "acoshl", "acosl", "and",
    "and_eq", "asctime", "asin", "asinf", "asinh", "asinhf", "asinhl", "asinl", "assert", "atan", "atan2", "atan2f",
    "atan2l", "atanf", "atanh", "atanhf", "atanhl", "atanl", "atexit", "atof", "atoi", "atol", "atoll", "bitand",
    "bitor", "bool", "bsearch", "btowc", "cabs", "cabsf", "cabsl", "cacos", "cacosf", "cacosh", "cacoshf", "cacoshl",
    "cacosl", "calloc", "carg", "cargf", "cargl", "casin", "casinf", "casinh", "casinhf", "casinhl", "casinl", "catan",
    "catanf", "catanh", "catanhf", "catanhl", "catanl", "cbrt", "cbrtf", "cbrtl", "ccos", "ccosf", "ccosh", "ccoshf",
    "ccoshl", "ccosl", "ceil", "ceilf", "ceill", "cexp", "cexpf", "cexpl", "cimag", "cimagf", "cimagl", "clearerr",
    "clock", "clock_t", "clog", "clogf", "clogl", "compl", "complex", "conj", "conjf", "conjl", "copysign",
    "copysignf", "copysignl", "cos", "cosf", "cosh", "coshf", "coshl", "cosl", "cpow", "cpowf", "cpowl", "cproj",
    "cprojf", "cprojl", "creal", "crealf", "creall", "csin", "csinf", "csinh", "csinhf", "csinhl", "csinl", "csqrt",
    "csqrtf", "csqrtl", "ctan", "ctanf", "ctanh", "ctanhf", "ctanhl", "ctanl", "ctime", "difftime", "div", "div_t",
    "double_t", "erf", "erfc", "erfcf", "erfcl", "erff", "erfl", "errno", "exit", "exp", "exp2", "exp2f", "exp2l",
    "expf", "expl", "expm1", "expm1f", "expm1l", "fabs", "fabsf", "fabsl", "false", "fclose", "fdim", "fdimf", "fdiml",
    "feclearexcept", "fegetenv", "fegetexceptflag", "fegetround", "feholdexcept", "fenv_t", "feof", "feraiseexcept",
    "ferror", "fesetenv", "fesetexceptflag", "fesetround", "fetestexcept", "feupdateenv", "fexcept_t", "fflush",
    "fgetc", "fgetpos", "fgets", "fgetwc", "fgetws", "float_t", "floor", "floorf", "floorl", "fma", "fmaf", "fmal",
    "fmax", "fmaxf", "fmaxl", "fmin", "fminf", "fminl", "fmod", "fmodf", "fmodl", "fopen", "fpclassify", "fpos_t",
    "fprintf", "fputc", "fputs", "fputwc", "fputws", "fread", "free", "freopen", "frexp", "frexpf", "frexpl", "fscanf",
    "fseek", "fsetpos", "ftell", "fwide", "fwprintf", "fwrite", "fwscanf", "getc", "getchar", "getenv", "gets",
    "getwc", "getwchar", "gmtime", "hypot", "hypotf", "hypotl", "ilogb", "ilogbf", "ilogbl", "imaginary", "imaxabs",
    "imaxdiv", "imaxdiv_t", "isalnum", "isalpha", "isblank", "iscntrl", "isdigit", "isfinite", "isgraph", "isgreater",
    "isgreaterequal", "isinf", "isless", "islessequal", "islessgreater", "islower", "isnan", "isnormal", "isprint",
    "ispunct", "isspace", "isunordered", "isupper", "iswalnum", "iswalpha", "iswblank", "iswcntrl", "iswctype",
    "iswdigit", "iswgraph", "iswlower", "iswprint", "iswpunct", "iswspace", "iswupper", "iswxdigit", "isxdigit",
    "jmp_buf", "labs", "ldexp", "ldexpf", "ldexpl", "ldiv", "ldiv_t", "lgamma", "lgammaf", "lgammal", "llabs", "lldiv",
    "lldiv_t", "llrint", "llrintf", "llrintl", "llround", "llroundf", "llroundl", "localeconv", "localtime", "log",
    "log10", "log10f", "log10l", "log1p", "log1pf", "log1pl", "log2", "log2f", "log2l", "logb", "logbf", "logbl",
    "logf", "logl", "longjmp", "lrint", "lrintf", "lrintl", "lround", "lroundf", "lroundl", "main", "malloc",
    "math_errhandling", "mblen", "mbrlen", "mbrtowc", "mbsinit", "mbsrtowcs", "mbstate_t", "mbstowcs", "mbtowc",
    "memchr", "memcmp", "memcpy", "memmove", "memset", "mktime", "modf", "modff", "modfl", "nan", "nanf", "nanl",
    "nearbyint", "nearbyintf", "nearbyintl", "nextafter", "nextafterf", "nextafterl", "nexttoward", "nexttowardf",
    "nexttowardl", "not", "not_eq", "offsetof", "or", "or_eq", "perror", "pow", "powf", "powl", "printf", "ptrdiff_t",
    "putc", "putchar", "puts", "putwc", "putwchar", "qsort", "raise", "rand", "realloc", "remainder", "remainderf",
    "remainderl", "remove", "remquo", "remquof", "remquol", "rename", "rewind", "rint", "rintf", "rintl", "round",
    "roundf", "roundl", "scalbln", "scalblnf", "scalblnl", "scalbn", "scalbnf", "scalbnl", "scanf", "setbuf", "setjmp",
    "setlocale", "setvbuf", "sig_atomic_t", "signal", "signbit", "sin", "sinf", "sinh", "sinhf", "sinhl", "sinl",
    "size_t", "snprintf", "sprintf", "sqrt", "sqrtf", "sqrtl", "srand", "sscanf", "stderr", "stdin", "stdout",
    "strcat", "strchr", "strcmp", "strcoll", "strcpy", "strcspn", "strerror", "strftime", "strlen", "strncat",
    "strncmp", "strncpy", "strpbrk", "strrchr", "strspn", "strstr", "strtod", "strtof", "strtoimax", "strtok",
    "strtol", "strtold", "strtoll", "strtoul", "strtoull", "strtoumax", "strxfrm", "swprintf", "swscanf", "system",
    "tan", "tanf", "tanh", "tanhf", "tanhl", "tanl", "tgamma", "tgammaf", "tgammal", "time", "time_t", "tmpfile",
    "tmpnam", "tolower", "toupper", "towctrans", "towlower", "towupper", "true", "trunc", "truncf", "truncl", "ungetc",
    "ungetwc", "va_arg", "va_copy", "va_end", "va_list", "va_start", "vfprintf", "vfscanf", "vfwprintf", "vfwscanf",
    "vprintf", "vscanf", "vsnprintf", "vsprintf", "vsscanf", "vswprintf", "vswscanf", "vwprintf", "vwscanf", "wchar_t",
    "wcrtomb", "wcscat", "wcschr", "wcscmp", "wcscoll", "wcscpy", "wcscspn", "wcsftime", "wcslen", "wcsncat",
    "wcsncmp", "wcsncpy", "wcspbrk", "wcsrchr", "wcsrtombs", "wcsspn", "wcsstr", "wcstod", "wcstof", "wcstoimax",
    "wcstok", "wcstol", "wcstold", "wcstoll", "wcstombs", "wcstoul", "wcstoull", "wcstoumax", "wcsxfrm", "wctob",
    "wctomb", "wctrans", "wctrans_t", "wctype", "wctype_t", "wint_t", "wmemchr", "wmemcmp", "wmemcpy", "wmemmove",
    "wmemset", "wprintf", "wscanf", "xor", "xor_eq",
};
// clang-format on

// Names C keeps by their shape: its own (two underscores, or an underscore and a capital) and
// the integer types and limit macros <stdint.h> may add.
struct CReservedShape
{
    // Leading characters a name of this shape has, matched case-sensitively, byte by byte.
    std::string_view prefix;
    // Trailing characters it has; empty means the shape limits only the start, as for names
    // beginning with two underscores.
    std::string_view suffix;
};
// Traced through HasReservedShape: "uint8_t" fits {"uint", "_t"}, "INT64_MAX" fits {"INT", "_MAX"}
// and "UINT16_C" fits {"UINT", "_C"}, while "interval" fails every suffix. The int-and-_t shape
// catches any name so framed, such as "interrupt_t".
constexpr CReservedShape kStandardShapes[] = {{"__", ""},       {"int", "_t"},    {"uint", "_t"},
                                              {"INT", "_MAX"},  {"INT", "_MIN"},  {"INT", "_C"},
                                              {"UINT", "_MAX"}, {"UINT", "_MIN"}, {"UINT", "_C"}};

// True when each name is strictly less than the next under string_view's character comparison.
// adjacent_find with greater_equal stops at the first pair that is equal or descending, and
// reaching the end means there is none, so duplicates are refused as well as disorder. Every
// capital sorts before every lowercase letter, which is why "WINT_MIN" precedes "abort" and
// "PRIX16" precedes "PRId16".
template <std::size_t N> constexpr bool IsStrictlySorted(const std::string_view (&names)[N])
{
    return std::ranges::adjacent_find(names, std::ranges::greater_equal{}) == std::ranges::end(names);
}
// Runs at compile time, so an entry added out of order breaks the build instead of leaving
// binary_search to miss names without notice.
static_assert(IsStrictlySorted(kStandardNames));

template <std::size_t N> bool Contains(const std::string_view (&names)[N], std::string_view name)
{
    // binary_search orders by the same operator< that the sort check uses, so a list that passes
    // the static_assert gives exact answers. A name differing only in case, as "printF", is not
    // found.
    return std::ranges::binary_search(names, name);
}

bool HasReservedShape(std::string_view name)
{
    // An underscore then a capital letter, as "_Bool" or "_X", is reserved; "_x" and a lone "_" go
    // on to the shapes. The size test keeps index 1 inside a one-character name.
    if (name.size() >= 2 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z')
        return true;
    return std::ranges::any_of(kStandardShapes, [&](const CReservedShape& shape) {
        // The length test keeps the prefix and the suffix from sharing characters, so a name
        // counts only when both fit side by side: "int_t" (5 characters) fits {"int", "_t"}, while
        // "int" (3) does not.
        return name.size() >= shape.prefix.size() + shape.suffix.size() && name.starts_with(shape.prefix)
            && name.ends_with(shape.suffix);
    });
}

} // namespace

// The order of tests is Standard, then Engine, then None. Keywords give None unless a rule also
// catches them: "_Bool" is Standard by its shape, but "int" is None.
EReservedName ReservedNameKind(const QString& name)
{
    // The lists and shapes are plain ASCII, so the lookups compare the name's Latin-1 bytes
    // directly.
    const QByteArray latin1 = name.toLatin1();
    // The view points into latin1's buffer, which stays alive until the function returns. Its
    // length comes from the byte array, not from a terminating zero.
    const std::string_view text(latin1.constData(), std::size_t(latin1.size()));
    // Tested first, so a name on both lists, as "NULL", is reported as Standard and never as
    // Engine.
    if (HasReservedShape(text) || Contains(kStandardNames, text))
        return EReservedName::Standard;
    // Passes the original QString, since the engine set holds QStrings.
    if (IsEngineName(name))
        return EReservedName::Engine;
    // Covers any name no rule catches, including the empty name: an empty view is shorter than
    // every shape, the list does not hold it, and the engine set lacks it.
    return EReservedName::None;
}

// The span covers the whole static array, which lives as long as the program, so callers may keep
// it; nothing is copied.
std::span<const char* const> EngineNames() { return kEngineNames; }

bool IsEngineName(const QString& name)
{
    // Built once, on the first call, from kEngineNames. C++ guarantees this initialisation runs
    // only once even if first calls race, and later calls only look a name up.
    static const QSet<QString> names = [] {
        QSet<QString> all;
        for (const char* engineName : kEngineNames)
            all.insert(QString::fromLatin1(engineName));
        return all;
    }();
    // Exact and case-sensitive: "INT8" is an engine name, "Int8" is not.
    return names.contains(name);
}

// A linear scan of kKeywords, exact and case-sensitive, so "Int" and "AUTO" are not keywords.
bool IsCKeyword(const QString& text)
{
    for (const char* keyword : kKeywords) {
        if (text == QLatin1String(keyword))
            return true;
    }
    // Reached when no keyword matches, which includes empty text.
    return false;
}
