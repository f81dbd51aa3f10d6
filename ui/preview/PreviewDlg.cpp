#include "ui/preview/PreviewDlg.h"

#include "model/ActionManager.h"
#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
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

namespace {

// Background of the canvas while editing.
const QRgb kEditBackground = qRgb(212, 219, 238);
constexpr uint32_t kDefaultLayoutWidth = 640;
constexpr uint32_t kDefaultLayoutHeight = 480;
const QString kRunRoot = QStringLiteral("prio_screens");
const QString kPagesBranch = QStringLiteral("pages");
const QStringList kRunnableKinds = {QStringLiteral("events"),        QStringLiteral("stand_events"),
                                    QStringLiteral("custom_events"), QStringLiteral("stand_event"),
                                    QStringLiteral("custom_event"),  QStringLiteral("action_group")};
const QStringList kButtonEventKinds = {QStringLiteral("Button Press"), QStringLiteral("Button Up")};

int ClampSide(uint32_t side) { return static_cast<int>(std::min<uint32_t>(side, kMaxCanvasSide)); }

QPoint PointOf(const QMouseEvent* event) { return event->position().toPoint(); }

} // namespace

CPreviewDlg::CPreviewDlg(CMoxDoc* doc, QWidget* parent) : QWidget(parent), m_pDoc(doc)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    m_timer.setInterval(RUN_TIMER_ELAPSE);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(RUN_TIMER_ID); });
    m_timer.start();
    uint32_t width = 0;
    uint32_t height = 0;
    GetLayoutSize(width, height);
    PlaceCanvas(width, height);
    if (TabMode() == TAB_APPLICATION) {
        setUpdatesEnabled(false);
        BuildEditScene();
        setUpdatesEnabled(true);
        update();
    }
}

CPreviewDlg::~CPreviewDlg() { m_timer.stop(); }

CMoxDoc* CPreviewDlg::GetDocument() { return m_pDoc; }

int CPreviewDlg::TabMode()
{
    CMoxDoc* doc = GetDocument();
    return doc != nullptr ? doc->GetTabMode() : -1;
}

bool CPreviewDlg::GetLayoutSize(uint32_t& width, uint32_t& height)
{
    width = height = 0;
    CMoxDoc* doc = GetDocument();
    if (doc == nullptr) {
        width = kDefaultLayoutWidth;
        height = kDefaultLayoutHeight;
        return true;
    }
    QStringList layers;
    doc->GetEnabledLayers(layers);
    for (const QString& layer : layers) {
        uint32_t w = 0;
        uint32_t h = 0;
        doc->GetLayerInfo(layer, w, h);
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
    return shown != nullptr ? size().boundedTo(shown->virtualSize()) : size();
}

// ---- Edit scene

bool CPreviewDlg::BuildEditScene()
{
    CMoxDoc* doc = GetDocument();
    if (doc == nullptr)
        return false;
    bool result = false;
    QString type;
    QString name;
    const int tab = doc->GetTabMode();
    if (tab == TAB_APPLICATION) {
        type = doc->GetAppSelType();
        name = doc->GetAppSelName();
        if (doc->GetAppSelBranchName() == kPagesBranch) {
            const QString page = doc->GetAppSelPageName();
            if (!page.isEmpty()) {
                type = kPageType;
                name = page;
                ResizeToPageLayer(page);
                result = true;
                m_selPath = {
                    QStringLiteral("proj"), QStringLiteral("proj"), kPagesBranch, kPagesBranch, kPageType, page};
            }
        } else if (!type.isEmpty() && !name.isEmpty()) {
            doc->GetAppSelPath(m_selPath);
        }
    } else if (tab == TAB_RESOURCE) {
        type = doc->GetResSelType();
        name = doc->GetResSelName();
    }
    if (type.isEmpty() || name.isEmpty())
        return result;
    ReplaceEditScene(type, name);
    if (tab == TAB_APPLICATION)
        HighlightSelection();
    return result;
}

void CPreviewDlg::ReplaceEditScene(const QString& type, const QString& name)
{
    m_trackPath.clear();
    m_pEditScene = std::make_unique<CElementImage>();
    CSceneBuilder(*GetDocument()).BuildPreviewItem(m_pEditScene.get(), type, name, true);
}

void CPreviewDlg::ResizeToPageLayer(const QString& page)
{
    CMoxDoc* doc = GetDocument();
    const QString layer = doc->GetElementProperty(kPageType, page, QStringLiteral("layer"), kValue);
    uint32_t width = 0;
    uint32_t height = 0;
    if (!doc->GetLayerInfo(layer, width, height))
        return;
    if (size() != QSize(ClampSide(width), ClampSide(height))) {
        PlaceCanvas(width, height);
        update();
    }
}

void CPreviewDlg::RebuildEditScene()
{
    if (TabMode() != TAB_APPLICATION || m_selPath.size() < 2)
        return;
    const QString type = m_selPath[m_selPath.size() - 2];
    const QString name = m_selPath.last();
    if (type.isEmpty() || name.isEmpty())
        return;
    ReplaceEditScene(type, name);
}

void CPreviewDlg::HighlightSelection()
{
    CMoxDoc* doc = GetDocument();
    if (doc == nullptr || !m_pEditScene)
        return;
    QStringList docPath;
    doc->GetAppSelPath(docPath);
    QStringList relative;
    if (!StripPathPrefix(docPath, m_selPath, relative, 2))
        return;
    SetTrackerStyles(m_pEditScene.get(), FindByPath(m_pEditScene.get(), relative));
}

void CPreviewDlg::RefreshElement(const QStringList& payload, bool rebuildContainers)
{
    CMoxDoc* doc = GetDocument();
    if (doc == nullptr || payload.size() < 2 || !m_pEditScene)
        return;
    const QString& type = payload[0];
    const QString& name = payload[1];
    QList<CElementImage*> matching;
    CollectMatching(m_pEditScene.get(), type, name, matching);
    const bool recursive = rebuildContainers && type == kContainerType;
    CSceneBuilder builder(*doc);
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
    CMoxDoc* doc = GetDocument();
    const QSize visible = VisibleCanvasSize();
    if (doc == nullptr || visible.isEmpty())
        return;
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
    if (doc->GetMode() == MODE_EDIT)
        m_canvas.fill(kEditBackground);
    const int tab = doc->GetTabMode();
    // The run scene outlives its run; the project is back as it was before the run by then.
    const bool sceneIsCurrent = tab != TAB_EVENT_ACTION || doc->GetMode() != MODE_EDIT;
    CScenePainter painter(doc, m_canvas, sceneIsCurrent);
    if (tab == TAB_APPLICATION || tab == TAB_RESOURCE) {
        painter.PaintElement(m_pEditScene.get());
        painter.DrawTrackers(m_pEditScene.get());
    } else if (tab == TAB_EVENT_ACTION) {
        painter.PaintElement(m_pRunScene.get());
    }
    QPainter(this).drawImage(0, 0, m_canvas);
}

// ---- Mouse and keys

void CPreviewDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int tab = TabMode();
        if (tab == TAB_APPLICATION)
            OnEditPress(PointOf(event));
        else if (tab == TAB_EVENT_ACTION)
            SendButtonEvent(m_pRunScene.get(), PointOf(event), 0);
    }
    QWidget::mousePressEvent(event);
}

void CPreviewDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (CElementImage* image = TrackedImage()) {
        image->m_pTracker->ContinueTrack(PointOf(event));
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
            SendButtonEvent(m_pRunScene.get(), PointOf(event), 1);
    }
    QWidget::mouseReleaseEvent(event);
}

void CPreviewDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc and Enter belong to the canvas: they must not reach a dialog around it.
    if (event->key() == Qt::Key_Escape) {
        if (CElementImage* image = TrackedImage()) {
            image->m_pTracker->CancelTrack();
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
    CMoxDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    // A pending grid edit ends before the canvas takes the focus; a refused one keeps the click
    // from acting.
    QWidget* previous = QApplication::focusWidget();
    const int refused = CommitOpenEdits(window());
    setFocus(Qt::MouseFocusReason);
    if (refused != 0) {
        if (previous != nullptr && previous != this)
            previous->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_pEditScene)
        return;
    CElementImage* hit = HitTestScene(m_pEditScene.get(), point);
    SetTrackerStyles(m_pEditScene.get(), hit);
    if (hit == nullptr)
        return;
    const QStringList imagePath = GetImagePath(hit);
    if (imagePath.isEmpty())
        return;
    if (m_selPath.size() >= 2 && m_selPath.mid(m_selPath.size() - 2) == imagePath.mid(0, 2))
        doc->SetAppSelection(m_selPath + imagePath.mid(2), true);
    update();
    // The selection's hints may have rebuilt the scene: find the element again.
    m_trackPath = imagePath;
    CElementImage* image = TrackedImage();
    if (image == nullptr || !image->m_pTracker->BeginTrack(point))
        m_trackPath.clear();
}

void CPreviewDlg::OnEditRelease(QPoint point)
{
    CElementImage* image = TrackedImage();
    m_trackPath.clear();
    if (image == nullptr)
        return;
    const bool moved = image->m_pTracker->EndTrack(point);
    update();
    if (!moved || image->m_pTracker->m_rect == image->m_rect)
        return;
    image->m_rect = image->m_pTracker->m_rect;
    const QString type = image->m_type;
    const QString name = image->m_name;
    CSceneBuilder builder(*GetDocument());
    if (builder.WriteBackGeometry(type, name, image->m_rect))
        builder.NotifyGeometryChanged(type, name);
}

CElementImage* CPreviewDlg::TrackedImage() const
{
    if (m_trackPath.isEmpty())
        return nullptr;
    CElementImage* image = FindByPath(m_pEditScene.get(), m_trackPath);
    return image != nullptr && image->m_pTracker ? image : nullptr;
}

void CPreviewDlg::UpdateCursor(QPoint point)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    const bool edit = TabMode() == TAB_APPLICATION || TabMode() == TAB_RESOURCE;
    CElementImage* hit = edit ? HitTestScene(m_pEditScene.get(), point) : nullptr;
    if (hit != nullptr && hit->m_pTracker->GetCursorShape(point, shape))
        setCursor(shape);
    else
        unsetCursor();
}

