/*
 * Converts text between UTF-16 and code pages numbered as on Windows, with the calling shape of
 * MultiByteToWideChar and WideCharToMultiByte: an output room of 0 only counts, and a result that
 * does not fit returns 0. Every call first resolves its page, so that code page 0 or a page this
 * system cannot convert becomes the settable ANSI page, or 1252 when even that is unusable. Seven
 * pages go through loops of this file; the rest go through iconv descriptors, opened once per page
 * and direction and kept in a function-static cache. RoundTrips asks whether a text survives being
 * written to a page and read back. A per-page table, learnt once by converting each BMP unit
 * alone, answers that from bit sets where it can, and converting the whole text answers it
 * otherwise.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The page that CP_ACP resolves to. SetAnsiCodePage changes it only to a page IsAnsiCapable
// accepts, and ResolveCodePage still checks that it is usable before taking it.
unsigned g_ansiCodePage = 1252;

// Windows code page -> iconv name. Pages missing here, or missing from this glibc,
// behave as code page 0.
struct CCodePageName
{
    unsigned codePage;
    const char* iconvName;
};

// IconvName searches this table from the start, and AnsiCapablePages lists pages in its order.
// Several numbers share one iconv name (50220 to 50222, or 28598 and 38598). The pages with
// converters of their own are listed too, but HasOwnConverter is checked before any name is looked
// up.
constexpr CCodePageName kCodePageNames[] = {
    {154, "PT154"},
    {437, "CP437"},
    {708, "ASMO-708"},
    {737, "CP737"},
    {775, "CP775"},
    {850, "CP850"},
    {852, "CP852"},
    {855, "CP855"},
    {857, "CP857"},
    {858, "CP858"},
    {860, "CP860"},
    {861, "CP861"},
    {862, "CP862"},
    {863, "CP863"},
    {864, "CP864"},
    {865, "CP865"},
    {866, "CP866"},
    {869, "CP869"},
    {874, "CP874"},
    {932, "CP932"},
    {936, "CP936"},
    {949, "CP949"},
    {950, "CP950"},
    {1125, "CP1125"},
    {1133, "CP1133"},
    {1200, "UTF-16LE"},
    {1201, "UTF-16BE"},
    {1250, "CP1250"},
    {1251, "CP1251"},
    {1252, "CP1252"},
    {1253, "CP1253"},
    {1254, "CP1254"},
    {1255, "CP1255"},
    {1256, "CP1256"},
    {1257, "CP1257"},
    {1258, "CP1258"},
    {1361, "CP1361"},
    {10000, "MACINTOSH"},
    {10007, "MAC-CYRILLIC"},
    {10017, "MACUKRAINIAN"},
    {10029, "MAC-CENTRALEUROPE"},
    {10079, "MAC-IS"},
    {12000, "UTF-32LE"},
    {12001, "UTF-32BE"},
    {20106, "ISO646-DE"},
    {20107, "ISO646-SE"},
    {20108, "ISO646-NO"},
    {20127, "ASCII"},
    {20261, "T.61-8BIT"},
    {20269, "ISO6937"},
    {20866, "KOI8-R"},
    {20932, "EUC-JP"},
    {20936, "GB2312"},
    {20949, "EUC-KR"},
    {21866, "KOI8-U"},
    {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"},
    {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"},
    {38598, "ISO-8859-8"},
    {50220, "ISO-2022-JP"},
    {50221, "ISO-2022-JP"},
    {50222, "ISO-2022-JP"},
    {50225, "ISO-2022-KR"},
    {50227, "ISO-2022-CN"},
    {51932, "EUC-JP-MS"},
    {51936, "GB2312"},
    {51949, "EUC-KR"},
    {54936, "GB18030"},
    {65000, "UTF-7"},
    {65001, "UTF-8"},
};

// Code page 1252 bytes 0x80 to 0x9F. The five bytes Windows leaves undefined map to the
// C1 controls of the same value, as Windows does, so such files round-trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The unit written for each byte sequence that decodes to nothing, and the byte written for a
// character a page cannot encode.
constexpr char16_t kReplacement = 0xFFFD;
constexpr char kDefaultChar = '?';

// High halves are D800 to DBFF and low halves DC00 to DFFF; IsSurrogate takes either and is used
// to spot a half that has no partner.
bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
bool IsSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDFFF; }

// Returns null for a page not in the table; CIconvCache::Get then caches kInvalid for it.
const char* IconvName(unsigned codePage)
{
    for (const CCodePageName& entry : kCodePageNames)
        if (entry.codePage == codePage)
            return entry.iconvName;
    return nullptr;
}

// Pages converted here without iconv.
bool HasOwnConverter(unsigned codePage)
{
    // These seven pages must match the cases of the switches in MultiByteToWideChar and
    // WideCharToMultiByte. A page added here but not to the decode switch would fall into its
    // UTF-32 default.
    switch (codePage) {
    case 1200:
    case 1201:
    case 1252:
    case 12000:
    case 12001:
    case 28591:
    case 65001: return true;
    default: return false;
    }
}

// Descriptors are kept per page and direction; the program converts on one thread.
class CIconvCache
{
public:
    // Closes every descriptor that opened; failed opens are stored as kInvalid and are skipped.
    ~CIconvCache()
    {
        for (auto& [key, cd] : m_descriptors)
            if (cd != kInvalid)
                iconv_close(cd);
    }

    iconv_t Get(unsigned codePage, bool toWide)
    {
        // Bit 0 holds the direction and the page sits above it. For example 1252 toward UTF-16 is
        // 2505, and 1252 from UTF-16 is 2504.
        const uint64_t key = (uint64_t(codePage) << 1) | (toWide ? 1u : 0u);
        auto found = m_descriptors.find(key);
        if (found != m_descriptors.end())
            return found->second;
        iconv_t cd = kInvalid;
        if (const char* name = IconvName(codePage))
            cd = toWide ? iconv_open(kWideName, name) : iconv_open(name, kWideName);
        // A failed open is cached as well, so an unavailable page is not opened again on every
        // call.
        m_descriptors.emplace(key, cd);
        return cd;
    }

    // The value iconv_open returns when it fails.
    static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
    // UTF-16 in the machine's own byte order, so char16_t buffers go to and from iconv as they lie
    // in memory.
    static constexpr const char* kWideName = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

private:
    std::unordered_map<uint64_t, iconv_t> m_descriptors;
};

CIconvCache& IconvCache()
{
    static CIconvCache cache;
    return cache;
}

// A page that iconv can read but not write, or write but not read, counts as unusable.
bool IsUsable(unsigned codePage)
{
    if (HasOwnConverter(codePage))
        return true;
    return IconvCache().Get(codePage, true) != CIconvCache::kInvalid
        && IconvCache().Get(codePage, false) != CIconvCache::kInvalid;
}

// Code page 0 and pages this system cannot convert become the ANSI page (1252 when even
// that one is unusable).
unsigned ResolveCodePage(unsigned codePage)
{
    // For example, a call with 0 or with a number missing from kCodePageNames gets g_ansiCodePage.
    if (codePage != CP_ACP && IsUsable(codePage))
        return codePage;
    if (IsUsable(g_ansiCodePage))
        return g_ansiCodePage;
    return 1252;
}

// Collects output: copies while there is room, counts always.
template <typename T> struct CSink
{
    // Null means counting only: Put then just adds to count.
    T* out = nullptr;
    // Capacity in units of T; count keeps growing past it, so a failed call still knows the size
    // it needed.
    int64_t room = 0;
    int64_t count = 0;
    bool overflow = false;

    void Put(const T* units, size_t n)
    {
        if (out) {
            // A Put is all or nothing. A 4-byte pair that meets 3 free bytes is not split; it sets
            // overflow, and nothing after it is copied either.
            if (count + int64_t(n) > room)
                overflow = true;
            else
                std::memcpy(out + count, units, n * sizeof(T));
        }
        count += int64_t(n);
    }
    void Put(T unit) { Put(&unit, 1); }
    // 0 when the output did not fit or needs more than an int can count. In counting mode overflow
    // never sets, so this is the size required.
    int Result() const { return overflow || count > INT_MAX ? 0 : int(count); }
};

// ---- decoding -------------------------------------------------------------------------

// UTF-8 with U+FFFD for each maximal invalid subsequence. Output room must be >= n.
// Every store happens after the loads of the bytes it replaces, and output never gets
// ahead of input by more than the input's own length: safe in place (Utf8ToUtf16InPlace).
size_t DecodeUtf8(const unsigned char* p, size_t n, char16_t* o, CUnreadBytes* unread)
{
    // replace notes where the bad bytes start, in input bytes and output units, before writing
    // U+FFFD and stepping past them.
    const unsigned char* const begin = p;
    const unsigned char* const end = p + n;
    char16_t* const start = o;
    // U+FFFD for the next bytes, which no character begins.
    const auto replace = [&](size_t bytes) {
        if (unread)
            unread->Note(p - begin, o - start, int64_t(bytes));
        *o++ = kReplacement;
        p += bytes;
    };
    while (p < end) {
#if defined(__SSE2__)
        // Sixteen bytes with no high bit set (the movemask is 0) widen to sixteen units by
        // interleaving them with zero bytes. A block holding any byte at or above 0x80 falls to
        // the byte-by-byte path.
        const __m128i zero = _mm_setzero_si128();
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(v))
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
            p += 16;
            o += 16;
        }
        // The fast loop may have taken the last block.
        if (p >= end)
            break;
#endif
        const unsigned c = *p;
        if (c < 0x80) {
            *o++ = char16_t(c);
            ++p;
            continue;
        }
        const size_t left = size_t(end - p);
        // The i < left test keeps a sequence cut off at the end from reading past end.
        auto isCont = [&](size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
            return i < left && p[i] >= lo && p[i] <= hi;
        };
        // C0 and C1 are left out because they only begin overlong forms; they reach replace(1) at
        // the final else.
        if (c >= 0xC2 && c <= 0xDF) {
            if (isCont(1)) {
                *o++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
                p += 2;
            } else {
                replace(1);
            }
        } else if (c >= 0xE0 && c <= 0xEF) {
            // E0 needs a second byte of A0 to BF, which refuses overlong forms, and ED stops at
            // 9F, which refuses encoded surrogates. So ED A0 80 gives three U+FFFD: ED alone, then
            // A0 and 80 each, since neither begins a character.
            const unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = c == 0xED ? 0x9F : 0xBF;
            if (!isCont(1, lo, hi)) {
                replace(1);
            } else if (!isCont(2)) {
                // The lead and a valid second byte make up the longest bad prefix. The third byte
                // is read afresh, so E2 82 41 gives U+FFFD and then 'A'.
                replace(2);
            } else {
                *o++ = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
                p += 3;
            }
        } else if (c >= 0xF0 && c <= 0xF4) {
            // F0 needs a second byte of 90 to BF, which refuses overlong forms, and F4 stops at
            // 8F, which keeps v at or below 10FFFF. F5 to FF end at replace(1).
            const unsigned lo = c == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
            if (!isCont(1, lo, hi)) {
                replace(1);
            } else if (!isCont(2)) {
                replace(2);
            } else if (!isCont(3)) {
                replace(3);
            } else {
                // Split into a surrogate pair. F0 9F 98 80 is U+1F600; less 0x10000 that is
                // 0xF600, whose top 10 bits (0x3D) and low 10 bits (0x200) give D83D DE00. Four
                // bytes make two units, so the output never outgrows the input.
                const uint32_t v = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
                *o++ = char16_t(0xD800 | ((v - 0x10000) >> 10));
                *o++ = char16_t(0xDC00 | (v & 0x3FF));
                p += 4;
            }
        } else {
            replace(1);
        }
    }
    return size_t(o - start);
}

// One unit per byte: only 0x80 to 0x9F go through the table, and every other byte is its own
// Latin-1 code point.
size_t Decode1252(const unsigned char* p, size_t n, char16_t* o)
{
    for (size_t i = 0; i < n; ++i) {
        const unsigned c = p[i];
        o[i] = c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char16_t(c);
    }
    return n;
}

size_t DecodeLatin1(const unsigned char* p, size_t n, char16_t* o)
{
    for (size_t i = 0; i < n; ++i)
        o[i] = p[i];
    return n;
}

// Units are passed on as they are, unpaired surrogates included. An odd last byte becomes one
// U+FFFD noted at its offset, so 5 bytes give 2 units and U+FFFD.
size_t DecodeUtf16(const unsigned char* p, size_t n, char16_t* o, bool bigEndian, CUnreadBytes* unread)
{
    const size_t units = n / 2;
    for (size_t i = 0; i < units; ++i)
        o[i] = bigEndian ? char16_t(p[2 * i] << 8 | p[2 * i + 1]) : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
    if (n & 1) {
        o[units] = kReplacement;
        if (unread)
            unread->Note(int64_t(n - 1), int64_t(units), 1);
    }
    return units + (n & 1);
}

// Each 4 bytes give two units for a supplementary value, one U+FFFD for a value above 10FFFF or in
// the surrogate range, and one unit otherwise. Trailing 1 to 3 bytes give a single U+FFFD, so the
// output never exceeds n / 2 units.
size_t DecodeUtf32(const unsigned char* p, size_t n, char16_t* o, bool bigEndian, CUnreadBytes* unread)
{
    char16_t* const start = o;
    const size_t units = n / 4;
    for (size_t i = 0; i < units; ++i) {
        const unsigned char* b = p + 4 * i;
        const uint32_t v = bigEndian ? uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]
                                     : uint32_t(b[3]) << 24 | b[2] << 16 | b[1] << 8 | b[0];
        if (v >= 0x10000 && v <= 0x10FFFF) {
            *o++ = char16_t(0xD800 | ((v - 0x10000) >> 10));
            *o++ = char16_t(0xDC00 | (v & 0x3FF));
        } else if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
            if (unread)
                unread->Note(int64_t(4 * i), o - start, 4);
            *o++ = kReplacement;
        } else {
            *o++ = char16_t(v);
        }
    }
    if (n & 3) {
        if (unread)
            unread->Note(int64_t(4 * units), o - start, int64_t(n & 3));
        *o++ = kReplacement;
    }
    return size_t(o - start);
}

// Runs iconv over the whole input into sink through a chunk buffer; calls onError at each
// byte or unit it cannot convert, with the input positioned at that place.
template <typename Out, typename OnError>
void RunIconv(iconv_t cd, const char* src, size_t srcBytes, CSink<Out>& sink, OnError onError)
{
    // E2BIG only means the 2048-unit chunk filled; the loop drains it into sink and calls again.
    Out chunk[2048];
    // Resets the shift state: the descriptor is cached and may hold state left over from the
    // previous call.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(src);
    size_t inLeft = srcBytes;
    bool flushed = false;
    while (!flushed) {
        char* o = reinterpret_cast<char*>(chunk);
        size_t oLeft = sizeof(chunk);
        size_t r;
        if (inLeft > 0) {
            r = iconv(cd, &in, &inLeft, &o, &oLeft);
        } else {
            // Stateful encodings return to their initial state here.
            r = iconv(cd, nullptr, nullptr, &o, &oLeft);
            // The flush is repeated after an E2BIG, so its output is never cut short.
            if (r != size_t(-1))
                flushed = true;
        }
        // errno is read at once, before sink.Put runs.
        const int err = r == size_t(-1) ? errno : 0;
        sink.Put(chunk, (sizeof(chunk) - oLeft) / sizeof(Out));
        // iconv returns something other than -1 only once all input is consumed, so the next pass
        // flushes.
        if (err == 0 || err == E2BIG)
            continue;
        // onError must advance in and inLeft; otherwise the same failure repeats forever.
        onError(err, in, inLeft);
    }
}

int DecodeIconv(iconv_t cd, const char* src, size_t n, CSink<char16_t>& sink, CUnreadBytes* unread)
{
    RunIconv(cd, src, n, sink, [&](int err, char*& in, size_t& inLeft) {
        // An incomplete sequence at the end, or anything iconv cannot go on from, ends the input.
        const size_t skipped = err == EILSEQ ? 1 : inLeft;
        // Offsets are bytes read so far and units produced so far; sink.count keeps counting past
        // room, so the offset holds in counting mode too.
        if (unread)
            unread->Note(in - src, sink.count, int64_t(skipped));
        // On EILSEQ one bad byte becomes one U+FFFD. On any other error everything left becomes a
        // single U+FFFD, so a lead byte cut off at the end gives one.
        sink.Put(kReplacement);
        in += skipped;
        inLeft -= skipped;
    });
    return sink.Result();
}

// ---- encoding -------------------------------------------------------------------------

int EncodeUtf8(const char16_t* s, size_t n, CSink<char>& sink)
{
    char buf[1024];
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        // Flushes while at least 4 bytes stay free, which is the most one character takes.
        if (k > sizeof(buf) - 4) {
            sink.Put(buf, k);
            k = 0;
        }
        uint32_t v = s[i];
        if (v < 0x80) {
            buf[k++] = char(v);
            continue;
        }
        // A valid pair becomes one four-byte sequence; a lone half is written as U+FFFD's three
        // bytes and does not set lost.
        if (IsHighSurrogate(char16_t(v)) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
            v = 0x10000 + ((v & 0x3FF) << 10) + (s[i + 1] & 0x3FF);
            ++i;
        } else if (IsSurrogate(char16_t(v))) {
            v = kReplacement;
        }
        // For example U+00E9: 0xE9 >> 6 is 3, giving C3, and the common last byte 0x80 | 0x29
        // gives A9.
        if (v < 0x800) {
            buf[k++] = char(0xC0 | v >> 6);
        } else if (v < 0x10000) {
            buf[k++] = char(0xE0 | v >> 12);
            buf[k++] = char(0x80 | ((v >> 6) & 0x3F));
        } else {
            buf[k++] = char(0xF0 | v >> 18);
            buf[k++] = char(0x80 | ((v >> 12) & 0x3F));
            buf[k++] = char(0x80 | ((v >> 6) & 0x3F));
        }
        buf[k++] = char(0x80 | (v & 0x3F));
    }
    sink.Put(buf, k);
    return sink.Result();
}

// Single-byte pages of our own: 1252 and ISO-8859-1.
int EncodeSingleByte(unsigned codePage, const char16_t* s, size_t n, CSink<char>& sink, bool& lost)
{
    char buf[1024];
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        // One byte per character, so the buffer is flushed only when full.
        if (k == sizeof(buf)) {
            sink.Put(buf, k);
            k = 0;
        }
        const char16_t u = s[i];
        int byte = -1;
        // ASCII and A0 to FF are the same bytes in both pages, and ISO-8859-1 also writes 80 to 9F
        // as themselves.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (codePage == 28591 && u <= 0xFF)) {
            byte = u;
        } else if (codePage == 1252) {
            for (int j = 0; j < 32; ++j)
                if (kCp1252High[j] == u) {
                    byte = 0x80 + j;
                    break;
                }
        }
        // A character the page lacks becomes '?' and marks the text as lost; a valid pair steps
        // past both halves so that it gives one '?'.
        if (byte < 0) {
            lost = true;
            byte = kDefaultChar;
            if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(s[i + 1]))
                ++i; // one character, one default character
        }
        buf[k++] = char(byte);
    }
    sink.Put(buf, k);
    return sink.Result();
}

int EncodeUtf16(const char16_t* s, size_t n, CSink<char>& sink, bool bigEndian)
{
    for (size_t i = 0; i < n; ++i) {
        char16_t u = s[i];
        if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
            // A valid pair is copied as its two units in the chosen byte order.
            const char pair[4] = {bigEndian ? char(u >> 8) : char(u), bigEndian ? char(u) : char(u >> 8),
                                  bigEndian ? char(s[i + 1] >> 8) : char(s[i + 1]),
                                  bigEndian ? char(s[i + 1]) : char(s[i + 1] >> 8)};
            sink.Put(pair, 4);
            ++i;
            continue;
        }
        // A lone half becomes U+FFFD, so U+00E9 is written E9 00 little-endian or 00 E9
        // big-endian.
        if (IsSurrogate(u))
            u = kReplacement;
        const char bytes[2] = {bigEndian ? char(u >> 8) : char(u), bigEndian ? char(u) : char(u >> 8)};
        sink.Put(bytes, 2);
    }
    return sink.Result();
}

int EncodeUtf32(const char16_t* s, size_t n, CSink<char>& sink, bool bigEndian)
{
    for (size_t i = 0; i < n; ++i) {
        uint32_t v = s[i];
        // A pair is joined into one value first, so U+1F600 little-endian is written 00 F6 01 00.
        if (IsHighSurrogate(char16_t(v)) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
            v = 0x10000 + ((v & 0x3FF) << 10) + (s[i + 1] & 0x3FF);
            ++i;
        } else if (IsSurrogate(char16_t(v))) {
            v = kReplacement;
        }
        const char bytes[4] = {char(bigEndian ? v >> 24 : v), char(bigEndian ? v >> 16 : v >> 8),
                               char(bigEndian ? v >> 8 : v >> 16), char(bigEndian ? v : v >> 24)};
        sink.Put(bytes, 4);
    }
    return sink.Result();
}

int EncodeIconv(iconv_t cd, const char16_t* s, size_t n, CSink<char>& sink, bool& lost)
{
    // Replacements go through the same descriptor so that a stateful encoding stays in step.
    auto putThrough = [&](const char16_t* text) -> bool {
        // Feeds exactly one unit of the given text and keeps whatever bytes iconv wrote, even when
        // it then refuses.
        char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text));
        size_t inLeft = sizeof(char16_t);
        char buf[32];
        char* o = buf;
        size_t oLeft = sizeof(buf);
        const bool ok = iconv(cd, &in, &inLeft, &o, &oLeft) != size_t(-1);
        sink.Put(buf, sizeof(buf) - oLeft);
        return ok;
    };
    static const char16_t kReplacementText[] = {kReplacement, 0};
    static const char16_t kDefaultText[] = {u'?', 0};
    RunIconv(cd, reinterpret_cast<const char*>(s), n * sizeof(char16_t), sink, [&](int err, char*& in, size_t& inLeft) {
        const char16_t* at = reinterpret_cast<const char16_t*>(in);
        const size_t unitsLeft = inLeft / sizeof(char16_t);
        // A pair is skipped as one character, and a lone half is flagged so that it can be written
        // as U+FFFD.
        size_t skip = 1;
        bool loneSurrogate = false;
        if (unitsLeft >= 2 && IsHighSurrogate(at[0]) && IsLowSurrogate(at[1]))
            skip = 2;
        else if (unitsLeft >= 1 && IsSurrogate(at[0]))
            loneSurrogate = true;
        // Past an EINVAL or any other error, everything left is skipped. A high half at the very
        // end gives EINVAL with one unit left, and that unit is skipped.
        if (err != EILSEQ || unitsLeft == 0)
            skip = unitsLeft == 0 ? 0 : unitsLeft;
        // A lone half first tries U+FFFD in the page, and only its failure marks the text lost.
        // Anything else writes '?' through the descriptor, or as a raw byte when the page refuses
        // even that.
        if (!(loneSurrogate && putThrough(kReplacementText))) {
            lost = true;
            if (!putThrough(kDefaultText))
                sink.Put(kDefaultChar);
        }
        in += skip * sizeof(char16_t);
        // Falls to 0 once the skip reaches the end of the input.
        inLeft = skip * sizeof(char16_t) >= inLeft ? 0 : inLeft - skip * sizeof(char16_t);
    });
    return sink.Result();
}

// ---- round trips ----------------------------------------------------------------------

// The whole text converted to the page and back, compared with itself.
bool RoundTripsWhole(unsigned page, const char16_t* s, int n)
{
    // lost is not checked here: a '?' put in for a missing character makes the final comparison
    // fail unless the text held '?' there already.
    bool lost = false;
    const int bytes = WideCharToMultiByte(page, s, n, nullptr, 0, &lost);
    // An empty result, or one past INT_MAX, counts as not coming back.
    if (bytes <= 0)
        return false;
    std::string encoded(size_t(bytes), '\0');
    WideCharToMultiByte(page, s, n, encoded.data(), bytes, &lost);
    const int units = MultiByteToWideChar(page, encoded.data(), bytes, nullptr, 0);
    if (units != n)
        return false;
    std::u16string decoded(size_t(units), u'\0');
    MultiByteToWideChar(page, encoded.data(), bytes, decoded.data(), units);
    return std::memcmp(decoded.data(), s, size_t(n) * sizeof(char16_t)) == 0;
}

// Counts, then decodes into a buffer of exactly that size; yields an empty string when the count
// is 0.
std::u16string DecodeAll(unsigned page, const std::string& bytes)
{
    const int units = MultiByteToWideChar(page, bytes.data(), int(bytes.size()), nullptr, 0);
    std::u16string out(size_t(std::max(units, 0)), u'\0');
    if (units > 0)
        MultiByteToWideChar(page, bytes.data(), int(bytes.size()), out.data(), units);
    return out;
}

// 65536 bits, one per BMP unit.
class CUnitSet
{
public:
    // c >> 6 picks one of 1024 words and c & 63 the bit, so 0x41 is bit 1 of word 1; the set takes
    // 8 KiB.
    bool Has(char16_t c) const { return (m_words[c >> 6] >> (c & 63)) & 1; }
    void Add(char16_t c) { m_words[c >> 6] |= uint64_t(1) << (c & 63); }

private:
    uint64_t m_words[0x10000 / 64] = {};
};

// What converting one character at a time tells about a page, learnt once: which BMP characters
// come back as themselves, which of those the decoder holds back until it sees what follows
// (1255 and 1258 join a letter and a following mark into one character), and which such pairs it
// joins. Where the page writes each character in bytes of its own (no shift state) and reads
// them back as it reads each alone, but for those pairs, a text comes back exactly when each
// character does and no joined pair is in it: decided from the tables. Other pages convert the
// whole text.
class CRoundTripTable
{
public:
    // Converts all 65536 BMP units once each. Own pages go through WideCharToMultiByte and
    // DecodeAll; the others go straight through the cached iconv descriptors, which ConvertAlone
    // resets first.
    explicit CRoundTripTable(unsigned page) : m_page(page)
    {
        const bool own = HasOwnConverter(page);
        iconv_t toBytes = own ? CIconvCache::kInvalid : IconvCache().Get(page, false);
        iconv_t toWide = own ? CIconvCache::kInvalid : IconvCache().Get(page, true);
        // Each unit's position in encodings, or -1 for a unit that does not come back.
        std::vector<int32_t> index(0x10000, -1);
        std::vector<std::string> encodings;
        std::vector<char16_t> back, heldBack;
        bool everyOtherHigh = true;
        bool asciiAsItself = true;
        for (uint32_t u = 0; u < 0x10000; ++u) {
            const char16_t c = char16_t(u);
            std::string bytes;
            bool shifts = false;
            bool held = false;
            const bool written = own ? EncodeOwn(c, bytes) : EncodeOne(toBytes, c, bytes, shifts);
            // Every ASCII unit must be written as its own single byte.
            if (c < 0x80)
                asciiAsItself = asciiAsItself && written && bytes == std::string(1, char(c));
            if (!written)
                continue;
            // A single character that needs a closing shift sequence turns the table answers off
            // for the page.
            m_fast = m_fast && !shifts;
            std::u16string decoded;
            // When the decoder fails on a unit's own bytes but DecodeAll's error path still yields
            // that unit, the tables stop answering. A unit that is not yielded is just left out of
            // m_back, and Decide refuses it.
            if (own) {
                decoded = DecodeAll(page, bytes);
            } else if (!DecodeOne(toWide, bytes, decoded, held)) {
                // Read back through the decoder's error path: no table can tell what that does
                // next to other bytes.
                if (DecodeAll(page, bytes) == std::u16string(1, c))
                    m_fast = false;
                continue;
            }
            // A unit that decodes to anything else, or to more than one unit, is left out.
            if (decoded != std::u16string(1, c))
                continue;
            m_back.Add(c);
            index[c] = int32_t(encodings.size());
            encodings.push_back(bytes);
            back.push_back(c);
            if (held)
                heldBack.push_back(c);
            if (c >= 0x80) {
                m_writesBeyondAscii = true;
                // Every non-ASCII unit that comes back must use some byte with the high bit set,
                // so an ASCII byte in the output always stands for ASCII.
                everyOtherHigh =
                    everyOtherHigh && std::any_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; });
            }
        }
        m_hasHeldBack = !heldBack.empty();
        // All four must hold. UTF-16 and UTF-32 fail the first, since they write ASCII in two or
        // four bytes, and a page of ASCII alone fails the third.
        m_ansiCapable = asciiAsItself && everyOtherHigh && m_writesBeyondAscii && ReadsAsciiAsItself();
        if (m_hasHeldBack)
            FindJoinedPairs(back, heldBack, encodings, index);
        // m_plain is the units that come back minus those some held-back unit was seen to join.
        for (uint32_t w = 0; w < 0x10000; ++w)
            if (m_back.Has(char16_t(w)) && !m_joins.Has(char16_t(w)))
                m_plain.Add(char16_t(w));
        // The SSE2 skip in Decide is allowed only when all 128 ASCII units are plain.
        for (char16_t c = 0; c < 0x80; ++c)
            m_asciiPlain = m_asciiPlain && m_plain.Has(c);
    }

    bool IsAnsiCapable() const { return m_ansiCapable; }
    bool Joins(char16_t c) const { return m_joins.Has(c); }

    // True or false as converting s both ways would say; nothing where only that can tell.
    std::optional<bool> Decide(const char16_t* s, size_t n)
    {
        // No answer here sends the caller to RoundTripsWhole.
        if (!m_fast)
            return std::nullopt;
        for (size_t i = 0; i < n; ++i) {
#if defined(__SSE2__)
            // Runs of ASCII, most of a project's markup, eight units at a time.
            if (m_asciiPlain) {
                // And-ing with FF80 zeroes any unit below 0x80: 'A' (0x41) compares equal to zero,
                // while 0xE9 leaves 0x80 and stops the run.
                const __m128i high = _mm_set1_epi16(short(0xFF80));
                while (n - i >= 8) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128())) != 0xFFFF)
                        break;
                    i += 8;
                }
                // With fewer than 8 units left, the unit at i falls through to the checks below
                // one at a time.
                if (i == n)
                    break;
            }
#endif
            const char16_t c = s[i];
            if (m_plain.Has(c))
                continue;
            if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
                // Beyond the BMP: asked one by one, where no neighbour can join it.
                if (m_hasHeldBack)
                    return std::nullopt;
                // The answer for each pair is remembered in m_supplementary.
                if (!SupplementaryComesBack(s + i))
                    return false;
                ++i;
                continue;
            }
            // A lone half, or any unit that does not come back alone, fails here.
            if (!m_back.Has(c))
                return false;
            // Only a unit that comes back but joins reaches here; it fails only after the very
            // unit it was seen to join with.
            if (i > 0 && m_joinedPairs.count(uint32_t(s[i - 1]) << 16 | c))
                return false;
        }
        return true;
    }

private:
    // Pairs tried at most while learning a page that joins characters.
    static constexpr size_t kMaxPairs = size_t(1) << 21;

    bool EncodeOwn(char16_t c, std::string& bytes) const
    {
        char buf[8];
        bool lost = false;
        // Eight bytes hold any one unit's output, four at most (UTF-32); an unwritable or replaced
        // unit counts as not written.
        const int n = WideCharToMultiByte(m_page, &c, 1, buf, int(sizeof(buf)), &lost);
        bytes.assign(buf, size_t(std::max(n, 0)));
        return n > 0 && !lost;
    }

    // in through iconv from its initial state, then the flush back to it; false on any error.
    // beforeFlush and total count the output bytes before the flush and in all.
    static bool ConvertAlone(iconv_t cd, const char* in, size_t inLeft, char* out, size_t room, size_t& beforeFlush,
                             size_t& total)
    {
        char* source = const_cast<char*>(in);
        char* o = out;
        size_t oLeft = room;
        // The reset keeps the previous unit's state out of this conversion, and the flush after it
        // appends the bytes that return to the initial state.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &source, &inLeft, &o, &oLeft) == size_t(-1))
            return false;
        beforeFlush = room - oLeft;
        if (iconv(cd, nullptr, nullptr, &o, &oLeft) == size_t(-1))
            return false;
        total = room - oLeft;
        return true;
    }

    // c alone through iconv, as WideCharToMultiByte writes it; shifts is set when the page
    // needs bytes at the end to return to its initial state.
    static bool EncodeOne(iconv_t cd, char16_t c, std::string& bytes, bool& shifts)
    {
        char buf[32];
        size_t written = 0, total = 0;
        if (!ConvertAlone(cd, reinterpret_cast<const char*>(&c), sizeof(c), buf, sizeof(buf), written, total))
            return false;
        // Set when the flush itself wrote bytes.
        shifts = total != written;
        bytes.assign(buf, total);
        return true;
    }

    // bytes through iconv without error; held is set when nothing came out before the end.
    static bool DecodeOne(iconv_t cd, const std::string& bytes, std::u16string& decoded, bool& held)
    {
        char16_t buf[16];
        size_t before = 0, total = 0;
        if (!ConvertAlone(cd, bytes.data(), bytes.size(), reinterpret_cast<char*>(buf), sizeof(buf), before, total))
            return false;
        decoded.assign(buf, total / sizeof(char16_t));
        // The decoder produced nothing until the flush: it waited to see whether a following
        // character joins.
        held = before == 0 && !decoded.empty();
        return true;
    }

    // Each of bytes 0 to 7F must decode alone to its own unit; then all 128 units must encode to
    // the same 128 bytes and decode back together.
    bool ReadsAsciiAsItself() const
    {
        char16_t all[0x80];
        std::string expected;
        for (int b = 0; b < 0x80; ++b) {
            all[b] = char16_t(b);
            expected += char(b);
            const std::u16string one = DecodeAll(m_page, std::string(1, char(b)));
            if (one != std::u16string(1, char16_t(b)))
                return false;
        }
        // Together, too: no state may build up between them.
        char bytes[0x100];
        bool lost = false;
        const int n = WideCharToMultiByte(m_page, all, 0x80, bytes, int(sizeof(bytes)), &lost);
        return !lost && n == 0x80 && std::memcmp(bytes, expected.data(), 0x80) == 0
            && DecodeAll(m_page, expected) == std::u16string(all, 0x80);
    }

    // Tries each character that comes back after each one the decoder holds back, first all
    // of them after one another, then pair by pair where that shows a join.
    void FindJoinedPairs(const std::vector<char16_t>& back, const std::vector<char16_t>& heldBack,
                         const std::vector<std::string>& encodings, const std::vector<int32_t>& index)
    {
        // Too many pairs to try: the tables stop answering for this page instead.
        if (back.size() * heldBack.size() > kMaxPairs) {
            m_fast = false;
            return;
        }
        // One DecodeAll covers every held-back unit followed by second. Only when that result
        // differs is each pair tried on its own, and a pair that decodes to anything but its two
        // units is recorded.
        for (const char16_t second : back) {
            const std::string& after = encodings[size_t(index[second])];
            std::string bytes;
            std::u16string expected;
            for (const char16_t first : heldBack) {
                bytes += encodings[size_t(index[first])] + after;
                expected += first;
                expected += second;
            }
            if (DecodeAll(m_page, bytes) == expected)
                continue;
            for (const char16_t first : heldBack) {
                const std::u16string pair{first, second};
                if (DecodeAll(m_page, encodings[size_t(index[first])] + after) != pair) {
                    m_joinedPairs.insert(uint32_t(first) << 16 | second);
                    m_joins.Add(second);
                }
            }
        }
    }

    bool SupplementaryComesBack(const char16_t* pair)
    {
        // The key is the high half in the upper 16 bits and the low half below.
        const char32_t key = char32_t(pair[0]) << 16 | pair[1];
        const auto found = m_supplementary.find(key);
        if (found != m_supplementary.end())
            return found->second;
        const bool back = RoundTripsWhole(m_page, pair, 2);
        m_supplementary.emplace(key, back);
        return back;
    }

    unsigned m_page;
    // Whether Decide may answer from the tables at all.
    bool m_fast = true;
    bool m_ansiCapable = false;
    bool m_writesBeyondAscii = false;
    bool m_hasHeldBack = false;
    bool m_asciiPlain = true;
    // Units that come back as themselves when converted alone.
    CUnitSet m_back;
    // Units that some held-back unit was seen to join when it came right before them.
    CUnitSet m_joins;
    // Comes back and joins with no neighbour: the common case, one test.
    CUnitSet m_plain;
    // Joined pairs, as the first unit << 16 | the second.
    std::unordered_set<uint32_t> m_joinedPairs;
    std::unordered_map<char32_t, bool> m_supplementary;
};

// Tables are learnt for a page when it is first asked about (a few tens of milliseconds).
CRoundTripTable& RoundTripTable(unsigned page)
{
    // One table per page, built on first request and kept for the rest of the run, so the returned
    // reference stays valid.
    static std::unordered_map<unsigned, std::unique_ptr<CRoundTripTable>> tables;
    std::unique_ptr<CRoundTripTable>& table = tables[page];
    if (!table)
        table = std::make_unique<CRoundTripTable>(page);
    return *table;
}

} // namespace

bool IsAnsiCapable(unsigned codePage)
{
    // 0 is refused, since it names the setting itself; a page's first test here builds its table.
    return codePage != CP_ACP && IsUsable(codePage) && RoundTripTable(codePage).IsAnsiCapable();
}

const std::vector<unsigned>& AnsiCapablePages()
{
    // 1252 comes first unconditionally and the rest follow in table order. The list is worked out
    // once, which learns a table for every usable page.
    static const std::vector<unsigned> pages = [] {
        std::vector<unsigned> found{1252};
        for (const CCodePageName& entry : kCodePageNames)
            if (entry.codePage != 1252 && IsAnsiCapable(entry.codePage))
                found.push_back(entry.codePage);
        return found;
    }();
    return pages;
}

bool SetAnsiCodePage(unsigned codePage)
{
    // A refused page leaves the setting as it was.
    if (!IsAnsiCapable(codePage))
        return false;
    g_ansiCodePage = codePage;
    return true;
}

bool RoundTrips(unsigned codePage, const char16_t* src, int srcLength)
{
    // A null or empty text comes back trivially.
    if (!src || srcLength <= 0)
        return true;
    const unsigned page = ResolveCodePage(codePage);
    if (const std::optional<bool> decided = RoundTripTable(page).Decide(src, size_t(srcLength)))
        return *decided;
    return RoundTripsWhole(page, src, srcLength);
}

bool RoundTripsAllItWrites(unsigned codePage) { return HasOwnConverter(ResolveCodePage(codePage)); }

// Asks the resolved page's table, which is built on first request.
bool JoinsWithPrevious(unsigned codePage, char16_t c) { return RoundTripTable(ResolveCodePage(codePage)).Joins(c); }

unsigned AnsiCodePage() { return g_ansiCodePage; }

bool IsCodePageAvailable(unsigned codePage) { return codePage == CP_ACP || IsUsable(codePage); }

int MultiByteToWideChar(unsigned codePage, const char* src, int srcLength, char16_t* out, int outRoom,
                        CUnreadBytes* unread)
{
    // Every refusal returns 0: null source, zero length, a length below -1, or negative room.
    if (!src || srcLength == 0 || srcLength < -1 || outRoom < 0)
        return 0;
    // -1 reads up to the NUL and includes it, so "ab" gives n of 3 and a count that includes the
    // terminator.
    const size_t n = srcLength == -1 ? std::strlen(src) + 1 : size_t(srcLength);
    const unsigned page = ResolveCodePage(codePage);
    // A room of 0 only counts, whatever out points to.
    CSink<char16_t> sink{outRoom == 0 ? nullptr : out, outRoom};
    const auto* bytes = reinterpret_cast<const unsigned char*>(src);
    if (HasOwnConverter(page)) {
        // Every byte gives at most one unit, so a buffer of n units always holds the result.
        const bool direct = sink.out && size_t(outRoom) >= n;
        // Otherwise the units are decoded into scratch and copied through sink, which counts or
        // reports the overflow. UTF-16 of 3 bytes gives 2 units, within n.
        std::vector<char16_t> scratch(direct ? 0 : n + 1);
        char16_t* target = direct ? out : scratch.data();
        size_t produced = 0;
        switch (page) {
        case 65001: produced = DecodeUtf8(bytes, n, target, unread); break;
        case 1252: produced = Decode1252(bytes, n, target); break;
        case 28591: produced = DecodeLatin1(bytes, n, target); break;
        case 1200:
        case 1201: produced = DecodeUtf16(bytes, n, target, page == 1201, unread); break;
        // Only 12000 and 12001 reach the default among the pages HasOwnConverter takes.
        default: produced = DecodeUtf32(bytes, n, target, page == 12001, unread); break;
        }
        // The bound above guarantees the direct path fits, so sink is bypassed.
        if (direct)
            return int(produced);
        sink.Put(target, produced);
        return sink.Result();
    }
    // The resolved page is usable, so its toward-UTF-16 descriptor opened.
    return DecodeIconv(IconvCache().Get(page, true), src, n, sink, unread);
}

int Utf8ToUtf16InPlace(const char* src, int n, char16_t* out, CUnreadBytes* unread)
{
    // No room is given: out must hold n units, and DecodeUtf8 may write over src itself; a length
    // of -1 is refused.
    if (!src || n <= 0)
        return 0;
    return int(DecodeUtf8(reinterpret_cast<const unsigned char*>(src), size_t(n), out, unread));
}

int WideCharToMultiByte(unsigned codePage, const char16_t* src, int srcLength, char* out, int outRoom,
                        bool* usedDefaultChar)
{
    // Cleared first, so every early return reports no loss.
    if (usedDefaultChar)
        *usedDefaultChar = false;
    if (!src || srcLength == 0 || srcLength < -1 || outRoom < 0)
        return 0;
    size_t n = size_t(srcLength);
    // Counts units up to the NUL and includes it, as the decoding side does.
    if (srcLength == -1) {
        n = 0;
        while (src[n])
            ++n;
        ++n;
    }
    const unsigned page = ResolveCodePage(codePage);
    CSink<char> sink{outRoom == 0 ? nullptr : out, outRoom};
    bool lost = false;
    int result = 0;
    switch (page) {
    case 65001: result = EncodeUtf8(src, n, sink); break;
    case 1252:
    case 28591: result = EncodeSingleByte(page, src, n, sink, lost); break;
    case 1200:
    case 1201: result = EncodeUtf16(src, n, sink, page == 1201); break;
    case 12000:
    case 12001: result = EncodeUtf32(src, n, sink, page == 12001); break;
    // Every other resolved page is usable, so its descriptor from UTF-16 opened.
    default: result = EncodeIconv(IconvCache().Get(page, false), src, n, sink, lost); break;
    }
    // Reported for every page, stateful ones included, so that a lossy save is never silent.
    if (usedDefaultChar)
        *usedDefaultChar = lost;
    return result;
}
