// Smoke test of the shipped template files: a new project made from them takes every element
// type under a fitting parent, and each new element is complete.

#include "test_elements_fixture.h"

#include "model/ValueHelpers.h"
#include "platform/MessageSink.h"

namespace {

class TemplatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageSink(&sink);
        ASSERT_TRUE(doc.OnNewDocument()) << sink.messages.join('\n').toStdString();
        doc.AddObserver(&recorder);
    }
    void TearDown() override
    {
        doc.RemoveObserver(&recorder);
        SetMessageSink(nullptr);
    }

    // Adds a new element of type under (parentType, parentName), selected in tab, and checks
    // it; returns its name.
    QString Add(int tab, const QString& parentType, const QString& parentName, const QString& type)
    {
        EXPECT_TRUE(IsAllowedChild(parentType, type)) << parentType.toStdString() << "/" << type.toStdString();
        const QStringList path{"root", "root", parentType, parentName};
        doc.SetTabMode(tab);
        if (tab == TAB_APPLICATION)
            doc.SetAppSelection(path, false);
        else if (tab == TAB_RESOURCE)
            doc.SetResSelection(path);
        else
            doc.SetEventSelection(path);
        recorder.hints.clear();

        const std::string what = type.toStdString() + " under " + parentName.toStdString();
        EXPECT_EQ(doc.AddNewElementOfType(type), CMoxDoc::ADD_ERR_NONE) << what;
        if (recorder.hints.size() != 1)
            return QString();
        const QString name = recorder.hints[0].payload->value(0);
        EXPECT_EQ(recorder.hints[0].payload, (QStringList{name, type, parentType, parentName})) << what;

        EXPECT_EQ(doc.FindElementType(name, false), type) << what;
        EXPECT_TRUE(doc.IsLinked(parentType, parentName, name)) << what;
        const QString collection = GetCollectionName(type);
        EXPECT_TRUE(doc.IsLinked(collection, collection, name)) << what;
        if (IsRelationNodeType(type)) {
            EXPECT_TRUE(doc.RelationNodeExists(type, name)) << what;
        }

        // The first property other than a group heading is the element's name.
        QStringList rows;
        EXPECT_TRUE(doc.GetElementProperties(type, name, rows)) << what;
        qsizetype row = 0;
        while (row + 3 < rows.size() && rows[row + 1] == QLatin1String("group"))
            row += 4;
        EXPECT_LT(row + 3, rows.size()) << what;
        if (row + 3 < rows.size()) {
            EXPECT_EQ(rows[row], "name") << what;
            EXPECT_EQ(rows[row + 1], "editName") << what;
            EXPECT_EQ(rows[row + 2], name) << what;
        }
        added.push_back({type, name});
        return name;
    }

    CMoxDoc doc;
    CRecordingObserver recorder;
    CRecordingMessageSink sink;
    std::vector<std::pair<QString, QString>> added;
};

} // namespace

TEST_F(TemplatesTest, EveryElementTypeCanBeAddedToANewProject)
{
    const QString page = Add(TAB_APPLICATION, "pages", "pages", "page");
    const QString container = Add(TAB_APPLICATION, "page", page, "container");
    Add(TAB_APPLICATION, "page", page, "text");
    const QString image = Add(TAB_APPLICATION, "page", page, "image");
    Add(TAB_APPLICATION, "page", page, "fill_rect");
    Add(TAB_APPLICATION, "container", container, "container");
    Add(TAB_APPLICATION, "container", container, "text");

    Add(TAB_RESOURCE, "containers", "containers", "container");
    Add(TAB_RESOURCE, "texts", "texts", "text");
    Add(TAB_RESOURCE, "images", "images", "image");
    Add(TAB_RESOURCE, "fill_rects", "fill_rects", "fill_rect");
    const QString font = Add(TAB_RESOURCE, "fonts", "fonts", "font");

    const QString standEvent = Add(TAB_EVENT_ACTION, "stand_events", "stand_events", "stand_event");
    const QString customEvent = Add(TAB_EVENT_ACTION, "custom_events", "custom_events", "custom_event");
    const QString group = Add(TAB_EVENT_ACTION, "stand_event", standEvent, "action_group");
    Add(TAB_EVENT_ACTION, "custom_event", customEvent, "action_group");
    Add(TAB_EVENT_ACTION, "action_groups", "action_groups", "action_group");
    const QString timer = Add(TAB_EVENT_ACTION, "action_group", group, "timer_action");
    Add(TAB_EVENT_ACTION, "action_group", group, "set_action");
    Add(TAB_EVENT_ACTION, "timer_action", timer, "timer_action");
    Add(TAB_EVENT_ACTION, "timer_action", timer, "set_action");
    Add(TAB_EVENT_ACTION, "timer_actions", "timer_actions", "timer_action");
    Add(TAB_EVENT_ACTION, "set_actions", "set_actions", "set_action");

    // Every name linked in a collection resolves to the collection's own type.
    for (const char* type : {"page", "container", "text", "image", "fill_rect", "font", "stand_event", "custom_event",
                             "action_group", "timer_action", "set_action"}) {
        const QString collection = GetCollectionName(type);
        QStringList names;
        EXPECT_TRUE(doc.GetRelationChildren(collection, collection, names)) << type;
        for (const QString& name : names)
            EXPECT_EQ(doc.FindElementType(name, false), type) << name.toStdString();
    }
    // Default names are unique across all types.
    QStringList names;
    for (const auto& [type, name] : added)
        names << name;
    names.removeDuplicates();
    EXPECT_EQ(names.size(), static_cast<qsizetype>(added.size()));

    // The new font can be made and takes the first fontID; the new image points into the
    // program's folder.
    ASSERT_NE(doc.FindFont(font), nullptr);
    EXPECT_TRUE(doc.FindFont(font)->HasFont());
    EXPECT_EQ(doc.GetFontIndex(font), 0);
    // The shipped template leaves the file empty: the path is the folder and a separator.
    EXPECT_EQ(doc.GetElementValue("image", image, "image_path"), GetExeDirectory() + "/");
    // The standard project's layer settings give the pages a layer to choose.
    QStringList layers;
    EXPECT_TRUE(doc.GetEnabledLayers(layers));
    EXPECT_TRUE(layers.contains("layer1"));
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('\n').toStdString();
}
