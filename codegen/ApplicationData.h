#pragma once
// hmi_application_data.dac: images, texts, fills, containers, pages and layers.

#include "codegen/GenContext.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CKitImage;

// ---- Pictures as 1-bit arrays

// Packs a width x height picture into bands of 8 rows from the top: byte b * width + x holds
// column x of band b, bit j row 8b + j; a bit is 1 for a light pixel ((R + G + B) / 3 >= 128).
// buffer must hold width * ((height + 7) / 8) bytes; false without an image or such a buffer.
bool PackMonoBitmap(const CKitImage* image, int width, int height, std::vector<uint8_t>* buffer);
// The C array of a packed picture, 16 bytes a row.
QString FormatMonoArray(const QString& arrayName, const std::vector<uint8_t>& buffer, int width, int bands);
// The name paired with path in done, a flat list of (name, path) pairs; "" when none.
QString FindImageByPath(const QStringList& done, const QString& path);

// ---- Shared by the tables

// The initializer items of a text's characters: count entries (the text cut or padded with
// 0x00; the whole text for a negative count), the terminator, and for scroll two more 0x00.
QString TextToCharArray(const QString& text, int count, bool scroll);
// A text's anchor point for its alignment; false, with (0, 0), for an unknown alignment.
bool GetTextAnchorXY(const QString& alignment, const QString& width, const QString& x, const QString& y,
                     uint32_t& anchorX, uint32_t& anchorY);
// "0" for black, a malformed colour or fewer than three parts; "255" for any other colour.
QString FillColorValue(const QString& colour);
// False when name, x or y is empty or x or y is negative: after a message, unless a check before
// the build named a fault of the element's name or position already.
bool CheckNameXY(const CGenContext& context, const QString& name, const QString& x, const QString& y);

class CApplicationDataWriter
{
public:
    explicit CApplicationDataWriter(const CGenContext& context) : m_context(context) {}
    // Appends the file's body to out; false when the project has a problem (reported).
    bool WriteApplicationData(QString& out);

    // Sections and tables; each appends to out and returns false after reporting a problem.
    bool WriteImageData(QString& out);
    bool WriteBitmapCoordTable(bool dynamic, QString& out);
    bool WriteBitmapPropTable(bool dynamic, QString& out);
    bool WriteEditTextData(QStringList& offsets, QString& out);
    bool WriteStaticTextArrays(QString& out);
    bool WriteTextPropTable(bool editable, const QStringList& offsets, QString& out);
    bool WriteTextXyTable(bool editable, bool movable, QString& out);
    bool WriteFillCoordTable(bool dynamic, QString& out);
    bool WriteFillPropTable(bool dynamic, QString& out);
    bool WriteDynContainerTable(QString& out);
    bool WriteContainerChildLists(QString& out);
    bool WriteStaticContainerTable(QString& out);
    bool WritePageContainerLists(QString& out);
    bool WritePageTable(QString& out);
    bool WriteLayerTables(QString& out);

    // The array text of the picture of the image imageName, in imagePath; "" after one message,
    // naming the image, the path and why, when it cannot be opened.
    QString ImageToMonoArray(const QString& imageName, const QString& imagePath);
    // The picture's size; false, with 0 x 0, when it cannot be read.
    bool GetImageFileSize(const QString& imagePath, int& width, int& height);

private:
    // The file a stored image path names: '\' read as '/', relative to the project's folder.
    QString ImageFilePath(const QString& imagePath) const;
    bool LoadImage(const QString& imagePath, CKitImage& image) const;
    // False, after a message naming each, when the project lacks a collection the file reads.
    bool CheckCollections();
    // Values of keys for the elements of type that pass filters, in collection order.
    QStringList Select(const QString& type, const QStringList& keys, const QStringList& filters = {});
    QStringList TextFilters(bool editable, bool movable) const;
    QStringList EditTextValues(const QStringList& keys);
    bool WriteChildLists(const QString& type, const QStringList& names, QString& out);
    int ChildCount(const QString& type, const QString& name) const;
    bool LayerHasPage(int layer);

    const CGenContext& m_context;
    // Sizes of the pictures read so far, by stored path: the data arrays and the property
    // tables both need them, and reading a picture is the dearest step of a run.
    QHash<QString, QSize> m_imageSizes;
};
