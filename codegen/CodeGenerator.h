#pragma once
// The "Generate Code" command: writes hmi_element_id.h, hmi_action_data.dac and
// hmi_application_data.dac, and the two font files when generate_font is "true", all or none;
// ends with "Generate C Code at <folder>" or "Generate failure!".

#include "model/MoxDoc.h"
#include "platform/FileWrite.h"

#include <QIODevice>
#include <QString>

class CCodeGenerator : public ICodeGenerator
{
public:
    // Runs the whole command on doc; true when every file was written.
    bool OnGenerateCode(CMoxDoc& doc) override;

    // The project's output folder for sourcePath, always ending with '/'; empty when it
    // cannot be composed (the caller reports it): a relative or empty source path needs the
    // folder of a saved project, never the program's or the current one.
    static QString GetOutputDirectory(const CMoxDoc& doc, const QString& sourcePath);
};

// Converts text to the ANSI code page ('?' for what it cannot hold); false when it cannot.
bool EncodeText(const QString& text, QByteArray& bytes);
// Converts text to the ANSI code page ('?' for what it cannot hold) and writes it to device;
// false on any conversion or write failure.
bool WriteTextToDevice(QIODevice& device, const QString& text);
// Writes text to path so that a failed write leaves the old file as it was; failure (when
// given) then says why the file could not be written.
bool WriteTextFile(const QString& path, const QString& text, CWriteFailure* failure = nullptr);
