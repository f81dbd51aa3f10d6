/*
 * Provides the lookup tables and text conversions the XML engine leans on: encoding names to
 * Windows code pages, named and numeric character references, escaping of markup characters, and
 * reading and writing of single UTF-8 and UTF-16 code points. The two tables, kEncodings and
 * kEntities, are arrays of CNamedValue kept sorted by name, which lets FindExact binary-search
 * either one; static_asserts check their order and size at compile time. Decoding runs
 * DecodeEntities → ReadReferenceAt → ReferenceAt, which hands the name to CharacterReferenceValue
 * or FindEntity, and the decoded value is written back through PutUtf16CodePoint.
 */
#include "xml/IndexedXml.h"
#include "xml/XmlChars.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

namespace {

// One table row: a name and the number it maps to; both tables below use this type so FindExact
// and NameLess serve them alike.
struct CNamedValue
{
    // Points at string literal storage, so rows can be built and sorted in constant expressions
    // without owning memory.
    std::string_view name;
    // A code page in kEncodings, a code point in kEntities; the lookups use 0 to mean that no row
    // was found.
    int32_t value;
};

// Compares names byte by byte, so ASCII capitals sort before lower-case letters (for example
// "Eacute" comes before "eacute"); every binary search here needs this same ordering.
constexpr bool NameLess(const CNamedValue& a, const CNamedValue& b) { return a.name < b.name; }

// Takes the table by value and returns a sorted copy, so a table can be written in readable groups
// and still come out sorted at compile time.
template <size_t N> constexpr std::array<CNamedValue, N> SortedByName(std::array<CNamedValue, N> table)
{
    std::sort(table.begin(), table.end(), NameLess);
    return table;
}

// Encoding names as files declare them (lower case) and their Windows code pages. Some
// entries are kept as they have always been stored, odd spellings and all ("shifft_jis",
// "cp1256 " with a blank, the EBCDIC names on 775), because files in use declare them.
constexpr CNamedValue kEncodings[] = {
    {"_iso-2022-jp", 50221},
    {"_iso-2022-jp$sio", 50222},
    {"ansi_x3.4-1968", 20127},
    {"ansi_x3.4-1986", 20127},
    {"arabic", 28596},
    {"ascii", 20127},
    {"asmo-708", 708},
    {"big5", 950},
    {"big5-hkscs", 950},
    {"ccsid00858", 858},
    {"chinese", 936},
    {"cn-big5", 950},
    {"cn-gb", 936},
    {"codepage437", 437},
    {"cp-gr", 869},
    {"cp-is", 861},
    {"cp00858", 858},
    {"cp1125", 1125},
    {"cp1133", 1133},
    {"cp1200", 1200},
    {"cp12000", 12000},
    {"cp12001", 12001},
    {"cp1201", 1201},
    {"cp1250", 1250},
    {"cp1251", 1251},
    {"cp1252", 1252},
    {"cp1253", 1253},
    {"cp1254", 1254},
    {"cp1255", 1255},
    {"cp1256", 1256},
    {"cp1256 ", 1256},
    {"cp1257", 1257},
    {"cp1258", 1258},
    {"cp1361", 1361},
    {"cp154", 154},
    {"cp367", 20127},
    {"cp437", 437},
    {"cp500", 775},
    {"cp50221", 50221},
    {"cp51932", 51932},
    {"cp65001", 65001},
    {"cp737", 737},
    {"cp775", 775},
    {"cp819", 28591},
    {"cp850", 850},
    {"cp852", 852},
    {"cp853", 853},
    {"cp855", 855},
    {"cp857", 857},
    {"cp858", 858},
    {"cp860", 860},
    {"cp861", 861},
    {"cp862", 862},
    {"cp863", 863},
    {"cp864", 864},
    {"cp865", 865},
    {"cp866", 866},
    {"cp869", 869},
    {"cp874", 874},
    {"cp932", 932},
    {"cp936", 936},
    {"cp949", 949},
    {"cp950", 950},
    {"csascii", 20127},
    {"csbig5", 950},
    {"cseuckr", 51949},
    {"cseucpkdfmtjapanese", 20932},
    {"csgb2312", 936},
    {"csgb231280", 936},
    {"csibm500", 775},
    {"csibm855", 855},
    {"csibm857", 857},
    {"csibm860", 860},
    {"csibm861", 861},
    {"csibm863", 863},
    {"csibm864", 864},
    {"csibm865", 865},
    {"csibm866", 866},
    {"csibm869", 869},
    {"csiso2022jp", 50221},
    {"csiso2022kr", 50225},
    {"csiso58gb231280", 936},
    {"csisolatin1", 28591},
    {"csisolatin2", 28592},
    {"csisolatin3", 28593},
    {"csisolatin4", 28594},
    {"csisolatin5", 28595},
    {"csisolatinarabic", 28596},
    {"csisolatincyrillic", 28595},
    {"csisolatingreek", 28597},
    {"csisolatinhebrew", 28598},
    {"cskoi8r", 20866},
    {"csksc56011987", 949},
    {"csmacintosh", 10000},
    {"cspc775baltic", 775},
    {"cspc8", 437},
    {"cspc850multilingual", 850},
    {"cspc862latinhebrew", 862},
    {"cspc8codepage437", 437},
    {"cspcp852", 852},
    {"csptcp154", 154},
    {"csshiftjis", 932},
    {"csunicode11utf7", 65000},
    {"cswindows31j", 932},
    {"cyrillic", 28595},
    {"cyrillic-asian", 154},
    {"dos-720", 720},
    {"dos-862", 862},
    {"dos-874", 874},
    {"ebcdic-cp-be", 775},
    {"ebcdic-cp-ch", 775},
    {"ecma-114", 28596},
    {"ecma-118", 28597},
    {"elot_928", 28597},
    {"euc-cn", 51936},
    {"euc-jp", 20932},
    {"euc-kr", 51949},
    {"extended_unix_code_packed_format_for_japanese", 20932},
    {"gb18030", 54936},
    {"gb2312", 936},
    {"gb2312-80", 936},
    {"gb231280", 936},
    {"gb_2312-80", 936},
    {"gbk", 936},
    {"greek", 28597},
    {"greek8", 28597},
    {"hebrew", 28598},
    {"hz-gb-2312", 52936},
    {"ibm-cp1133", 1133},
    {"ibm00858", 858},
    {"ibm367", 20127},
    {"ibm437", 437},
    {"ibm737", 737},
    {"ibm775", 775},
    {"ibm819", 28591},
    {"ibm850", 850},
    {"ibm852", 852},
    {"ibm855", 855},
    {"ibm857", 857},
    {"ibm860", 860},
    {"ibm861", 861},
    {"ibm862", 862},
    {"ibm863", 863},
    {"ibm864", 864},
    {"ibm865", 865},
    {"ibm866", 866},
    {"ibm869", 869},
    {"iso-2022-jp", 50220},
    {"iso-2022-jp-ms", 50221},
    {"iso-2022-kr", 50225},
    {"iso-4873:1986", 54936},
    {"iso-8859-1", 28591},
    {"iso-8859-11", 874},
    {"iso-8859-13", 28603},
    {"iso-8859-15", 28605},
    {"iso-8859-2", 28592},
    {"iso-8859-3", 28593},
    {"iso-8859-4", 28594},
    {"iso-8859-5", 28595},
    {"iso-8859-6", 28596},
    {"iso-8859-7", 28597},
    {"iso-8859-8", 28598},
    {"iso-8859-8-i", 38598},
    {"iso-8859-9", 28599},
    {"iso-ir-100", 28591},
    {"iso-ir-101", 28592},
    {"iso-ir-109", 28593},
    {"iso-ir-110", 28594},
    {"iso-ir-126", 28597},
    {"iso-ir-127", 28596},
    {"iso-ir-138", 28598},
    {"iso-ir-144", 28595},
    {"iso-ir-148", 28599},
    {"iso-ir-149", 949},
    {"iso-ir-58", 936},
    {"iso-ir-6", 20127},
    {"iso-ir-6us", 20127},
    {"iso2022-jp-ms", 50221},
    {"iso2022-kr", 50225},
    {"iso646-us", 20127},
    {"iso8859-1", 28591},
    {"iso8859-13", 28603},
    {"iso8859-15", 28605},
    {"iso8859-2", 28592},
    {"iso8859-3", 28593},
    {"iso8859-4", 28594},
    {"iso8859-5", 28595},
    {"iso8859-6", 28596},
    {"iso8859-7", 28597},
    {"iso8859-8", 28598},
    {"iso8859-8-i", 38598},
    {"iso8859-9", 28599},
    {"iso_646.irv:1991", 20127},
    {"iso_8859-1", 28591},
    {"iso_8859-15", 28605},
    {"iso_8859-1:1987", 28591},
    {"iso_8859-2", 28592},
    {"iso_8859-2:1987", 28592},
    {"iso_8859-3", 28593},
    {"iso_8859-3:1988", 28593},
    {"iso_8859-4", 28594},
    {"iso_8859-4:1988", 28594},
    {"iso_8859-5", 28595},
    {"iso_8859-5:1988", 28595},
    {"iso_8859-6", 28596},
    {"iso_8859-6:1987", 28596},
    {"iso_8859-7", 28597},
    {"iso_8859-7:1987", 28597},
    {"iso_8859-8", 28598},
    {"iso_8859-8:1988", 28598},
    {"iso_8859-9", 28599},
    {"iso_8859-9:1989", 28599},
    {"johab", 1361},
    {"koi", 20866},
    {"koi8", 20866},
    {"koi8-r", 20866},
    {"koi8-ru", 21866},
    {"koi8-u", 21866},
    {"koi8r", 20866},
    {"korean", 949},
    {"ks-c-5601", 949},
    {"ks-c5601", 949},
    {"ks_c_5601", 949},
    {"ks_c_5601-1987", 949},
    {"ks_c_5601-1989", 949},
    {"ks_c_5601_1987", 949},
    {"ksc5601", 949},
    {"ksc_5601", 949},
    {"l1", 28591},
    {"l2", 28592},
    {"l3", 28593},
    {"l4", 28594},
    {"l5", 28599},
    {"l9", 28605},
    {"latin-9", 28605},
    {"latin1", 28591},
    {"latin2", 28592},
    {"latin3", 28593},
    {"latin4", 28594},
    {"latin5", 28599},
    {"latin9", 28605},
    {"logical", 38598},
    {"mac", 10000},
    {"macintosh", 10000},
    {"ms-ansi", 1252},
    {"ms-arab", 1256},
    {"ms-cyrl", 1251},
    {"ms-ee", 1250},
    {"ms-greek", 1253},
    {"ms-hebr", 1255},
    {"ms-turk", 1254},
    {"ms50221", 50221},
    {"ms51932", 51932},
    {"ms932", 932},
    {"ms936", 936},
    {"ms_kanji", 932},
    {"pc-multilingual-850+euro", 858},
    {"pt154", 154},
    {"ptcp154", 154},
    {"shifft_jis", 932},
    {"shifft_jis-ms", 932},
    {"shift-jis", 932},
    {"shift_jis", 932},
    {"sjis", 932},
    {"sjis-ms", 932},
    {"sjis-open", 932},
    {"sjis-win", 932},
    {"tis-620", 874},
    {"ucs-2", 1200},
    {"ucs-2be", 1201},
    {"ucs-2le", 1200},
    {"uhc", 949},
    {"unicode", 1200},
    {"unicode-1-1-utf-7", 65000},
    {"unicode-1-1-utf-8", 65001},
    {"unicode-2-0-utf-8", 65001},
    {"unicodefffe", 1201},
    {"us", 20127},
    {"us-ascii", 20127},
    {"utf-16", 1200},
    {"utf-16be", 1201},
    {"utf-16le", 1200},
    {"utf-32", 12000},
    {"utf-32be", 12001},
    {"utf-32le", 12000},
    {"utf-7", 65000},
    {"utf-8", 65001},
    {"utf16", 1200},
    {"utf16be", 1201},
    {"utf16le", 1200},
    {"utf32", 12000},
    {"utf32be", 12001},
    {"utf32le", 12000},
    {"utf8", 65001},
    {"visual", 28598},
    {"winbaltrim", 1257},
    {"windows-1250", 1250},
    {"windows-1251", 1251},
    {"windows-1252", 1252},
    {"windows-1253", 1253},
    {"windows-1254", 1254},
    {"windows-1255", 1255},
    {"windows-1256", 1256},
    {"windows-1257", 1257},
    {"windows-1258", 1258},
    {"windows-31j", 932},
    {"windows-50221", 50221},
    {"windows-51932", 51932},
    {"windows-874", 874},
    {"windows-932", 932},
    {"windows-936", 936},
    {"x-ansi", 1252},
    {"x-chinese-cns", 20000},
    {"x-chinese-eten", 20002},
    {"x-chinese_cns", 20000},
    {"x-cp1250", 1250},
    {"x-cp1251", 1251},
    {"x-cp20001", 20001},
    {"x-cp20003", 20003},
    {"x-cp20004", 20004},
    {"x-cp20005", 20005},
    {"x-cp20261", 20261},
    {"x-cp20269", 20269},
    {"x-cp20936", 20936},
    {"x-cp20949", 20949},
    {"x-cp50227", 50227},
    {"x-euc", 51932},
    {"x-euc-cn", 51936},
    {"x-euc-jp", 51932},
    {"x-europa", 29001},
    {"x-ia5", 20105},
    {"x-ia5-german", 20106},
    {"x-ia5-norwegian", 20108},
    {"x-ia5-swedish", 20107},
    {"x-iscii-as", 57006},
    {"x-iscii-be", 57003},
    {"x-iscii-de", 57002},
    {"x-iscii-gu", 57010},
    {"x-iscii-ka", 57008},
    {"x-iscii-ma", 57009},
    {"x-iscii-or", 57007},
    {"x-iscii-pa", 57011},
    {"x-iscii-ta", 57004},
    {"x-iscii-te", 57005},
    {"x-mac-arabic", 10004},
    {"x-mac-ce", 10029},
    {"x-mac-chinesesimp", 10008},
    {"x-mac-chinesetrad", 10002},
    {"x-mac-croatian", 10082},
    {"x-mac-cyrillic", 10007},
    {"x-mac-greek", 10006},
    {"x-mac-hebrew", 10005},
    {"x-mac-icelandic", 10079},
    {"x-mac-japanese", 10001},
    {"x-mac-korean", 10003},
    {"x-mac-romanian", 10010},
    {"x-mac-thai", 10021},
    {"x-mac-turkish", 10081},
    {"x-mac-ukrainian", 10017},
    {"x-ms-cp932", 932},
    {"x-sjis", 932},
    {"x-unicode-2-0-utf-7", 65000},
    {"x-unicode-2-0-utf-8", 65001},
    {"x-x-big5", 950},
    {"x_chinese-eten", 20002},
};

// Returned by EncodingToCodePage for names starting with the case-sensitive "UTF-32" prefix,
// before the table is consulted.
constexpr int32_t kCodePageUtf32 = 65005;
// Size of the lower-case buffer in EncodingToCodePage; a name of 100 units or more gets -1 without
// any lookup.
constexpr int kMaxEncodingName = 100;

// Adding or removing a row means updating this count, which guards against rows being lost by
// accident.
static_assert(std::size(kEncodings) == 365);
// FindExact depends on this order; a new row must go in sorted position and be all lower-case
// ASCII, because lookups fold the declared name to lower case first.
static_assert(std::is_sorted(std::begin(kEncodings), std::end(kEncodings), NameLess));

// The named character references of HTML 4.01, plus apos.
constexpr auto kEntities = SortedByName(std::to_array<CNamedValue>({
    // Latin-1
    {"nbsp", 160},
    {"iexcl", 161},
    {"cent", 162},
    {"pound", 163},
    {"curren", 164},
    {"yen", 165},
    {"brvbar", 166},
    {"sect", 167},
    {"uml", 168},
    {"copy", 169},
    {"ordf", 170},
    {"laquo", 171},
    {"not", 172},
    {"shy", 173},
    {"reg", 174},
    {"macr", 175},
    {"deg", 176},
    {"plusmn", 177},
    {"sup2", 178},
    {"sup3", 179},
    {"acute", 180},
    {"micro", 181},
    {"para", 182},
    {"middot", 183},
    {"cedil", 184},
    {"sup1", 185},
    {"ordm", 186},
    {"raquo", 187},
    {"frac14", 188},
    {"frac12", 189},
    {"frac34", 190},
    {"iquest", 191},
    {"Agrave", 192},
    {"Aacute", 193},
    {"Acirc", 194},
    {"Atilde", 195},
    {"Auml", 196},
    {"Aring", 197},
    {"AElig", 198},
    {"Ccedil", 199},
    {"Egrave", 200},
    {"Eacute", 201},
    {"Ecirc", 202},
    {"Euml", 203},
    {"Igrave", 204},
    {"Iacute", 205},
    {"Icirc", 206},
    {"Iuml", 207},
    {"ETH", 208},
    {"Ntilde", 209},
    {"Ograve", 210},
    {"Oacute", 211},
    {"Ocirc", 212},
    {"Otilde", 213},
    {"Ouml", 214},
    {"times", 215},
    {"Oslash", 216},
    {"Ugrave", 217},
    {"Uacute", 218},
    {"Ucirc", 219},
    {"Uuml", 220},
    {"Yacute", 221},
    {"THORN", 222},
    {"szlig", 223},
    {"agrave", 224},
    {"aacute", 225},
    {"acirc", 226},
    {"atilde", 227},
    {"auml", 228},
    {"aring", 229},
    {"aelig", 230},
    {"ccedil", 231},
    {"egrave", 232},
    {"eacute", 233},
    {"ecirc", 234},
    {"euml", 235},
    {"igrave", 236},
    {"iacute", 237},
    {"icirc", 238},
    {"iuml", 239},
    {"eth", 240},
    {"ntilde", 241},
    {"ograve", 242},
    {"oacute", 243},
    {"ocirc", 244},
    {"otilde", 245},
    {"ouml", 246},
    {"divide", 247},
    {"oslash", 248},
    {"ugrave", 249},
    {"uacute", 250},
    {"ucirc", 251},
    {"uuml", 252},
    {"yacute", 253},
    {"thorn", 254},
    {"yuml", 255},
    // Symbols, mathematical symbols and Greek letters
    {"fnof", 402},
    {"Alpha", 913},
    {"Beta", 914},
    {"Gamma", 915},
    {"Delta", 916},
    {"Epsilon", 917},
    {"Zeta", 918},
    {"Eta", 919},
    {"Theta", 920},
    {"Iota", 921},
    {"Kappa", 922},
    {"Lambda", 923},
    {"Mu", 924},
    {"Nu", 925},
    {"Xi", 926},
    {"Omicron", 927},
    {"Pi", 928},
    {"Rho", 929},
    {"Sigma", 931},
    {"Tau", 932},
    {"Upsilon", 933},
    {"Phi", 934},
    {"Chi", 935},
    {"Psi", 936},
    {"Omega", 937},
    {"alpha", 945},
    {"beta", 946},
    {"gamma", 947},
    {"delta", 948},
    {"epsilon", 949},
    {"zeta", 950},
    {"eta", 951},
    {"theta", 952},
    {"iota", 953},
    {"kappa", 954},
    {"lambda", 955},
    {"mu", 956},
    {"nu", 957},
    {"xi", 958},
    {"omicron", 959},
    {"pi", 960},
    {"rho", 961},
    {"sigmaf", 962},
    {"sigma", 963},
    {"tau", 964},
    {"upsilon", 965},
    {"phi", 966},
    {"chi", 967},
    {"psi", 968},
    {"omega", 969},
    {"thetasym", 977},
    {"upsih", 978},
    {"piv", 982},
    {"bull", 8226},
    {"hellip", 8230},
    {"prime", 8242},
    {"Prime", 8243},
    {"oline", 8254},
    {"frasl", 8260},
    {"weierp", 8472},
    {"image", 8465},
    {"real", 8476},
    {"trade", 8482},
    {"alefsym", 8501},
    {"larr", 8592},
    {"uarr", 8593},
    {"rarr", 8594},
    {"darr", 8595},
    {"harr", 8596},
    {"crarr", 8629},
    {"lArr", 8656},
    {"uArr", 8657},
    {"rArr", 8658},
    {"dArr", 8659},
    {"hArr", 8660},
    {"forall", 8704},
    {"part", 8706},
    {"exist", 8707},
    {"empty", 8709},
    {"nabla", 8711},
    {"isin", 8712},
    {"notin", 8713},
    {"ni", 8715},
    {"prod", 8719},
    {"sum", 8721},
    {"minus", 8722},
    {"lowast", 8727},
    {"radic", 8730},
    {"prop", 8733},
    {"infin", 8734},
    {"ang", 8736},
    {"and", 8743},
    {"or", 8744},
    {"cap", 8745},
    {"cup", 8746},
    {"int", 8747},
    {"there4", 8756},
    {"sim", 8764},
    {"cong", 8773},
    {"asymp", 8776},
    {"ne", 8800},
    {"equiv", 8801},
    {"le", 8804},
    {"ge", 8805},
    {"sub", 8834},
    {"sup", 8835},
    {"nsub", 8836},
    {"sube", 8838},
    {"supe", 8839},
    {"oplus", 8853},
    {"otimes", 8855},
    {"perp", 8869},
    {"sdot", 8901},
    {"lceil", 8968},
    {"rceil", 8969},
    {"lfloor", 8970},
    {"rfloor", 8971},
    {"lang", 9001},
    {"rang", 9002},
    {"loz", 9674},
    {"spades", 9824},
    {"clubs", 9827},
    {"hearts", 9829},
    {"diams", 9830},
    // Markup-significant and internationalisation characters
    {"quot", 34},
    {"amp", 38},
    {"lt", 60},
    {"gt", 62},
    {"apos", 39},
    {"OElig", 338},
    {"oelig", 339},
    {"Scaron", 352},
    {"scaron", 353},
    {"Yuml", 376},
    {"circ", 710},
    {"tilde", 732},
    {"ensp", 8194},
    {"emsp", 8195},
    {"thinsp", 8201},
    {"zwnj", 8204},
    {"zwj", 8205},
    {"lrm", 8206},
    {"rlm", 8207},
    {"ndash", 8211},
    {"mdash", 8212},
    {"lsquo", 8216},
    {"rsquo", 8217},
    {"sbquo", 8218},
    {"ldquo", 8220},
    {"rdquo", 8221},
    {"bdquo", 8222},
    {"dagger", 8224},
    {"Dagger", 8225},
    {"permil", 8240},
    {"lsaquo", 8249},
    {"rsaquo", 8250},
    {"euro", 8364},
}));

// Counts the entity rows after sorting, so a deleted or doubled row fails the build.
static_assert(kEntities.size() == 253);
// Equal names would be adjacent after sorting; a duplicate would make the exact lookup pick one of
// the two arbitrarily.
static_assert(std::adjacent_find(kEntities.begin(), kEntities.end(),
                                 [](const CNamedValue& a, const CNamedValue& b) { return a.name == b.name; })
              == kEntities.end());

using xmlchars::kMaxReferenceName;

// Works on both the fixed C array and std::array because it uses std::begin and std::end.
template <typename Table> const CNamedValue* FindExact(const Table& table, std::string_view name)
{
    // The probe row needs only its name; its value 0 plays no part in the comparison.
    auto found = std::lower_bound(std::begin(table), std::end(table), CNamedValue{name, 0}, NameLess);
    // lower_bound returns the first row not less than the name, so the name must also match
    // exactly; if it does not, the name is absent from the table.
    return found != std::end(table) && found->name == name ? &*found : nullptr;
}

// Folds only A–Z; any other byte is returned unchanged.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Sizes are compared first, so names that differ in length never get to the per-byte loop.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// FindEntity uses this to prefer the capital form when two rows differ only in case.
bool HasUpperCase(std::string_view name)
{
    return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Exact name first; otherwise ignoring case, where of a pair such as eacute/Eacute the
// capital form wins.
int32_t FindEntity(std::string_view name)
{
    // Case-sensitive binary search; "eacute" finds 233 here directly.
    if (const CNamedValue* exact = FindExact(kEntities, name))
        return exact->value;
    // No exact row: every row is scanned linearly. Example: "EACUTE" matches "Eacute" (201) and
    // "eacute" (233), and the row with a capital is kept, so the result is 201.
    const CNamedValue* match = nullptr;
    // A later row replaces an earlier match only if it has a capital, so a lower-case row that
    // follows never displaces the capital form.
    for (const CNamedValue& entry : kEntities)
        if (EqualsIgnoringCase(entry.name, name) && (!match || HasUpperCase(entry.name)))
            match = &entry;
    // 0 tells ReferenceAt's callers that there is no reference, and the text is left as written.
    return match ? match->value : 0;
}

// Returns -1 when c is not a digit of the base; in base 10 the letters a–f stop the number just as
// any other unit does.
int DigitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#65", "#x41": digits up to the first non-digit, saturating at INT32_MAX.
int32_t CharacterReferenceValue(std::string_view name)
{
    // Index 0 holds the '#' that ReferenceAt already checked for.
    size_t i = 1;
    int base = 10;
    // An 'x' in either case switches to base 16: "#x41" and "#X41" both give 65.
    if (i < name.size() && (name[i] == 'x' || name[i] == 'X')) {
        base = 16;
        ++i;
    }
    int64_t value = 0;
    for (; i < name.size(); ++i) {
        const int digit = DigitValue(name[i], base);
        if (digit < 0)
            break;
        // The 64-bit accumulator cannot overflow before the clamp: "#99999999999" gives INT32_MAX,
        // which IsDecodableValue later rejects. With no digits, as in "#", the result is 0, which
        // counts as no reference.
        value = std::min<int64_t>(value * base + digit, INT32_MAX);
    }
    return int32_t(value);
}

// The value of the reference that starts at text[at] ('&'), with end set past its ';'; 0 when
// there is none.
int32_t ReferenceAt(const char16_t* text, int32_t length, int32_t at, int32_t& end)
{
    // end is written only when a reference is found, so callers read it only when the value is
    // non-zero.
    if (at >= length || text[at] != u'&')
        return 0;
    // Reference names are collected as narrow bytes, which is possible because the loop accepts
    // only units below 0x80.
    char name[kMaxReferenceName];
    int32_t n = 0;
    int32_t j = at + 1;
    // Stops at ';', at a non-ASCII unit, or once kMaxReferenceName bytes are stored; in the last
    // two cases the check below fails unless the next unit is ';'.
    while (j < length && text[j] != u';' && text[j] < 0x80 && n < kMaxReferenceName)
        name[n++] = char(text[j++]);
    // Rejects an '&' without a closing ';' in reach, and "&;". Example: "&amp;" at 0 stores "amp"
    // and stops at j = 4 on ';'.
    if (j >= length || text[j] != u';' || n == 0)
        return 0;
    end = j + 1;
    const std::string_view key(name, size_t(n));
    // For "&amp;" end becomes 5 and the value 38; for "&#x41;" it is 65; an unknown name such as
    // "&foo;" gives 0.
    return key[0] == '#' ? CharacterReferenceValue(key) : FindEntity(key);
}

// A value that UTF-16 can hold as a character: references to surrogates or beyond
// U+10FFFF stay as written rather than turn into broken text.
bool IsDecodableValue(int32_t value) { return value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF); }

} // namespace

