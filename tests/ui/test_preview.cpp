// The preview canvas in the main window: the page of the selection, click selection, moving
// and resizing with the tracker, and the canvas size.

#include "PreviewCanvasFixture.h"

#include "model/ModelTypes.h"
#include "model/PropertyErrors.h"
#include "ui/MyGrid.h"
#include "ui/NaviViewLeft.h"
#include "ui/TreePage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScreen>

namespace {

TEST_F(PreviewCanvasTest, DraggingASelectedFillWritesItsGeometryBack)
{
    CPreviewDlg* preview = ShowPage("p1");
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->EditScene(), nullptr);
    EXPECT_EQ(preview->size(), QSize(320, 240));
    Click(preview, {15, 15});
    m_hints.hints.clear();

    Drag(preview, {15, 15}, {25, 35});
    const QStringList keys = {"x", "y", "width", "height"};
    const QStringList expected = {"20", "30", "50", "30"};
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Doc()->GetElementValue("fill_rect", "f_back", keys[i]), expected[i]) << keys[i].toStdString();
    const auto geometry = HintsNumbered(HINT_GEOMETRY_CHANGED);
    ASSERT_EQ(geometry.size(), 1);
    EXPECT_EQ(geometry[0].payload, (QStringList{"fill_rect", "f_back"}));
    EXPECT_TRUE(Doc()->IsModified());
    // The grid shows the element's new values.
    QStringList rows;
    Frame()->LeftView()->ApplicationPage()->PropertyGrid()->GetRowValues(rows);
    EXPECT_TRUE(rows.contains("f_back")) << rows.join('|').toStdString();
    const QString joined = rows.join('|');
    EXPECT_TRUE(joined.contains("|20|30|50|30")) << joined.toStdString();
    // The canvas shows the fill at its new place, still selected.
    EXPECT_EQ(PixelOf(preview, {65, 55}), qRgb(200, 40, 40));
    EXPECT_NE(PixelOf(preview, {12, 12}), qRgb(200, 40, 40));
    QList<CElementImage*> fills;
    CollectMatching(preview->EditScene(), "fill_rect", "f_back", fills);
    ASSERT_EQ(fills.size(), 1);
    EXPECT_EQ(fills[0]->m_rect, (CTrackRect{20, 30, 70, 60}));
    EXPECT_EQ(fills[0]->m_tracker->m_style & kTrackerSelectedStyles, kTrackerSelectedStyles);
}

TEST_F(PreviewCanvasTest, ADragStopsAtTheCanvasLeftAndTopEdges)
{
    CPreviewDlg* preview = ShowPage("p1");
    ASSERT_NE(preview, nullptr);
    Click(preview, {15, 15});
    const auto stored = [] { return StoredGeometry("fill_rect", "f_back"); };
    const auto fillRect = [preview] { return TrackerRect(preview, "fill_rect", "f_back"); };

    // The left handle dragged past the edge: the left edge stops at 0, the right one stays.
    Drag(preview, {7, 25}, {-30, 25});
    EXPECT_EQ(stored(), "0,10,60,30");

    // Moved past the top left corner: the fill stops in the corner and keeps its size, and the
    // frame the user drags stops there before the release.
    Mouse(preview, QEvent::MouseButtonPress, {15, 15});
    Mouse(preview, QEvent::MouseMove, {-20, -40});
    EXPECT_EQ(fillRect(), (CTrackRect{0, 0, 60, 30}));
    preview->grab().save(OutputPath("preview_drag_at_edge.png"));
    Mouse(preview, QEvent::MouseButtonRelease, {-20, -40});
    EXPECT_EQ(stored(), "0,0,60,30");
    EXPECT_EQ(fillRect(), (CTrackRect{0, 0, 60, 30}));
    EXPECT_EQ(PixelOf(preview, {0, 0}), qRgb(200, 40, 40));
    EXPECT_EQ(PixelOf(preview, {59, 29}), qRgb(200, 40, 40));
    EXPECT_TRUE(Messages().messages.isEmpty()) << Messages().messages.join('\n').toStdString();
    preview->grab().save(OutputPath("preview_dragged_to_edge.png"));
}

