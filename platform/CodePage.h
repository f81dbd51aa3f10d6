#pragma once
// Conversions between multi-byte text and UTF-16 by Windows code-page number, on iconv.
// Semantics follow what stored files rely on: flags 0, never aborting, U+FFFD for an
// undecodable byte, '?' as the default character with a loss flag when encoding.

#include <cstdint>
#include <vector>

// Code page 0 stands for the system's ANSI code page: one program-wide setting.
constexpr unsigned CP_ACP = 0;
constexpr unsigned CP_UTF8 = 65001;

// Takes codePage as the ANSI code page when it can be one (IsAnsiCapable); otherwise keeps the
// page it has and returns false. The default is 1252.
bool SetAnsiCodePage(unsigned codePage);
unsigned AnsiCodePage();

// True for a page that can stand for the system's: this system converts it, it writes ASCII as
// itself and reads each byte below 0x80 as that character, and it writes every other character
// it holds with bytes from 0x80 up among its bytes (874, 932, 936, 949, 950, 1250 to 1258,
// ISO-8859, UTF-8 and the like). Pages whose bytes are all ASCII (UTF-7, ISO-2022, the 7-bit
// national variants, ASCII itself) are not: the loader would take a file of theirs for UTF-8.
bool IsAnsiCapable(unsigned codePage);

// Every page SetAnsiCodePage takes, 1252 (the default) first and the others in ascending order.
// Learnt at the first call, which builds each page's tables (most of a second).
const std::vector<unsigned>& AnsiCapablePages();

// Bytes a conversion to UTF-16 could not read and wrote U+FFFD for: how many, where the first lies
// in the source, and how many units the conversion wrote before it.
struct CUnreadBytes
{
    int64_t count = 0;
    int64_t first = -1;
    int64_t unitsBefore = 0;

    void Note(int64_t at, int64_t units, int64_t bytes)
    {
        if (count == 0) {
            first = at;
            unitsBefore = units;
        }
        count += bytes;
    }
};

// Returns the number of UTF-16 units produced (or needed, with a null output). Where unread is
// given, it learns which bytes were replaced.
int MultiByteToWideChar(unsigned codePage, const char* src, int srcLength, char16_t* out, int outRoom,
                        CUnreadBytes* unread = nullptr);

// Returns the number of bytes produced (or needed, with a null output); sets *usedDefaultChar
// when a character had to be replaced by the default character.
int WideCharToMultiByte(unsigned codePage, const char16_t* src, int srcLength, char* out, int outRoom,
                        bool* usedDefaultChar);

// Decodes n bytes of UTF-8 exactly as MultiByteToWideChar(CP_UTF8) does, in place: the bytes
// may lie in the same buffer as out, provided they start at least n bytes after out's start
// (e.g. a file read into the upper half of its own text buffer). Returns the units written.
int Utf8ToUtf16InPlace(const char* src, int n, char16_t* out, CUnreadBytes* unread = nullptr);

// True when iconv can convert this code page here; other pages behave as code page 0.
bool IsCodePageAvailable(unsigned codePage);

// True when the page (0 or one this system cannot convert: the ANSI page) reads every character
// it writes without the default character back as itself, whatever stands around it: the pages
// converted here rather than by iconv (1252, ISO-8859-1, UTF-8, UTF-16, UTF-32). Sound text (no
// lone surrogate, which these write as U+FFFD) that such a page writes without loss needs no
// RoundTrips.
bool RoundTripsAllItWrites(unsigned codePage);

// True when src converted to codePage (WideCharToMultiByte) reads back as src
// (MultiByteToWideChar). Decided without converting, from tables the page's first question
// builds, where the page writes each character in bytes of its own; other pages convert.
bool RoundTrips(unsigned codePage, const char16_t* src, int srcLength);

// True when the page reads c back joined with some character written before it, as one other
// character (1255 and 1258 read a letter and a following mark so): RoundTrips then tells, for the
// pair, whether c may follow a given character. Known from the same tables; false where the page
// has none (it converts whole texts).
bool JoinsWithPrevious(unsigned codePage, char16_t c);