// Sums every unit up to the terminating null and reduces the sum modulo n, so the result falls in
// [0, n); n is the number of buckets. Example: "ab" with n = 10 gives (97 + 98) % 10 = 5.
int32_t HashString(const char16_t* text, int32_t n)
{
    if (!text || n <= 0)
        return 0;
    uint32_t sum = 0;
    // The sum is unsigned, so very long texts wrap modulo 2^32 instead of overflowing.
    for (; *text; ++text)
        sum += *text;
    return int32_t(sum % uint32_t(n));
}

// Returns 0 for an empty name, -1 for a name that cannot be looked up or is not in the table, and
// otherwise a code page.
int32_t EncodingToCodePage(CXmlTextRef name)
{
    if (name.IsEmpty())
        return 0;
    const char16_t* text = name.Chars();
    // Case-sensitive, as it has always been: "utf-32" goes through the table (12000).
    static constexpr char16_t kUtf32Prefix[] = u"UTF-32";
    // Counts how many leading units match the prefix; a shorter name meets its null first and
    // stops the loop.
    int k = 0;
    while (k < 6 && text[k] == kUtf32Prefix[k])
        ++k;
    // Any name starting with "UTF-32" gets kCodePageUtf32, "UTF-32BE" included, while "utf-32be"
    // goes on to the table and gets 12001.
    if (k == 6)
        return kCodePageUtf32;
    // Folded to lower case so that "UTF-8", "Utf-8" and "utf-8" all find the same row.
    char lower[kMaxEncodingName];
    int n = 0;
    for (; text[n]; ++n) {
        // Non-ASCII names cannot match any row, and the length check keeps the writes inside lower
        // with room to spare.
        if (n >= kMaxEncodingName - 1 || text[n] >= 0x80)
            return -1;
        lower[n] = FoldAscii(char(text[n]));
    }
    // Exact binary search on the folded name: trailing blanks count, so "cp1256 " matches only its
    // own row.
    const CNamedValue* found = FindExact(kEncodings, std::string_view(lower, size_t(n)));
    return found ? found->value : -1;
}

