#pragma once
// hmi_application_data.dac: images, texts, fills, containers, pages and layers.

#include "codegen/GenContext.h"

#include <QString>

class CApplicationDataWriter
{
public:
    explicit CApplicationDataWriter(const CGenContext& context) : m_context(context) {}
    // Appends the file's body to out; false when the project has a problem (reported).
    bool WriteApplicationData(QString& out);

private:
    const CGenContext& m_context;
};
