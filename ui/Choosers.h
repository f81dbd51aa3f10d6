#pragma once
// The one seam of the user interface for choosers and modal dialogs. The program installs
// the implementation on Qt dialogs; tests install CScriptedChoosers, which answers from a
// script and never blocks.

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <QFont>

#include <functional>
#include <memory>

class CMoxDoc;
class QDialog;
class QFileDialog;
class QWidget;

// What the font chooser answers, in the terms the project stores.
struct CChosenFont
{
    QString faceName;
    int height = 0;    // character cell height in pixels
    int pointSize = 0; // whole points
    int weight = 400;  // kChosenFontNormal or kChosenFontBold
    int charSet = 0;
    bool italic = false;
    bool strikeout = false;
    bool underline = false;
    QColor colour = Qt::black;
};

constexpr int kChosenFontNormal = 400;
constexpr int kChosenFontBold = 700;

// The font dialog's starting font for font, and what a chosen font gives the project; the
// character set and colour of font are kept.
QFont FontOfChoice(const CChosenFont& font);
// The font a font element stores, as the font dialog starts from it; false when the document
// cannot read the element.
bool ReadChosenFont(CMoxDoc& doc, const QString& type, const QString& name, CChosenFont& font);
// The face of font stays when the chosen family is openedFamily, the one the dialog opened on.
void TakeFontChoice(const QFont& chosen, CChosenFont& font, const QString& openedFamily = QString());

// One character range of a font: lower and upper bound as the grid shows them.
using CFontRangeTexts = QList<QPair<QString, QString>>;

class IChoosers
{
public:
    virtual ~IChoosers() = default;
    // colour in: the current one; out: the chosen one. False when cancelled.
    virtual bool PickColor(QColor& colour) = 0;
    virtual bool ChooseFont(CChosenFont& font) = 0;
    // ranges in: the font's ranges; out: the edited ones. False when cancelled.
    virtual bool ChooseFontRanges(CFontRangeTexts& ranges) = 0;
    // kind: 0 screen elements, 1 events, 4 containers. name out: the chosen element of doc.
    virtual bool SelectElement(CMoxDoc& doc, int kind, QString& name) = 0;
    // startFolder: where the picker opens. path out: the chosen full path.
    virtual bool ChooseImageFile(const QString& startFolder, QString& path) = 0;
    virtual bool ChooseDirectory(const QString& startFolder, QString& path) = 0;
    // path in: the proposed name (may be empty); out: the chosen full path.
    virtual bool GetOpenFileName(QWidget* parent, QString& path) = 0;
    virtual bool GetSaveFileName(QWidget* parent, QString& path) = 0;
    // The modal Run dialog over parent (the main window) for the whole run of doc.
    virtual void RunRunDialog(QWidget* parent, CMoxDoc& doc) = 0;
    // Any other modal dialog (the about box); returns the dialog's result.
    virtual int RunModal(QDialog& dialog) = 0;
};

// The image-file picker, opening in startFolder: Qt's own dialog, its filter matched without
// regard to case.
std::unique_ptr<QFileDialog> MakeImageFileDialog(const QString& startFolder = QString());

// Installs choosers (not owned); null restores the Qt dialogs.
void SetChoosers(IChoosers* choosers);
IChoosers& Choosers();

// The implementation on Qt dialogs.
class CDialogChoosers : public IChoosers
{
public:
    bool PickColor(QColor& colour) override;
    bool ChooseFont(CChosenFont& font) override;
    bool ChooseFontRanges(CFontRangeTexts& ranges) override;
    bool SelectElement(CMoxDoc& doc, int kind, QString& name) override;
    bool ChooseImageFile(const QString& startFolder, QString& path) override;
    bool ChooseDirectory(const QString& startFolder, QString& path) override;
    bool GetOpenFileName(QWidget* parent, QString& path) override;
    bool GetSaveFileName(QWidget* parent, QString& path) override;
    void RunRunDialog(QWidget* parent, CMoxDoc& doc) override;
    int RunModal(QDialog& dialog) override;
};

// Answers from queues filled by a test; an empty queue answers "cancelled". Every call is
// recorded by name in calls, in order.
class CScriptedChoosers : public IChoosers
{
public:
    bool PickColor(QColor& colour) override { return Take("PickColor", colours, colour); }
    bool ChooseFont(CChosenFont& font) override { return Take("ChooseFont", fonts, font); }
    bool ChooseFontRanges(CFontRangeTexts& ranges) override { return Take("ChooseFontRanges", fontRanges, ranges); }
    bool SelectElement(CMoxDoc&, int kind, QString& name) override
    {
        elementKinds << kind;
        return Take("SelectElement", elementNames, name);
    }
    bool ChooseImageFile(const QString& startFolder, QString& path) override
    {
        pickerFolders << startFolder;
        return Take("ChooseImageFile", imageFiles, path);
    }
    bool ChooseDirectory(const QString& startFolder, QString& path) override
    {
        pickerFolders << startFolder;
        return Take("ChooseDirectory", directories, path);
    }
    bool GetOpenFileName(QWidget*, QString& path) override { return Take("GetOpenFileName", openFiles, path); }
    bool GetSaveFileName(QWidget*, QString& path) override { return Take("GetSaveFileName", saveFiles, path); }
    void RunRunDialog(QWidget* parent, CMoxDoc& doc) override
    {
        calls << QStringLiteral("RunRunDialog");
        runDialogParent = parent;
        if (onRunDialog)
            onRunDialog(&doc);
    }
    int RunModal(QDialog& dialog) override;

    QStringList calls;
    QList<QColor> colours;
    QList<CChosenFont> fonts;
    QList<CFontRangeTexts> fontRanges;
    QStringList elementNames;
    QList<int> elementKinds;
    QStringList imageFiles;
    QStringList directories;
    // The folders the image and folder pickers were opened in, in order.
    QStringList pickerFolders;
    QStringList openFiles;
    QStringList saveFiles;
    // Called while the "modal" Run dialog stands, so a test can act during a run.
    std::function<void(CMoxDoc*)> onRunDialog;
    QWidget* runDialogParent = nullptr;
    // Called with each dialog given to RunModal; its result is returned (0 when unset).
    std::function<int(QDialog&)> onModal;
    QStringList modalTitles;

private:
    template <typename T> bool Take(const char* name, QList<T>& queue, T& out)
    {
        calls << QString::fromLatin1(name);
        if (queue.isEmpty())
            return false;
        out = queue.takeFirst();
        return true;
    }
};