// Returns the code point of the reference at text[at], or 0 when there is none or when its value
// cannot be written as UTF-16. On success end points past the final ';'.
int32_t ReadReferenceAt(const char16_t* text, int32_t length, int32_t at, int32_t& end)
{
    int32_t value = ReferenceAt(text, length, at, end);
    // A pair of references to a high and a low surrogate writes one character.
    if (value >= 0xD800 && value <= 0xDBFF) {
        // Kept apart from end so that an unpaired high surrogate leaves end at the first
        // reference.
        int32_t lowEnd = 0;
        // The low half must start right after the first ';'. Example: "&#xD83D;&#xDE00;" yields
        // 0xD83D and then 0xDE00.
        const int32_t low = ReferenceAt(text, length, end, lowEnd);
        // Example: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and end moves past the second
        // reference.
        if (low >= 0xDC00 && low <= 0xDFFF) {
            value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
            end = lowEnd;
        }
    }
    // A high surrogate left unpaired fails here, so the whole reference is copied as written.
    return IsDecodableValue(value) ? value : 0;
}

// The flags argument is not read.
QString DecodeEntities(const char16_t* text, int32_t length, uint32_t /*flags*/)
{
    if (!text)
        return QString();
    // A negative length means the text ends with a null, and TextLength measures it.
    if (length < 0)
        length = xmlchars::TextLength(text);
    const std::u16string_view source(text, size_t(length));
    // Fast path: with no '&' nothing can decode, so the text is copied in one step.
    if (source.find(u'&') == std::u16string_view::npos)
        return CopyUnits(text, length);

    // Sized to the input because the output never grows; the unused tail is cut off by truncate
    // below.
    QString result(length, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    int32_t count = 0;
    for (int32_t i = 0; i < length;) {
        int32_t end = 0;
        // Only an '&' starts a lookup. When it fails (value 0), the '&' is copied and scanning
        // goes on at the next unit, so "&foo;" comes out unchanged.
        const int32_t value = text[i] == u'&' ? ReadReferenceAt(text, length, i, end) : 0;
        if (value == 0) {
            // Copies the unit one for one; count is also the write index into result.
            out[count++] = text[i++];
            continue;
        }
        // A reference is at least 3 units and its value at most 2: the result never outgrows the input.
        char16_t* cursor = out + count;
        // PutUtf16CodePoint moves the pointer it is given and adds to count, so it gets a local
        // cursor while out stays at the start of the buffer.
        PutUtf16CodePoint(uint32_t(value), cursor, count);
        i = end;
    }
    // Cuts off the units the decoded references saved, for example 5 for "&amp;" down to 1.
    result.truncate(count);
    return result;
}

// Escapes <, & and > always, and the two quote characters as well with XADD_ENCODE_QUOTES;
// LogResult passes that flag because its values go inside double quotes.
QString EncodeEntities(CXmlTextRef text, uint32_t flags)
{
    // Empty or null text gives an empty QString, so no scan of the text is needed.
    if (text.IsEmpty())
        return QString();
    const bool quotes = (flags & XADD_ENCODE_QUOTES) != 0;
    const char16_t* p = text.Chars();
    const int32_t length = xmlchars::TextLength(p);
    // The set of units that need escaping; with no quote flag, quotes pass through unchanged.
    const std::u16string_view markup = quotes ? std::u16string_view(u"<&>\"'") : std::u16string_view(u"<&>");
    // Fast path: with none of the units from the set present, the text is copied as it stands.
    if (std::u16string_view(p, size_t(length)).find_first_of(markup) == std::u16string_view::npos)
        return CopyUnits(p, length);
    QString result;
    // Leaves headroom for a few escapes without regrowing: a 20-unit text reserves 20 + 2 + 7 =
    // 29.
    result.reserve(length + length / 10 + 7);
    for (int32_t i = 0; i < length; ++i) {
        switch (p[i]) {
        case u'<': result += QLatin1String("&lt;"); break;
        case u'&': result += QLatin1String("&amp;"); break;
        case u'>': result += QLatin1String("&gt;"); break;
        // Example with quotes on: a"b becomes a&quot;b; with quotes off it stays a"b.
        case u'"':
            if (quotes)
                result += QLatin1String("&quot;");
            else
                result += QChar(p[i]);
            break;
        case u'\'':
            if (quotes)
                result += QLatin1String("&apos;");
            else
                result += QChar(p[i]);
            break;
        default: result += QChar(p[i]); break;
        }
    }
    return result;
}

// Reads one sequence as it is laid out, without checking for overlong forms or surrogates
// (IsValidUtf8 is the strict test). On an invalid sequence the cursor stays on the byte
// that broke it.
int32_t ReadUtf8CodePoint(const unsigned char*& cursor, const unsigned char* end)
{
    // Returns -1 at the end of input with the cursor left where it is.
    if (cursor >= end)
        return -1;
    const unsigned lead = *cursor++;
    if (lead < 0x80)
        return int32_t(lead);
    int extra;
    int32_t value;
    // The lead byte's high bits choose the length. Example: 0xC3 0xA9 gives extra 1 and value 3,
    // then (3 << 6) | 0x29 = 0xE9.
    if (!(lead & 0x20)) {
        extra = 1;
        value = int32_t(lead & 0x1F);
    } else if (!(lead & 0x10)) {
        extra = 2;
        value = int32_t(lead & 0x0F);
    } else if (!(lead & 0x08)) {
        extra = 3;
        value = int32_t(lead & 0x07);
    } else {
        return -1;
    }
    // Each extra byte gives 6 bits of the value, taken from the most significant end downward.
    for (int k = 0; k < extra; ++k) {
        // Stops when input runs out or a byte lacks the 0x80 bit; that byte is not used up.
        if (cursor >= end || !(*cursor & 0x80))
            return -1;
        value = (value << 6) | (*cursor++ & 0x3F);
    }
    return value;
}

// The Put routines write at output and move it on, and add the units to count; a null
// output only counts. A value that is no character (a surrogate in UTF-8, anything above
// U+10FFFF) is written as U+FFFD.
void PutUtf8CodePoint(uint32_t codePoint, char*& output, int32_t& count)
{
    // A substitute is chosen before the length is, so a bad value always takes the 3 bytes of
    // U+FFFD.
    uint32_t v = codePoint;
    if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        v = 0xFFFD;
    char bytes[4];
    int n;
    if (v < 0x80) {
        bytes[0] = char(v);
        n = 1;
    } else if (v < 0x800) {
        bytes[0] = char(0xC0 | v >> 6);
        bytes[1] = char(0x80 | (v & 0x3F));
        n = 2;
    } else if (v <= 0xFFFF) {
        bytes[0] = char(0xE0 | v >> 12);
        bytes[1] = char(0x80 | ((v >> 6) & 0x3F));
        bytes[2] = char(0x80 | (v & 0x3F));
        n = 3;
    } else {
        bytes[0] = char(0xF0 | ((v >> 18) & 7));
        bytes[1] = char(0x80 | ((v >> 12) & 0x3F));
        bytes[2] = char(0x80 | ((v >> 6) & 0x3F));
        bytes[3] = char(0x80 | (v & 0x3F));
        n = 4;
    }
    // Bytes are built in a local buffer first, so with a null output only count changes. Example:
    // U+20AC gives E2 82 AC, and count goes up by 3.
    if (output) {
        for (int k = 0; k < n; ++k)
            *output++ = bytes[k];
    }
    count += n;
}

// Returns a unit outside D800–DFFF as it is; any other unit is taken to start a pair with the unit
// after it.
int32_t ReadUtf16CodePoint(const char16_t*& cursor, const char16_t* end)
{
    if (cursor >= end)
        return -1;
    const char16_t unit = *cursor++;
    if (unit < 0xD800 || unit > 0xDFFF)
        return unit;
    // A pair cut short by the end or by a terminating null gives -1, with the cursor already past
    // the first unit.
    if (cursor >= end || *cursor == 0)
        return -1;
    const char16_t next = *cursor++;
    // Example: D83D DE00 gives ((0x3D << 10) | 0x200) + 0x10000 = 0x1F600, and the cursor moves on
    // by 2.
    return int32_t((((unit & 0x3FF) << 10) | (next & 0x3FF)) + 0x10000);
}

// Follows the same convention as PutUtf8CodePoint: a null output only counts, and count grows by 1
// or 2.
void PutUtf16CodePoint(uint32_t codePoint, char16_t*& output, int32_t& count)
{
    // Values above U+10FFFF become U+FFFD; smaller values are written as they are.
    uint32_t v = codePoint > 0x10FFFF ? 0xFFFD : codePoint;
    if (v < 0x10000) {
        if (output)
            *output++ = char16_t(v);
        count += 1;
        return;
    }
    // Example: 0x1F600 - 0x10000 = 0xF600, which gives the high unit D800 | 0x3D = D83D and the
    // low unit DC00 | 0x200 = DE00.
    if (output) {
        *output++ = char16_t(0xD800 | (((v - 0x10000) >> 10) & 0x3FF));
        *output++ = char16_t(0xDC00 | (v & 0x3FF));
    }
    count += 2;
}

// Swaps the two bytes of each of the first n units in place; n of 0 or less leaves the buffer as
// it is.
void SwapBytes16(char16_t* units, int32_t n)
{
    // Example: 0x0041 becomes 0x4100 and 0x4100 becomes 0x0041, so running this twice restores the
    // input.
    for (int32_t i = 0; i < n; ++i)
        units[i] = char16_t((units[i] << 8) | (units[i] >> 8));
}
