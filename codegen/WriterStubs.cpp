// TEMPORARY link-time stand-ins for the file writers that have not landed yet. Each writer's
// task deletes its definitions here when its own implementation arrives.

#include "codegen/ApplicationData.h"

bool CApplicationDataWriter::WriteApplicationData(QString&)
{
    static_cast<void>(m_context);
    return true;
}
