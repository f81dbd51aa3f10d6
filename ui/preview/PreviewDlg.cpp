/*
 * Implements the preview canvas. The edit scene is built by CSceneBuilder from the document's
 * Application or Resource selection and replaced whole after an edit, while RefreshElement
 * rebuilds only the images of one element. Painting goes into a persistent QImage cut to the
 * screen's size, which CScenePainter fills. On the Application tab a press selects and starts a
 * tracker drag, and the release writes the new geometry back to the document; the dragged element
 * is looked up by its path each time, because selection hints may rebuild the scene. On the Event
 * Action tab the timer steps the run and clicks go to the topmost element under the point.
 */
#include "ui/preview/PreviewDlg.h"

#include "model/ActionManager.h"
#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/RunSession.h"
#include "model/SchemaNames.h"
#include "ui/GridEdits.h"
#include "ui/preview/ElementImage.h"
#include "ui/preview/SceneBuilder.h"
#include "ui/preview/ScenePainter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

// Background of the canvas while editing.
const QRgb kEditBackground = qRgb(212, 219, 238);
// The run scene's root takes this as both its name and its type.
const QString kRunRoot = QStringLiteral("prio_screens");
const QString kPagesBranch = QStringLiteral("pages");

// A layer 20000 pixels wide gives 16384; the unsigned minimum comes before the cast, so a huge
// uint32_t can't turn negative as an int.
int ClampSide(uint32_t side) { return static_cast<int>(std::min<uint32_t>(side, kMaxCanvasSide)); }

QPoint PointOf(const QMouseEvent* event) { return event->position().toPoint(); }

} // namespace

CPreviewDlg::CPreviewDlg(CMoxDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    // paintEvent draws the whole canvas, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Move events then arrive with no button held, which UpdateCursor needs.
    setMouseTracking(true);
    m_timer.setInterval(RUN_TIMER_ELAPSE);
    // The timer runs for the widget's whole life on every tab; CRunSession::Step decides whether a
    // tick changed anything.
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(RUN_TIMER_ID); });
    m_timer.start();
    uint32_t width = 0;
    uint32_t height = 0;
    GetLayoutSize(width, height);
    PlaceCanvas(width, height);
    // Only the Application tab builds a scene here; updates are off during the build, and a single
    // repaint follows it.
    if (TabMode() == TAB_APPLICATION) {
        setUpdatesEnabled(false);
        BuildEditScene();
        setUpdatesEnabled(true);
        update();
    }
}

CPreviewDlg::~CPreviewDlg() { m_timer.stop(); }

int CPreviewDlg::TabMode() const { return m_doc.GetTabMode(); }

