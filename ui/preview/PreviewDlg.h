#pragma once
// The preview canvas of a tree tab: the edit scene of the Application and Resource tabs and
// the run scene of the Event Action tab. Paints into a persistent image the size of the
// layout, selects, moves and resizes elements with the mouse, and drives a run: a 40 ms timer
// steps the simulator and rebuilds the run scene whenever an action changed the project.

#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

class CElementImage;
class CMoxDoc;

// Largest side of the canvas in pixels; a layer asking for more is shown cut to it.
constexpr int kMaxCanvasSide = 16384;
constexpr int RUN_TIMER_ID = 1;
constexpr int RUN_TIMER_ELAPSE = 40;      // ms
constexpr float RUN_TICK_SECONDS = 0.04f; // simulated seconds per tick

class CPreviewDlg : public QWidget
{
    Q_OBJECT
public:
    CPreviewDlg(CMoxDoc& doc, QWidget* parent = nullptr);
    ~CPreviewDlg() override;

    // True when the selection lies in a page (the canvas may have been resized to its layer).
    bool BuildEditScene();
    // The scene of the element it was built for, read again from the project (after an edit),
    // on a canvas the size of its page's layer as it now is. True for a page, as BuildEditScene.
    bool RebuildEditScene();
    // Marks the Application selection in the scene.
    void HighlightSelection();
    void RefreshElement(const QStringList& payload, bool rebuildContainers);
    // The largest enabled layer.
    bool GetLayoutSize(uint32_t& width, uint32_t& height);

    // The run: the timer steps it, and the scene shows its pages.
    void OnTimer(int timerId);
    void BuildRunScene();
    // Raises "Button Press" (kind 0) or "Button Up" (kind 1) on the topmost element of image's
    // scene at point; false when no element took it.
    bool SendButtonEvent(CElementImage* image, QPoint point, int kind);

    CElementImage* EditScene() const { return m_editScene.get(); }
    CElementImage* RunScene() const { return m_runScene.get(); }
    const QStringList& SelectionPath() const { return m_selPath; }
    // The image the canvas paints into: the part of the canvas a screen can show.
    const QImage& Canvas() const { return m_canvas; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int TabMode() const;
    // Moves the canvas to the top left with this size, cut to kMaxCanvasSide.
    void PlaceCanvas(uint32_t width, uint32_t height);
    // The canvas cut to what a screen can show: a layer of kMaxCanvasSide pixels a side
    // would otherwise hold a gigabyte of pixels nobody can see.
    QSize VisibleCanvasSize() const;
    void ResizeToPageLayer(const QString& page);
    void ReplaceEditScene(const QString& type, const QString& name);
    void OnEditPress(QPoint point);
    void OnEditRelease(QPoint point);
    // The element being dragged, found again by its path (a hint may have rebuilt the scene).
    CElementImage* TrackedImage() const;
    void UpdateCursor(QPoint point);

    CMoxDoc& m_doc;
    std::unique_ptr<CElementImage> m_editScene;
    QStringList m_selPath;
    std::unique_ptr<CElementImage> m_runScene;
    QImage m_canvas;
    QTimer m_timer;
    bool m_inTimer = false;
    QStringList m_trackPath; // scene path of the element being dragged; empty when none
};
