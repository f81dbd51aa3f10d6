/*
 * Extends the window fixture so each test opens a fresh copy of the preview sample project in its
 * own temporary folder and records the document's hints from then on. Tests drive the canvas with
 * mouse and key events sent straight to a widget. They then read results back through painted
 * pixels, stored element geometry, tracker frames and the recorded hints. TearDown returns the
 * document to edit mode before the base class runs, so the next test, which shares the same
 * window, starts from editing.
 */
#pragma once
// The real main window with the preview's sample project open, and mouse and key helpers
// for the canvas.

#include "PreviewFixture.h"
#include "model/ModelTypes.h"
#include "model/RecordingObserver.h"
#include "ui/FormViewInfoRight.h"
#include "ui/NaviViewLeft.h"
#include "ui/UiFixture.h"
#include "ui/preview/PreviewDlg.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>

class PreviewCanvasTest : public CUiTest
{
protected:
    void SetUp() override
    {
        CUiTest::SetUp();
        // m_dir belongs to the base fixture. The copy gets owner read and write permissions, so
        // the project can be saved over.
        ASSERT_TRUE(App()->OpenDocumentFile(CopyPreviewProject(m_dir.path())));
        // Clearing the flag after opening means that any later IsModified check reflects only the
        // test's own edits.
        Doc()->SetModifiedFlag(false);
        Doc()->AddObserver(&m_hints);
    }
    void TearDown() override
    {
        Doc()->RemoveObserver(&m_hints);
        // The observer is detached first, so the mode switch below is not recorded into a log that
        // is about to go away.
        if (Doc()->GetMode() != MODE_EDIT)
            Doc()->SetMode(MODE_EDIT);
        CUiTest::TearDown();
    }

    static CFormViewInfoRight* Right() { return Frame()->RightView(); }

    // The Application preview showing page.
    static CPreviewDlg* ShowPage(const QString& page)
    {
        // Through the tab control, as a user switches tabs, so screenshots show the right tab.
        Frame()->LeftView()->Tabs()->setCurrentIndex(TAB_APPLICATION);
        Doc()->SetAppSelection({"proj", "proj", "pages", "pages", "page", page}, false);
        return Right()->AppPreview();
    }

    static void Mouse(QWidget* widget, QEvent::Type type, QPoint point)
    {
        // buttons is the set held after the event: empty on release, left otherwise, so a move
        // reads as a drag with the left button down. The button argument is the one that changed,
        // and a move has none.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        // sendEvent delivers synchronously, so the widget has handled the event before the helper
        // returns.
        QCoreApplication::sendEvent(widget, &event);
    }
    static void Click(QWidget* widget, QPoint point)
    {
        Mouse(widget, QEvent::MouseButtonPress, point);
        Mouse(widget, QEvent::MouseButtonRelease, point);
    }
    static void Drag(QWidget* widget, QPoint from, QPoint to)
    {
        Mouse(widget, QEvent::MouseButtonPress, from);
        // One move straight to the end point, with no steps in between, so the widget sees a
        // single jump from from to to.
        Mouse(widget, QEvent::MouseMove, to);
        Mouse(widget, QEvent::MouseButtonRelease, to);
    }
    static void Key(QWidget* widget, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
    }
    // grab renders the widget into a pixmap, so the pixel is what the widget paints at point,
    // given in widget coordinates.
    static QRgb PixelOf(QWidget* widget, QPoint point) { return widget->grab().toImage().pixel(point); }
    // The element's stored "x,y,width,height".
    static QString StoredGeometry(const QString& type, const QString& name)
    {
        QStringList values;
        for (const char* key : {"x", "y", "width", "height"})
            values << Doc()->GetElementValue(type, name, QLatin1String(key));
        // Joined in x, y, width, height order, for example "10,20,100,30", so one string
        // comparison checks the whole frame.
        return values.join(',');
    }
    // The frame of the element's tracker in the canvas's scene.
    static CTrackRect TrackerRect(const CPreviewDlg* preview, const QString& type, const QString& name)
    {
        QList<CElementImage*> found;
        CollectMatching(preview->EditScene(), type, name, found);
        // Gives a default CTrackRect unless exactly one element matches and that one has a
        // tracker. A duplicated name and an element without a tracker both fall to the default.
        return found.size() == 1 && found[0]->m_tracker ? found[0]->m_tracker->m_rect : CTrackRect{};
    }

    // Where the tests leave their screenshots.
    static QString OutputPath(const QString& file)
    {
        // mkpath succeeds when the folder already exists, so every call can make sure of it.
        QDir().mkpath(QStringLiteral(ZL_TEST_OUTPUT_DIR));
        return QDir(QStringLiteral(ZL_TEST_OUTPUT_DIR)).filePath(file);
    }

    QList<CRecordedDocHint> HintsNumbered(int number) const
    {
        // Filters the hints recorded since SetUp by their number and keeps them in the order they
        // arrived.
        QList<CRecordedDocHint> found;
        for (const CRecordedDocHint& hint : m_hints.hints)
            if (hint.hint == number)
                found << hint;
        return found;
    }

    CRecordingObserver m_hints;
};
