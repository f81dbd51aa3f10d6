// Element images filled from the project: geometry, properties, pictures, children, and the
// write-back of a geometry changed with the mouse.

#include "PreviewFixture.h"
#include "model/RecordingObserver.h"
#include "platform/PictureCache.h"
#include "ui/NaviViewLeft.h"
#include "ui/UiFixture.h"

#include <QTabWidget>

#include <QFile>

namespace {

// Outline lists each image's children in link order, comma separated, with a container's own
// children in brackets. Moving c_dyn's widget_index changes which single child is built. With the
// third argument false, the page's outline is empty.
TEST_F(PreviewDocTest, PageSceneMirrorsTheRelationsAndShowsOnlyTheDynamicContainersPick)
{
    const auto page = Build("page", "p1");
    EXPECT_EQ(page->m_type, "page");
    EXPECT_EQ(page->m_name, "p1");
    // The page itself gets no tracker, unlike a fill such as f_back.
    EXPECT_EQ(page->m_tracker, nullptr);
    // c_dyn's widget_index 2 picks its third child.
    EXPECT_EQ(Outline(page.get()), "f_back,t_top,c_static[f_in],img_logo,c_dyn[c_opt2[f_opt2]],t_title");

    // Index 0 picks the first child, c_opt0, and its fill.
    Set("container", "c_dyn", "widget_index", "0");
    EXPECT_EQ(Outline(Build("container", "c_dyn").get()), "c_opt0[f_opt0]");
    // Index 7 is past c_dyn's three children, so no child is built at all; the index is not
    // clamped to the last one.
    Set("container", "c_dyn", "widget_index", "7");
    EXPECT_EQ(Outline(Build("container", "c_dyn").get()), "");
    // Only a container child is shown.
    ASSERT_TRUE(doc.LinkChild("container", "c_dyn", "container", "c_static"));
    // c_opt0 to c_opt2 hold indexes 0 to 2, so index 3 picks the newly linked fourth child,
    // c_static, which is built with its own child f_in.
    Set("container", "c_dyn", "widget_index", "3");
    EXPECT_EQ(Outline(Build("container", "c_dyn").get()), "c_static[f_in]");
    EXPECT_EQ(Outline(Build("page", "p1", false).get()), "");
}

// cyc_a holds cyc_b, which holds cyc_a again, yet the outline ends at cyc_b: a container already
// on the path adds no further layer.
TEST_F(PreviewDocTest, ContainersHoldingEachOtherBuildOnce)
{
    const auto page = Build("page", "p_cycle");
    EXPECT_EQ(Outline(page.get()), "cyc_a[cyc_b]");
}

// Counts an image and all images below it, recursing once per layer. A leaf gives 1, and a root
// with two leaf layers gives 3.
int CountImages(const CElementImage* image)
{
    int count = 1;
    for (int i = 0; i < image->GetNumLayers(); ++i)
        count += CountImages(image->GetElementLayer(i));
    return count;
}

// Here the fixture's p_cycle already holds cyc_a, and the lattice roots are linked after it, so
// they come second in the outline.
TEST_F(PreviewDocTest, ContainersSharingTheirChildrenLevelAfterLevelBuildABoundedScene)
{
    // Two static containers per level, each holding both of the next level: 2^21 paths.
    const int levels = 20;
    // For example, name(3, 'b') gives "lat3b".
    auto name = [](int level, char side) { return QStringLiteral("lat%1%2").arg(level).arg(QLatin1Char(side)); };
    for (int level = 0; level < levels; ++level) {
        for (char side : {'a', 'b'}) {
            ASSERT_TRUE(doc.AddEntityFromTemplate("container", name(level, side)));
            ASSERT_TRUE(doc.CreateRelationNode("container", name(level, side), false));
            Set("container", name(level, side), "static_mode", "true");
        }
    }
    // The bound level + 1 < levels leaves the last level, 19, without children.
    for (int level = 0; level + 1 < levels; ++level)
        for (char side : {'a', 'b'})
            for (char child : {'a', 'b'})
                ASSERT_TRUE(doc.LinkChild("container", name(level, side), "container", name(level + 1, child)));
    ASSERT_TRUE(doc.LinkChild("page", "p_cycle", "container", name(0, 'a')));
    ASSERT_TRUE(doc.LinkChild("page", "p_cycle", "container", name(0, 'b')));

    const auto page = Build("page", "p_cycle");
    // The "+ 1" allows for the page image itself, which CountImages also counts.
    EXPECT_LE(CountImages(page.get()), kMaxExpandedElements + 1);
    // The build stops filling, it does not cut the first branches short.
    EXPECT_TRUE(Outline(page.get()).startsWith("cyc_a[cyc_b],lat0a[lat1a[lat2a["));
}

TEST_F(PreviewDocTest, ElementsAreFilledFromTheirProperties)
{
    // Each element here is built alone, and its image holds only what its own properties give.
    const auto fill = Build("fill_rect", "f_back");
    EXPECT_EQ(fill->m_type, "fill_rect");
    EXPECT_EQ(fill->m_rect, (CTrackRect{10, 10, 60, 40}));
    EXPECT_EQ(fill->m_props.fill.m_color, 0xC82828u);
    EXPECT_EQ(fill->m_props.fill.m_globalAlpha, 255);
    ASSERT_NE(fill->m_tracker, nullptr);
    // A freshly built tracker has style 0 and copies its image's rectangle.
    EXPECT_EQ(fill->m_tracker->m_style, 0u);
    EXPECT_EQ(fill->m_tracker->m_rect, fill->m_rect);

    // A text's height is its font's character height (12 points at 96 dpi), not its own.
    const auto text = Build("text", "t_top");
    // 12 points at 96 dpi is 12 * 96 / 72 = 16 pixels, so the bottom is 20 + 16 = 36.
    EXPECT_EQ(text->m_rect, (CTrackRect{20, 20, 120, 36}));
    EXPECT_EQ(text->m_height, 16);
    EXPECT_EQ(text->m_props.text.m_fontName, "font_main");
    EXPECT_EQ(text->m_props.text.m_text, "Hello");
    EXPECT_EQ(text->m_props.text.m_drawMode, "Normal");
    EXPECT_EQ(text->m_props.text.m_alignment, "Left");
    EXPECT_EQ(text->m_props.text.m_foreColor, 0xFFFFFFu);
    EXPECT_EQ(text->m_props.text.m_backColor, 0x000080u);

    // fontID 5 names no font. The height falls to zero, so the bottom equals the top (20), and the
    // font name is empty.
    Set("text", "t_top", "fontID", "5");
    const auto noFont = Build("text", "t_top");
    EXPECT_EQ(noFont->m_rect, (CTrackRect{20, 20, 120, 20}));
    EXPECT_EQ(noFont->m_props.text.m_fontName, "");

    // With the third argument false, the container still carries its properties and gets no
    // tracker.
    const auto container = Build("container", "c_dyn", false);
    EXPECT_EQ(container->m_props.container.m_widgetIndex, 2);
    EXPECT_EQ(container->m_props.container.m_widgetAlignment, "none");
    EXPECT_EQ(container->m_tracker, nullptr);

    // A font builds a sample text image of type "text", showing the alphabet and digits in that
    // font.
    const auto sample = Build("font", "font_main");
    EXPECT_EQ(sample->m_type, "text");
    EXPECT_EQ(sample->m_props.text.m_text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789");
    EXPECT_EQ(sample->m_props.text.m_fontName, "font_main");
    EXPECT_EQ(sample->m_rect, (CTrackRect{6, 6, 406, 24}));
}

TEST_F(PreviewDocTest, LongTextsAreKeptWhole)
{
    // 150 characters, longer than a hundred, must come back unshortened.
    const QString longText(150, QLatin1Char('W'));
    Set("text", "t_top", "teststring", longText);
    EXPECT_EQ(Build("text", "t_top")->m_props.text.m_text, longText);
}

TEST_F(PreviewDocTest, MissingOrMistypedElementsLeaveTheImageUnfilled)
{
    // The three cases are a name that does not exist, a fill's name asked for as a text, and an
    // unknown type. Each returns false and leaves m_type empty.
    for (const auto& [type, name] : {std::pair{"fill_rect", "nowhere"}, {"text", "f_back"}, {"video", "f_back"}}) {
        auto image = std::make_unique<CElementImage>();
        EXPECT_FALSE(CSceneBuilder(doc).BuildPreviewItem(image.get(), type, name, true)) << type << name;
        EXPECT_TRUE(image->m_type.isEmpty());
    }
    auto image = std::make_unique<CElementImage>();
    // An empty type is accepted: the element is found by its name alone, and its real type is
    // filled in.
    EXPECT_TRUE(CSceneBuilder(doc).BuildPreviewItem(image.get(), "", "f_in", true));
    EXPECT_EQ(image->m_type, "fill_rect");
}

TEST_F(PreviewDocTest, PicturesAreDecodedOnceForEveryScene)
{
    // The cache is shared by all builders, so decodes are counted relative to the count at the
    // start.
    CPictureCache& cache = CPictureCache::Shared();
    const int decodes = cache.DecodeCount();
    const auto image = Build("image", "img_logo");
    ASSERT_TRUE(image->IsValid());
    // The rectangle's size comes from the picture: 24 by 16 pixels placed at (200, 20).
    EXPECT_EQ(image->m_rect, (CTrackRect{200, 20, 224, 36}));
    EXPECT_EQ(image->m_props.image.m_path, "logo.png");

    // Moved, and in a scene built again by another builder (as the run's is): not decoded again.
    Set("image", "img_logo", "x", "100");
    CSceneBuilder builder(doc);
    ASSERT_TRUE(builder.FillPreviewItem("image", "img_logo", image.get()));
    EXPECT_EQ(image->m_rect, (CTrackRect{100, 20, 124, 36}));
    // Building the whole page with a new builder reuses the cached picture, so the total stays at
    // one decode.
    EXPECT_EQ(Build("page", "p1")->GetNumLayers(), 6);
    EXPECT_EQ(cache.DecodeCount(), decodes + 1);

    // The file changed on disk: read again.
    QImage wider(30, 16, QImage::Format_ARGB32);
    wider.fill(Qt::red);
    ASSERT_TRUE(wider.save(dir.filePath("logo.png"), "PNG"));
    ASSERT_TRUE(builder.FillPreviewItem("image", "img_logo", image.get()));
    EXPECT_EQ(image->m_rect, (CTrackRect{100, 20, 130, 36}));
    EXPECT_EQ(cache.DecodeCount(), decodes + 2);

    // A picture that cannot be read, or a path that names no file (as Generate reads it, though
    // the cleaned path finds one), leaves an image of no size.
    for (const char* path : {"gone.png", "logo.png/", "logo.png\\"}) {
        Set("image", "img_logo", "image_path", path);
        ASSERT_TRUE(builder.FillPreviewItem("image", "img_logo", image.get()));
        EXPECT_FALSE(image->IsValid()) << path;
        EXPECT_EQ(image->m_rect, (CTrackRect{100, 20, 100, 20})) << path;
    }
}

TEST_F(PreviewDocTest, CoordinatesNearTheIntLimitsGiveOrderedRectangles)
{
    // 2^30 - 1 is 1073741823.
    const int limit = (1 << 30) - 1; // the bound a scene keeps its coordinates to
    const struct
    {
        const char* type;
        const char* name;
        std::vector<std::pair<const char*, const char*>> props;
        bool clip;
    } cases[] = {
        {"fill_rect",
         "f_back",
         {{"x", "2147483647"}, {"width", "10"}, {"y", "2147483600"}, {"height", "2147483647"}},
         false},
        {"fill_rect", "f_back", {{"x", "-2147483648"}, {"width", "10"}, {"y", "-5"}, {"height", "2147483647"}}, false},
        {"text", "t_top", {{"x", "2147483647"}, {"width", "2147483647"}, {"y", "2147483647"}}, false},
        {"image", "img_logo", {{"x", "2147483647"}, {"y", "2147483640"}}, false},
        {"image",
         "img_logo",
         {{"x_clip", "2147483647"}, {"width_clip", "1"}, {"y_clip", "-2147483648"}, {"height_clip", "0"}},
         true},
    };
    for (const auto& c : cases) {
        // Properties stay set across cases. The clip case therefore runs with img_logo's x and y
        // still at the extremes set by the case before it.
        for (const auto& [key, value] : c.props)
            Set(c.type, c.name, key, value);
        const auto image = Build(c.type, c.name);
        // The clip case checks the picture's clip rectangle instead of the image's own rectangle.
        const CTrackRect rect = c.clip ? image->m_props.image.m_clip : image->m_rect;
        SCOPED_TRACE(testing::Message() << c.type << " " << rect.left << "," << rect.top << "," << rect.right << ","
                                        << rect.bottom);
        // A position such as 2147483647 with a width of 10 would overflow if added as int, so
        // every corner must land inside ±limit and the corners must stay ordered.
        for (int coordinate : {rect.left, rect.top, rect.right, rect.bottom}) {
            EXPECT_LE(coordinate, limit);
            EXPECT_GE(coordinate, -limit);
        }
        EXPECT_LE(rect.left, rect.right);
        EXPECT_LE(rect.top, rect.bottom);
    }
}

TEST_F(PreviewDocTest, ASceneOfDeeplyNestedContainersStopsAtItsDepthBound)
{
    // A chain of containers, each holding the next, deeper than a scene goes.
    const int levels = kMaxSceneDepth + 50;
    QString parentType = "page";
    QString parent = "p_cycle";
    for (int level = 0; level < levels; ++level) {
        const QString name = QStringLiteral("deep%1").arg(level);
        ASSERT_TRUE(doc.AddEntityFromTemplate("container", name));
        ASSERT_TRUE(doc.CreateRelationNode("container", name, false));
        Set("container", name, "static_mode", "true");
        // Each new container is linked to the one before it, starting from p_cycle, so the chain
        // hangs off the page.
        ASSERT_TRUE(doc.LinkChild(parentType, parent, "container", name));
        parentType = "container";
        parent = name;
    }
    const auto page = Build("page", "p_cycle");
    int depth = 0;
    const CElementImage* deepest = page.get();
    // The walk follows the last layer because the chain was linked to p_cycle after cyc_a, and
    // each chain container has only one child.
    while (deepest->GetNumLayers() > 0) {
        deepest = deepest->GetElementLayer(deepest->GetNumLayers() - 1);
        ++depth;
    }
    // The page counts as depth 0 and deep0 sits at depth 1. With a bound of 3, for example, the
    // walk goes page, deep0, deep1, deep2, so the deepest image is deep(bound - 1).
    EXPECT_EQ(depth, kMaxSceneDepth);
    EXPECT_EQ(deepest->m_name, QStringLiteral("deep%1").arg(kMaxSceneDepth - 1));
    // Every image of the scene has a path the preview can select by.
    EXPECT_FALSE(GetImagePath(deepest).isEmpty());
}

TEST_F(PreviewDocTest, WriteBackStoresTheGeometryAndNotifies)
{
    CRecordingObserver observer;
    doc.AddObserver(&observer);
    // Clearing the flag first means IsModified can only be true because of the write.
    doc.SetModifiedFlag(false);
    CSceneBuilder builder(doc);
    ASSERT_TRUE(builder.WriteBackGeometry("fill_rect", "f_back", {20, 30, 70, 60}));
    EXPECT_TRUE(doc.IsModified());
    const QStringList keys = {"x", "y", "width", "height"};
    // The rectangle {20, 30, 70, 60} stores x 20 and y 30, with width 70 - 20 = 50 and height 60 -
    // 30 = 30.
    const QStringList expected = {"20", "30", "50", "30"};
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(doc.GetElementValue("fill_rect", "f_back", keys[i]), expected[i]);
    // Here, unlike BuildPreviewItem, an empty type is refused. A mismatched type is refused too,
    // and x keeps the 20 written before.
    EXPECT_FALSE(builder.WriteBackGeometry("text", "f_back", {0, 0, 1, 1}));
    EXPECT_FALSE(builder.WriteBackGeometry("", "f_back", {0, 0, 1, 1}));
    EXPECT_EQ(doc.GetElementValue("fill_rect", "f_back", "x"), "20");

    builder.NotifyGeometryChanged("fill_rect", "f_back");
    // Exactly one hint is recorded, although the observer was attached before the writes. So
    // WriteBackGeometry itself sent none, and only NotifyGeometryChanged did.
    ASSERT_EQ(observer.hints.size(), 1);
    EXPECT_EQ(observer.hints[0].hint, HINT_GEOMETRY_CHANGED);
    EXPECT_EQ(observer.hints[0].payload, (QStringList{"fill_rect", "f_back"}));
    doc.RemoveObserver(&observer);
}

// This works without the project fixture, on images made by hand.
TEST(ElementImageTest, LayersAreElementImagesAndDestroyDropsTheTracker)
{
    CElementImage root;
    CElementImage* layer = root.AppendElementLayer();
    layer->m_name = "child";
    EXPECT_EQ(layer->GetElementParent(), &root);
    EXPECT_EQ(root.GetElementLayer(0), layer);
    // The path holds four entries with the name last. The entries left unset on this bare tree are
    // empty strings.
    EXPECT_EQ(GetImagePath(layer), (QStringList{"", "", "", "child"}));
    root.m_tracker = std::make_unique<CRectTracker>();
    root.Destroy();
    EXPECT_EQ(root.GetNumLayers(), 0);
    EXPECT_EQ(root.m_tracker, nullptr);
}

} // namespace

// The tab is first set to the application tab, so each loop pass is a real return from another tab
// and must start exactly one build.
TEST_F(CUiTest, ComingBackToTheApplicationTabBuildsItsSceneOnce)
{
    CUiTest::Frame()->LeftView()->Tabs()->setCurrentIndex(TAB_APPLICATION);
    for (int away : {TAB_RESOURCE, TAB_EVENT_ACTION, TAB_CONFIGURE}) {
        CUiTest::Frame()->LeftView()->Tabs()->setCurrentIndex(away);
        const int before = CSceneBuilder::BuildsStarted();
        CUiTest::Frame()->LeftView()->Tabs()->setCurrentIndex(TAB_APPLICATION);
        EXPECT_EQ(CSceneBuilder::BuildsStarted() - before, 1) << "back from tab " << away;
    }
}