// A fill an earlier build's drag left at x -25: a click, in it or on its left handle, and a drag
// brought back to where it began store nothing; a real move pulls it in.
TEST_F(PreviewCanvasTest, AClickLeavesAnElementOutOfRangeAsStoredAndAMovePullsItIn)
{
    ASSERT_TRUE(Doc()->SetElementProperty("fill_rect", "f_back", "x", "value", "-25"));
    Doc()->SetModifiedFlag(false);
    CPreviewDlg* preview = ShowPage("p1");
    ASSERT_NE(preview, nullptr);
    const CTrackRect atStart{-25, 10, 25, 40};
    ASSERT_EQ(TrackerRect(preview, "fill_rect", "f_back"), atStart);
    preview->grab().save(OutputPath("preview_out_of_range_before.png"));

    Click(preview, {5, 15}); // selects it
    QStringList path;
    Doc()->GetAppSelPath(path);
    ASSERT_EQ(path.last(), "f_back");
    Click(preview, {5, 15});
    Click(preview, {-28, 25}); // the left handle
    Mouse(preview, QEvent::MouseButtonPress, {5, 15});
    Mouse(preview, QEvent::MouseMove, {40, 30});
    Mouse(preview, QEvent::MouseMove, {5, 15});
    Mouse(preview, QEvent::MouseButtonRelease, {5, 15});
    EXPECT_EQ(StoredGeometry("fill_rect", "f_back"), "-25,10,50,30");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(HintsNumbered(HINT_GEOMETRY_CHANGED).isEmpty());
    EXPECT_TRUE(Messages().messages.isEmpty()) << Messages().messages.join('\n').toStdString();
    EXPECT_EQ(TrackerRect(preview, "fill_rect", "f_back"), atStart);
    EXPECT_EQ(PixelOf(preview, {0, 20}), qRgb(200, 40, 40));
    EXPECT_NE(PixelOf(preview, {30, 20}), qRgb(200, 40, 40));
    preview->grab().save(OutputPath("preview_out_of_range_clicked.png"));

    Drag(preview, {5, 15}, {5, 25});
    EXPECT_EQ(StoredGeometry("fill_rect", "f_back"), "0,20,50,30");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(TrackerRect(preview, "fill_rect", "f_back"), (CTrackRect{0, 20, 50, 50}));
    EXPECT_EQ(PixelOf(preview, {45, 45}), qRgb(200, 40, 40));
    preview->grab().save(OutputPath("preview_out_of_range_moved.png"));
}

// A right-aligned text at the left edge shrunk to no width would put its anchor at -1: the
// drag stores nothing, says why, and the canvas shows the text as it is.
TEST_F(PreviewCanvasTest, ADragTheValueRulesRefuseStoresNothingAndSaysWhy)
{
    ASSERT_TRUE(Doc()->SetElementProperty("text", "t_top", "x", "value", "0"));
    ASSERT_TRUE(Doc()->SetElementProperty("text", "t_top", "alignment", "value", "2"));
    Doc()->SetModifiedFlag(false);
    CPreviewDlg* preview = ShowPage("p1");
    ASSERT_NE(preview, nullptr);
    Click(preview, {50, 25});
    QList<CElementImage*> texts;
    CollectMatching(preview->EditScene(), "text", "t_top", texts);
    ASSERT_EQ(texts.size(), 1);
    const CTrackRect before = texts[0]->m_rect;
    ASSERT_EQ(before.left, 0);
    ASSERT_EQ(before.right, 100);
    m_hints.hints.clear();

    // The bottom right corner dragged past the left edge: the width stops at 0.
    Drag(preview, {before.right + 3, before.bottom + 3}, {-30, before.bottom + 3});
    EXPECT_EQ(Messages().messages,
              QStringList{"text t_top x \"0\" with its width and alignment puts the text's anchor at -1, outside 0 "
                          "to 65535!"});
    EXPECT_EQ(Doc()->GetElementValue("text", "t_top", "x"), "0");
    EXPECT_EQ(Doc()->GetElementValue("text", "t_top", "width"), "100");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(HintsNumbered(HINT_GEOMETRY_CHANGED).isEmpty());
    texts.clear();
    CollectMatching(preview->EditScene(), "text", "t_top", texts);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0]->m_rect, before);
    EXPECT_EQ(texts[0]->m_tracker->m_rect, before);
    preview->grab().save(OutputPath("preview_drag_refused.png"));
}

TEST_F(PreviewCanvasTest, ClickSelectsTheUppermostElementAndAPlainClickMovesNothing)
{
    CPreviewDlg* preview = ShowPage("p1");
    Click(preview, {30, 25}); // the text lies over the fill there
    QStringList path;
    Doc()->GetAppSelPath(path);
    EXPECT_EQ(path, (QStringList{"proj", "proj", "pages", "pages", "page", "p1", "text", "t_top"}));
    const auto selection = HintsNumbered(HINT_APP_SELECTION);
    ASSERT_FALSE(selection.isEmpty());
    EXPECT_EQ(selection.last().payload, QStringList{"true"});
    EXPECT_TRUE(HintsNumbered(HINT_GEOMETRY_CHANGED).isEmpty());
    EXPECT_FALSE(Doc()->IsModified());

    // Inside a static container.
    Click(preview, {260, 160});
    Doc()->GetAppSelPath(path);
    EXPECT_EQ(path.mid(6), (QStringList{"container", "c_static", "fill_rect", "f_in"}));
    // Empty canvas keeps the selection.
    Click(preview, {5, 230});
    Doc()->GetAppSelPath(path);
    EXPECT_EQ(path.last(), "f_in");
}

