#include "codegen/GenContext.h"

#include "model/MoxDoc.h"
#include "platform/MessageSink.h"

#include <QFileInfo>

QString CGenContext::ProjectDirectory() const
{
    const QString& path = m_doc.GetPathName();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

void CGenContext::Report(const QString& text) const { ShowMessage(text); }
