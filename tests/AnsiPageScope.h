#pragma once
// Sets the ANSI code page for a test and puts back the page every test assumes, 1252, however
// the test ends.

#include "platform/CodePage.h"

class CAnsiPageScope
{
public:
    explicit CAnsiPageScope(unsigned page = 1252) { SetAnsiCodePage(page); }
    ~CAnsiPageScope() { SetAnsiCodePage(1252); }
    CAnsiPageScope(const CAnsiPageScope&) = delete;
    CAnsiPageScope& operator=(const CAnsiPageScope&) = delete;

    // False, keeping the page, for a page that cannot be the ANSI page.
    bool Set(unsigned page) { return SetAnsiCodePage(page); }
};