bool CPreviewDlg::GetLayoutSize(uint32_t& width, uint32_t& height)
{
    // With no enabled layer the size stays 0 x 0. Layers of 800 x 480 and 1024 x 300 give 1024 x
    // 480. The result is true in every case.
    width = height = 0;
    QStringList layers;
    m_doc.GetEnabledLayers(layers);
    for (const QString& layer : layers) {
        uint32_t w = 0;
        uint32_t h = 0;
        m_doc.GetLayerInfo(layer, w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
    return true;
}

void CPreviewDlg::PlaceCanvas(uint32_t width, uint32_t height)
{
    move(0, 0);
    resize(ClampSide(width), ClampSide(height));
}

QSize CPreviewDlg::VisibleCanvasSize() const
{
    const QScreen* shown = screen();
    // Without a screen, as for a widget not yet shown, the full widget size is used.
    return shown != nullptr ? size().boundedTo(shown->virtualSize()) : size();
}

// ---- Edit scene

bool CPreviewDlg::BuildEditScene()
{
    // Only a selection under the pages branch makes this true.
    bool result = false;
    QString type;
    QString name;
    const int tab = m_doc.GetTabMode();
    if (tab == TAB_APPLICATION) {
        type = m_doc.GetAppSelType();
        name = m_doc.GetAppSelName();
        // Any selection under the pages branch shows its whole page at the page layer's size.
        // m_selPath becomes a fixed path ending at that page, so HighlightSelection can strip it
        // from the document path to find the selected element within the page.
        if (m_doc.GetAppSelBranchName() == kPagesBranch) {
            const QString page = m_doc.GetAppSelPageName();
            if (!page.isEmpty()) {
                type = kPageType;
                name = page;
                ResizeToPageLayer(page);
                result = true;
                m_selPath = {
                    QStringLiteral("proj"), QStringLiteral("proj"), kPagesBranch, kPagesBranch, kPageType, page};
            }
        } else if (!type.isEmpty() && !name.isEmpty()) {
            // Otherwise the selected element itself is the scene's root, and its document path is
            // kept.
            m_doc.GetAppSelPath(m_selPath);
        }
    } else if (tab == TAB_RESOURCE) {
        type = m_doc.GetResSelType();
        name = m_doc.GetResSelName();
        if (!type.isEmpty() && !name.isEmpty())
            m_doc.GetResSelPath(m_selPath);
    }
    // Without a type and a name the previous scene stays as it was.
    if (type.isEmpty() || name.isEmpty())
        return result;
    ReplaceEditScene(type, name);
    if (tab == TAB_APPLICATION)
        HighlightSelection();
    return result;
}

void CPreviewDlg::ReplaceEditScene(const QString& type, const QString& name)
{
    // A drag in progress ends with the old scene.
    m_trackPath.clear();
    m_editScene = std::make_unique<CElementImage>();
    CSceneBuilder(m_doc).BuildPreviewItem(m_editScene.get(), type, name, true);
}

void CPreviewDlg::ResizeToPageLayer(const QString& page)
{
    // The page's layer property names the layer whose size the canvas takes; a layer GetLayerInfo
    // can't find leaves the canvas as it is.
    const QString layer = m_doc.GetElementProperty(kPageType, page, QStringLiteral("layer"), kValue);
    uint32_t width = 0;
    uint32_t height = 0;
    if (!m_doc.GetLayerInfo(layer, width, height))
        return;
    // The clamped sizes are compared, so a layer over kMaxCanvasSide that hasn't changed causes no
    // new placement.
    if (size() != QSize(ClampSide(width), ClampSide(height))) {
        PlaceCanvas(width, height);
        update();
    }
}

bool CPreviewDlg::RebuildEditScene()
{
    const int tab = TabMode();
    if ((tab != TAB_APPLICATION && tab != TAB_RESOURCE) || m_selPath.size() < 2)
        return false;
    // m_selPath ends with the scene root's pair: [..., "page", "Main"] gives the type "page" and
    // the name "Main".
    const QString type = m_selPath[m_selPath.size() - 2];
    const QString name = m_selPath.last();
    if (type.isEmpty() || name.isEmpty())
        return false;
    // The edit may have moved the page to another layer or resized its layer.
    const bool page = tab == TAB_APPLICATION && type == kPageType;
    if (page)
        ResizeToPageLayer(name);
    ReplaceEditScene(type, name);
    return page;
}

void CPreviewDlg::HighlightSelection()
{
    // Only the Application tab marks its selection: a resource is shown alone.
    if (!m_editScene || TabMode() != TAB_APPLICATION)
        return;
    QStringList docPath;
    m_doc.GetAppSelPath(docPath);
    QStringList relative;
    // When the document path can't be taken relative to m_selPath, the trackers keep their styles.
    if (!StripPathPrefix(docPath, m_selPath, relative, 2))
        return;
    // A relative path not found in the scene gives null, and SetTrackerStyles then changes
    // nothing.
    SetTrackerStyles(m_editScene.get(), FindByPath(m_editScene.get(), relative));
}

void CPreviewDlg::RefreshElement(const QStringList& payload, bool rebuildContainers)
{
    if (payload.size() < 2 || !m_editScene)
        return;
    const QString& type = payload[0];
    const QString& name = payload[1];
    QList<CElementImage*> matching;
    // Every image of this type and name is refreshed, because CollectMatching gathers each copy in
    // the scene.
    CollectMatching(m_editScene.get(), type, name, matching);
    // Only a container rebuilds its layers, and only when asked; any other image is refilled in
    // place without recursion.
    const bool recursive = rebuildContainers && type == kContainerType;
    CSceneBuilder builder(m_doc);
    for (CElementImage* image : matching) {
        if (recursive)
            image->DeleteAllLayers();
        builder.BuildPreviewItem(image, type, name, recursive);
    }
    if (!matching.isEmpty())
        HighlightSelection();
}

// ---- Painting

void CPreviewDlg::paintEvent(QPaintEvent*)
{
    const QSize visible = VisibleCanvasSize();
    if (visible.isEmpty())
        return;
    // The canvas is reallocated only when the visible size changes; the old pixels are copied to
    // its top left.
    if (m_canvas.size() != visible) {
        // What a run painted stays where nothing new covers it, also across a resize.
        QImage resized(visible, QImage::Format_RGB32);
        resized.fill(kEditBackground);
        if (!m_canvas.isNull()) {
            QPainter copy(&resized);
            copy.drawImage(0, 0, m_canvas);
        }
        m_canvas = resized;
        // A canvas too large for the memory left stays unpainted.
        if (m_canvas.isNull())
            return;
    }
    // In edit mode each paint starts from a blank background; otherwise a run's earlier pixels
    // stay under the new painting.
    if (m_doc.GetMode() == MODE_EDIT)
        m_canvas.fill(kEditBackground);
    const int tab = m_doc.GetTabMode();
    CScenePainter painter(m_doc, m_canvas);
    // The run scene is painted without trackers.
    if (tab == TAB_APPLICATION || tab == TAB_RESOURCE) {
        painter.PaintElement(m_editScene.get());
        painter.DrawTrackers(m_editScene.get());
    } else if (tab == TAB_EVENT_ACTION) {
        painter.PaintElement(m_runScene.get());
    }
    // The temporary QPainter ends its painting at the end of this statement.
    QPainter(this).drawImage(0, 0, m_canvas);
}

// ---- Mouse and keys

void CPreviewDlg::mousePressEvent(QMouseEvent* event)
{
    // A press on the Resource tab does nothing beyond the base class; kind 0 is a button press.
    if (event->button() == Qt::LeftButton) {
        const int tab = TabMode();
        if (tab == TAB_APPLICATION)
            OnEditPress(PointOf(event));
        else if (tab == TAB_EVENT_ACTION)
            SendButtonEvent(m_runScene.get(), PointOf(event), 0);
    }
    QWidget::mousePressEvent(event);
}

void CPreviewDlg::mouseMoveEvent(QMouseEvent* event)
{
    // During a drag each move feeds the tracker; otherwise it only updates the cursor.
    if (CElementImage* image = TrackedImage()) {
        image->m_tracker->ContinueTrack(PointOf(event));
        update();
    } else {
        UpdateCursor(PointOf(event));
    }
    QWidget::mouseMoveEvent(event);
}

void CPreviewDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int tab = TabMode();
        if (tab == TAB_APPLICATION)
            OnEditRelease(PointOf(event));
        else if (tab == TAB_EVENT_ACTION)
            SendButtonEvent(m_runScene.get(), PointOf(event), 1);
    }
    QWidget::mouseReleaseEvent(event);
}

void CPreviewDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc and Enter belong to the canvas: they must not reach a dialog around it.
    if (event->key() == Qt::Key_Escape) {
        // Esc drops a drag in progress, and the frame returns to where it started.
        if (CElementImage* image = TrackedImage()) {
            image->m_tracker->CancelTrack();
            update();
        }
        m_trackPath.clear();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CPreviewDlg::OnEditPress(QPoint point)
{
    // A pending grid edit ends before the canvas takes the focus; a refused one keeps the click
    // from acting.
    QWidget* previous = QApplication::focusWidget();
    // A nonzero count means an open edit was refused: the focus goes back to the widget that had
    // it, and the click does nothing more.
    const int refused = CommitOpenEdits(window());
    setFocus(Qt::MouseFocusReason);
    if (refused != 0) {
        if (previous != nullptr && previous != this)
            previous->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_editScene)
        return;
    CElementImage* hit = HitTestScene(m_editScene.get(), point);
    // With no hit, SetTrackerStyles returns at once, so the previous mark stays.
    SetTrackerStyles(m_editScene.get(), hit);
    if (hit == nullptr)
        return;
    const QStringList imagePath = GetImagePath(hit);
    if (imagePath.isEmpty())
        return;
    // The hit's path starts with the scene root's pair, which m_selPath ends with. [proj, proj,
    // pages, pages, page, Main] joined with [page, Main, text, Title] gives [..., page, Main,
    // text, Title].
    if (m_selPath.size() >= 2 && m_selPath.mid(m_selPath.size() - 2) == imagePath.mid(0, 2))
        m_doc.SetAppSelection(m_selPath + imagePath.mid(2), true);
    update();
    // The selection's hints may have rebuilt the scene: find the element again.
    m_trackPath = imagePath;
    CElementImage* image = TrackedImage();
    // Without an image, or when BeginTrack declines, no drag starts.
    if (image == nullptr || !image->m_tracker->BeginTrack(point))
        m_trackPath.clear();
}

void CPreviewDlg::OnEditRelease(QPoint point)
{
    CElementImage* image = TrackedImage();
    // The path is copied before it is cleared, because the stored image is found again after the
    // write-back.
    const QStringList path = m_trackPath;
    m_trackPath.clear();
    if (image == nullptr)
        return;
    const bool moved = image->m_tracker->EndTrack(point);
    const CTrackRect tracked = image->m_tracker->m_rect;
    // The frame goes back to the stored geometry until the document takes the new one: a refused
    // drag leaves the canvas as the project is.
    image->m_tracker->m_rect = image->m_rect;
    update();
    // A click without movement, or a drag back to the same rectangle, writes nothing.
    if (!moved || tracked == image->m_rect)
        return;
    const QString type = image->m_type;
    const QString name = image->m_name;
    CSceneBuilder builder(m_doc);
    // When the write-back fails, the frame stays at the stored geometry set above.
    if (!builder.WriteBackGeometry(type, name, tracked))
        return;
    // image may no longer belong to the scene after the write-back, so the stored image is looked
    // up again by its path.
    if (CElementImage* stored = FindByPath(m_editScene.get(), path); stored != nullptr && stored->m_tracker) {
        stored->m_rect = tracked;
        stored->m_tracker->m_rect = tracked;
    }
    builder.NotifyGeometryChanged(type, name);
}

CElementImage* CPreviewDlg::TrackedImage() const
{
    if (m_trackPath.isEmpty())
        return nullptr;
    CElementImage* image = FindByPath(m_editScene.get(), m_trackPath);
    // An image without a tracker can't be dragged.
    return image != nullptr && image->m_tracker ? image : nullptr;
}

void CPreviewDlg::UpdateCursor(QPoint point)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    const bool edit = TabMode() == TAB_APPLICATION || TabMode() == TAB_RESOURCE;
    CElementImage* hit = edit ? HitTestScene(m_editScene.get(), point) : nullptr;
    // HitTestScene returns only images that have a tracker, so hit->m_tracker is never null here.
    if (hit != nullptr && hit->m_tracker->GetCursorShape(point, shape))
        setCursor(shape);
    else
        unsetCursor();
}

