#pragma once
// hmi_element_id.h: the enumeration of every element identifier, then the settings and count
// macros of the project.

#include "codegen/GenContext.h"

#include <QString>

class CElementIdWriter
{
public:
    explicit CElementIdWriter(const CGenContext& context) : m_context(context) {}
    // Appends the header's body to out; false when the project has a problem (reported).
    bool WriteElementIdHeader(QString& out);

private:
    const CGenContext& m_context;
};