TEST_F(PreviewCanvasTest, EscCancelsADragAndARefusedGridEditKeepsTheClickFromActing)
{
    CPreviewDlg* preview = ShowPage("p1");
    Click(preview, {15, 15});
    // Each part of the selected tracker has its cursor.
    Mouse(preview, QEvent::MouseMove, {15, 15});
    EXPECT_EQ(preview->cursor().shape(), Qt::SizeAllCursor);
    Mouse(preview, QEvent::MouseMove, {5, 5});
    EXPECT_EQ(preview->cursor().shape(), Qt::SizeFDiagCursor);
    Mouse(preview, QEvent::MouseMove, {150, 100});
    EXPECT_EQ(preview->cursor().shape(), Qt::ArrowCursor);

    Mouse(preview, QEvent::MouseButtonPress, {15, 15});
    Mouse(preview, QEvent::MouseMove, {45, 45});
    Key(preview, Qt::Key_Escape);
    Mouse(preview, QEvent::MouseButtonRelease, {45, 45});
    EXPECT_EQ(Doc()->GetElementValue("fill_rect", "f_back", "x"), "10");

    // The fill's X left empty in the grid.
    CMyGrid* grid = Grid(TAB_APPLICATION);
    const int xRow = RowTitled(grid, "X");
    ASSERT_GT(xRow, 0);
    grid->editItem(grid->item(xRow, GRID_COL_VALUE));
    auto* editor = qobject_cast<QLineEdit*>(grid->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    editor->clear();
    Drag(preview, {30, 25}, {60, 60});
    EXPECT_EQ(Messages().messages.size(), 1);
    QStringList path;
    Doc()->GetAppSelPath(path);
    EXPECT_EQ(path.last(), "f_back");
    EXPECT_EQ(Doc()->GetElementValue("text", "t_top", "x"), "20");
    EXPECT_EQ(Doc()->GetElementValue("fill_rect", "f_back", "x"), "10");

    // Once the grid takes the edit, the click acts again.
    Drag(preview, {30, 25}, {60, 60});
    Doc()->GetAppSelPath(path);
    EXPECT_EQ(path.last(), "t_top");
}

TEST_F(PreviewCanvasTest, DynamicContainerShowsItsPickedChildAndACyclicPageStillShows)
{
    CPreviewDlg* preview = ShowPage("p1");
    EXPECT_EQ(PixelOf(preview, {130, 130}), qRgb(0, 0, 255));
    EXPECT_EQ(PixelOf(preview, {5, 5}), qRgb(212, 219, 238));
    Click(preview, {15, 15});
    preview->grab().save(OutputPath("preview_edit.png"));
    Frame()->grab().save(OutputPath("preview_edit_window.png"));

    preview = ShowPage("p_cycle");
    ASSERT_NE(preview->EditScene(), nullptr);
    EXPECT_EQ(Outline(preview->EditScene()), "cyc_a[cyc_b]");
}

TEST_F(PreviewCanvasTest, CanvasSizeFollowsTheLayersAndStaysWithinBounds)
{
    struct Case
    {
        const char* width;
        const char* height;
        QSize expected;
    };
    ASSERT_TRUE(Doc()->SetElementProperty("proj", "proj", "layer2_en", "value", "true"));
    for (const Case& c : {Case{"999999", "-1", QSize(kMaxCanvasSide, 240)}, Case{"100", "600", QSize(320, 600)}}) {
        ASSERT_TRUE(Doc()->SetElementProperty("proj", "proj", "layer2_width", "value", c.width));
        ASSERT_TRUE(Doc()->SetElementProperty("proj", "proj", "layer2_height", "value", c.height));
        Doc()->SetTabMode(TAB_RESOURCE);
        CPreviewDlg canvas(*Doc());
        EXPECT_EQ(canvas.size(), c.expected) << c.width;
        canvas.grab(); // paints without failing
    }
}

// An edit of the shown page's layer, or of its layer's size, resizes the canvas at once, as a new
// selection of the page would.
TEST_F(PreviewCanvasTest, TheCanvasFollowsAnEditOfThePagesLayer)
{
    ASSERT_TRUE(Doc()->SetElementProperty("proj", "proj", "layer2_en", "value", "true"));
    ASSERT_TRUE(Doc()->SetElementProperty("proj", "proj", "layer2_width", "value", "100"));
    ASSERT_TRUE(Doc()->SetElementProperty("proj", "proj", "layer2_height", "value", "600"));
    Frame()->resize(1000, 720);
    Frame()->show();
    CPreviewDlg* preview = ShowPage("p1");
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->size(), QSize(320, 240));

    CMyGrid* grid = Grid(TAB_APPLICATION);
    int layerRow = 1;
    while (layerRow < grid->rowCount() && grid->RowKind(layerRow) != u"comboLayer")
        ++layerRow;
    ASSERT_LT(layerRow, grid->rowCount());
    ClickCell(grid, layerRow, GRID_COL_VALUE);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       grid->visualRect(grid->model()->index(layerRow, GRID_COL_VALUE)).center());
    auto* combo = qobject_cast<QComboBox*>(grid->CurrentEditor());
    ASSERT_NE(combo, nullptr);
    const int layer2 = combo->findText("layer2");
    ASSERT_GE(layer2, 0);
    combo->setCurrentIndex(layer2);
    emit combo->activated(layer2);
    ASSERT_EQ(Doc()->GetElementValue("page", "p1", "layer"), "1");
    EXPECT_EQ(Right()->AppPreview(), preview);
    EXPECT_EQ(preview->size(), QSize(100, 600));
    EXPECT_EQ(Right()->AppPreview()->grab().size(), QSize(100, 600));

    // The layer's own size, edited while the page is shown.
    ASSERT_EQ(Doc()->ApplyPropertyEdit("proj", "proj", "layer2_width", "number", "200", "100"), PROP_ERR_NONE);
    EXPECT_EQ(preview->size(), QSize(200, 600));
    SaveScreenshot("preview_after_layer_edit.png");
}

