#pragma once
// What the file writers of one Generate run share: the document they read, the output
// folder, and the one way they tell the user of a problem in the project.

#include <QString>

class CMoxDoc;

class CGenContext
{
public:
    CGenContext(CMoxDoc& doc, const QString& outputDir) : m_doc(doc), m_outputDir(outputDir) {}

    CMoxDoc& Doc() const { return m_doc; }
    // Full path ending with '/'.
    const QString& OutputDirectory() const { return m_outputDir; }
    // Folder of the project file (no trailing '/'); empty for a project never saved.
    QString ProjectDirectory() const;
    // Shows text through the message sink; the writer goes on so one run shows every message.
    void Report(const QString& text) const;

private:
    CMoxDoc& m_doc;
    QString m_outputDir;
};