// ---- Run

void CPreviewDlg::OnTimer(int timerId)
{
    // m_inTimer keeps a tick that arrives during a step from starting a nested step.
    if (timerId != RUN_TIMER_ID || m_inTimer)
        return;
    // A hint sent from inside the step must not start another step.
    m_inTimer = true;
    if (CRunSession(m_doc).Step(RUN_TICK_SECONDS)) {
        BuildRunScene();
        update();
    }
    m_inTimer = false;
}

void CPreviewDlg::BuildRunScene()
{
    // The old scene is dropped first, so with no action manager nothing is painted on the Event
    // Action tab.
    m_runScene.reset();
    CActionManager* manager = m_doc.GetActionManager();
    if (manager == nullptr)
        return;
    m_runScene = std::make_unique<CElementImage>();
    m_runScene->m_name = kRunRoot;
    m_runScene->m_type = kRunRoot;
    QStringList pages;
    manager->GetShownPages(pages);
    CSceneBuilder builder(m_doc);
    // At most MAX_PAGE_PRIORITIES pages are built, in the order GetShownPages gives, one layer
    // each; later pages are painted over earlier ones.
    for (qsizetype i = 0; i < pages.size() && i < qsizetype(MAX_PAGE_PRIORITIES); ++i)
        builder.BuildPreviewItem(m_runScene->AppendElementLayer(), kPageType, pages[i], true);
}

// The topmost element under the point takes the click: layers from the last to the first, each
// before its parent. Keeps its own stack: a scene may nest as deep as the project's containers.
bool CPreviewDlg::SendButtonEvent(CElementImage* image, QPoint point, int kind)
{
    if (image == nullptr || kind < 0 || kind > 1)
        return false;
    struct CVisit
    {
        CElementImage* image;
        int next; // the next layer to visit, counting down; -1 when the image itself is due
    };
    // Each entry counts its layers down from the last; the image's own test comes once the count
    // reaches -1.
    std::vector<CVisit> pending{{image, image->GetNumLayers() - 1}};
    while (!pending.empty()) {
        // top isn't used after push_back, which may move the vector's storage.
        CVisit& top = pending.back();
        if (top.next >= 0) {
            // Post-decrement: this layer is visited now, and the next entry is the layer before
            // it.
            CElementImage* layer = top.image->GetElementLayer(top.next--);
            if (layer != nullptr)
                pending.push_back({layer, layer->GetNumLayers() - 1});
            continue;
        }
        // An image is tested only after all its layers, last layer first, in the same order
        // HitTestScene uses.
        CElementImage* current = top.image;
        pending.pop_back();
        // Only hitMiddle counts, that is inside the frame and off its handles, while HitTestScene
        // takes any part of the tracker.
        if (current->m_tracker && current->m_tracker->HitTest(point) == CRectTracker::hitMiddle) {
            // kind 0 passes true for a press, and kind 1 passes false for a release.
            CRunSession(m_doc).PressElement(current->m_name, kind == 0);
            return true;
        }
    }
    return false;
}
