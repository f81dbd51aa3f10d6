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

    void Set(unsigned page) { SetAnsiCodePage(page); }
};
