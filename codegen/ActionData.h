#pragma once
// hmi_action_data.dac: events, action groups, timer actions and set actions.

#include "codegen/GenContext.h"

#include <QString>

class CActionDataWriter
{
public:
    explicit CActionDataWriter(const CGenContext& context) : m_context(context) {}
    // Appends the file's body to out; false when the project has a problem (reported).
    bool WriteActionData(QString& out);

private:
    const CGenContext& m_context;
};