// ---- Run

void CPreviewDlg::OnTimer(int timerId)
{
    if (timerId != RUN_TIMER_ID || m_inTimer)
        return;
    CMoxDoc* doc = GetDocument();
    CActionManager* manager = doc != nullptr ? doc->GetActionManager() : nullptr;
    if (manager == nullptr || doc->GetMode() != MODE_RUNNING)
        return;
    // A hint sent from inside the step must not start another step.
    m_inTimer = true;
    manager->Tick(RUN_TICK_SECONDS);
    if (manager->m_bChanged) {
        manager->m_bChanged = false;
        BuildRunScene();
        update();
    }
    m_inTimer = false;
}

void CPreviewDlg::BuildRunScene()
{
    m_pRunScene.reset();
    CMoxDoc* doc = GetDocument();
    if (doc == nullptr || doc->GetActionManager() == nullptr)
        return;
    m_pRunScene = std::make_unique<CElementImage>();
    m_pRunScene->m_name = kRunRoot;
    m_pRunScene->m_type = kRunRoot;
    QStringList pages;
    doc->GetActionManager()->GetShownPages(pages);
    CSceneBuilder builder(*doc);
    for (qsizetype i = 0; i < pages.size() && i < qsizetype(MAX_PAGE_PRIORITIES); ++i)
        builder.BuildPreviewItem(m_pRunScene->AppendElementLayer(), kPageType, pages[i], true);
}

bool CPreviewDlg::IsRunnableKind(const QString& type) { return kRunnableKinds.contains(type); }

void CPreviewDlg::RunSelectedEventNode()
{
    CMoxDoc* doc = GetDocument();
    if (doc == nullptr || doc->GetActionManager() == nullptr)
        return;
    const QString type = doc->GetEventSelType();
    if (IsRunnableKind(type))
        RunNode(type, doc->GetEventSelName());
}

void CPreviewDlg::RunNode(const QString& type, const QString& name)
{
    CMoxDoc* doc = GetDocument();
    QStringList children;
    if (type == QLatin1String("events")) {
        for (const QString& collection : {QStringLiteral("stand_events"), QStringLiteral("custom_events")})
            doc->GetRelationChildren(collection, collection, children);
    } else if (type == QLatin1String("stand_events") || type == QLatin1String("custom_events")) {
        doc->GetRelationChildren(type, name, children);
    } else if (type == kStandEventType) {
        RunEvent(name, false);
    } else if (type == kCustomEventType) {
        // A custom event has no kind: running it starts the groups linked under it.
        QStringList groups;
        doc->GetRelationChildren(kCustomEventType, name, groups);
        for (const QString& group : groups)
            StartGroupRestart(group);
    } else if (type == kActionGroupType) {
        StartGroupRestart(name);
    }
    for (const QString& child : children)
        RunEvent(child, true);
}

void CPreviewDlg::RunEvent(const QString& event, bool requireRun)
{
    CMoxDoc* doc = GetDocument();
    const QString kind = doc->GetElementComboText(kStandEventType, event, QStringLiteral("event"));
    if (requireRun ? kind != QLatin1String("Run") : kind.isEmpty())
        return;
    QStringList groups;
    doc->GetRelationChildren(kStandEventType, event, groups);
    for (const QString& group : groups)
        StartGroupRestart(group);
}

void CPreviewDlg::StartGroupRestart(const QString& group)
{
    CMoxDoc* doc = GetDocument();
    if (doc != nullptr && doc->GetActionManager() != nullptr)
        doc->GetActionManager()->StartGroup(group, true);
}

void CPreviewDlg::StopRun()
{
    CMoxDoc* doc = GetDocument();
    if (doc != nullptr && doc->GetActionManager() != nullptr)
        doc->GetActionManager()->Reset();
}

// Pausing works through the document's mode, which stops the timer's steps.
void CPreviewDlg::OnRunPaused() { GetDocument(); }
void CPreviewDlg::OnRunResumed() { GetDocument(); }

bool CPreviewDlg::SendButtonEvent(CElementImage* image, QPoint point, int kind)
{
    if (image == nullptr || kind < 0 || kind >= kButtonEventKinds.size())
        return false;
    for (int i = image->GetNumLayers() - 1; i >= 0; --i) {
        if (SendButtonEvent(image->GetElementLayer(i), point, kind))
            return true;
    }
    if (!image->m_pTracker || image->m_pTracker->HitTest(point) != CRectTracker::hitMiddle)
        return false;
    CMoxDoc* doc = GetDocument();
    if (doc != nullptr && doc->GetActionManager() != nullptr)
        doc->GetActionManager()->RaiseElementEvent(image->m_name, kButtonEventKinds[kind]);
    return true;
}