TEST_F(PreviewCanvasTest, AHugeLayerPaintsOnlyWhatAScreenShows)
{
    ASSERT_TRUE(Doc()->SetElementProperty("proj", "proj", "layer1_width", "value", "999999"));
    ASSERT_TRUE(Doc()->SetElementProperty("proj", "proj", "layer1_height", "value", "999999"));
    CPreviewDlg* preview = ShowPage("p1");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->size(), QSize(kMaxCanvasSide, kMaxCanvasSide));
    Right()->grab();
    ASSERT_FALSE(preview->Canvas().isNull());
    EXPECT_EQ(preview->Canvas().size(), preview->screen()->virtualSize());
    EXPECT_EQ(preview->Canvas().pixel(130, 130), qRgb(0, 0, 255));
}

TEST_F(PreviewCanvasTest, ResourcePreviewShowsAFontAsASampleLine)
{
    Doc()->SetTabMode(TAB_RESOURCE);
    Doc()->SetResSelection({"resource", "resource", "fonts", "fonts", "font", "font_main"});
    CPreviewDlg* preview = Right()->ResPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->EditScene(), nullptr);
    EXPECT_EQ(preview->EditScene()->m_props.text.m_text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789");
    const QImage shot = preview->grab().toImage();
    shot.save(OutputPath("preview_font.png"));
    int white = 0;
    for (int x = 6; x < 300; ++x)
        for (int y = 6; y < 24; ++y)
            white += shot.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(white, 100);
}

// The Resource tab's canvas follows the grid as the Application tab's does: a typed value and a
// chooser's answer both show at once.
TEST_F(PreviewCanvasTest, TheResourcePreviewRepaintsAfterAGridEdit)
{
    Frame()->resize(1000, 720);
    Frame()->show();
    ShowTab(TAB_RESOURCE);
    ClickTreeItem(TAB_RESOURCE, "f_back");
    CPreviewDlg* preview = Right()->ResPreview();
    ASSERT_NE(preview, nullptr);
    const QRgb red = qRgb(200, 40, 40);
    ASSERT_EQ(PixelOf(preview, {30, 20}), red);
    ASSERT_NE(PixelOf(preview, {100, 20}), red);

    CMyGrid* grid = Grid(TAB_RESOURCE);
    QLineEdit* line = OpenEditor(grid, RowTitled(grid, "Width"));
    ASSERT_NE(line, nullptr);
    line->setText("150");
    grid->EndEdit();
    ASSERT_EQ(Doc()->GetElementValue("fill_rect", "f_back", "width"), "150");
    EXPECT_EQ(PixelOf(preview, {100, 20}), red);
    EXPECT_EQ(PixelOf(preview, {155, 20}), red);
    SaveScreenshot("resource_preview_after_edit.png");

    Scripted().colours << QColor(0, 160, 0);
    ClickCell(grid, RowTitled(grid, "Color"), GRID_COL_VALUE);
    EXPECT_EQ(Doc()->GetElementValue("fill_rect", "f_back", "drawColor"), "0,160,0");
    EXPECT_EQ(PixelOf(preview, {100, 20}), qRgb(0, 160, 0));
    EXPECT_EQ(Right()->ResPreview(), preview);
}

} // namespace
