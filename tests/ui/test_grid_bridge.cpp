// The grid bridge over a fake grid: fill, commit, refusal, renames and configuration sections.

#include "GridTestFixture.h"

#include "model/PropertyErrors.h"
#include "ui/GridBridge.h"

#include <vector>

namespace {

// A grid that keeps what it is given; tests put the user's edits into its values.
class CFakeGrid : public IPropertyGrid
{
public:
    // One row as the bridge last wrote it. Row 0 is the header, and property rows follow it.
    struct CRow
    {
        QString kind;
        QString value;
        QString title;
        QStringList options;
        // Set only by SetRowOptions, so it marks a row that offers choices.
        bool choice = false;
        bool noOption = false; // shows a text that is none of its options
    };

    // Every row is replaced by an empty one, which drops any titles and values from an earlier
    // fill.
    void SetRowCount(int rows) override { this->rows.assign(static_cast<size_t>(rows), CRow{}); }
    bool SetRowValue(int row, const QString& value, const QString& kind) override
    {
        // The whole row is overwritten, title included, so a title only survives if SetRowTitle
        // comes after the value or options.
        At(row) = CRow{kind, value, {}, {}, false};
        return true;
    }
    bool SetRowOptions(int row, const QStringList& options, const QString& kind) override
    {
        // The value starts empty until SelectOption or ShowNoOption sets it.
        At(row) = CRow{kind, {}, {}, options, true};
        return true;
    }
    int FindOption(int row, const QString& text) const override
    {
        // Gives -1 when the text is not among the options.
        return static_cast<int>(rows[static_cast<size_t>(row)].options.indexOf(text));
    }
    bool SelectOption(int row, int n) override
    {
        CRow& r = At(row);
        // An index out of range is refused and leaves the value as it was.
        if (n < 0 || n >= r.options.size())
            return false;
        r.value = r.options[n];
        return true;
    }
    bool ShowNoOption(int row, const QString& text) override
    {
        // The options are kept; only the shown text and the noOption mark change.
        CRow& r = At(row);
        r.value = text;
        r.noOption = true;
        return true;
    }
    bool SetRowTitle(int row, const QString& title, const QString&) override
    {
        At(row).title = title;
        return true;
    }
    void GetRowValues(QStringList& values) const override
    {
        // Row 0, the header, is skipped, and values are appended to whatever the list already
        // holds.
        for (size_t r = 1; r < rows.size(); ++r)
            values << rows[r].value;
    }
    // Only counted here. Tests expect one refill after a refused commit and none after a
    // successful one.
    void RefillFromDocument() override { ++refills; }

    CRow& At(int row) { return rows[static_cast<size_t>(row)]; }
    // The row of a property by its title (the fixture's titles are its keys).
    CRow& Row(const QString& title)
    {
        for (CRow& r : rows) {
            if (r.title == title)
                return r;
        }
        ADD_FAILURE() << "no row " << title.toStdString();
        return rows[0];
    }

    std::vector<CRow> rows;
    int refills = 0;
};

class GridBridgeTest : public GridDocTest
{
protected:
    // Clearing the hints after the fill means later checks see only the hints sent by the commit
    // under test.
    void FillText1()
    {
        SelectOnPage("text", "text1");
        ASSERT_TRUE(FillPropertyGrid(doc, "text1", &grid, "text"));
        observer.hints.clear();
    }

    CFakeGrid grid;
};

// A stored choice that names none of its options: the readers' "7", a word, a sign, a position
// past the enabled layers; and a switch stored as neither true nor false.
TEST_F(GridBridgeTest, AChoiceNamingNoOptionShowsAsStoredAndAnyOptionChosenStores)
{
    struct Case
    {
        const char* type;
        const char* name;
        const char* key;   // the stored property
        const char* title; // its row
        const char* stored;
        const char* shown;
        const char* other;          // a row changed beside it
        const char* pick = nullptr; // what the user then chooses: the first option unless given
        const char* picked = "0";   // and what that stores
    };
    // Choice rows store the index of the chosen option, so picking the first option stores "0".
    // Switch rows instead store the word chosen.
    const Case cases[] = {
        {"text", "text1", "align", "alignment", "7", "\"7\" is none of its options", "width"},
        {"text", "text1", "align", "alignment", "Diagonal", "\"Diagonal\" is none of its options", "width"},
        {"text", "text1", "align", "alignment", "Left", "\"Left\" is none of its options", "width"},
        {"text", "text1", "align", "alignment", "+1", "\"+1\" is none of its options", "width"},
        {"text", "text1", "align", "alignment", "", "\"\" is none of its options", "width"},
        {"page", "page1", "layer", "layer", "2", "\"2\" is none of the enabled layers", "priority"},
        {"page", "page1", "layer", "layer", "-1", "\"-1\" is none of the enabled layers", "priority"},
        {"text", "text1", "fontID", "fontID", "3", "\"3\" is none of the fonts", "width"},
        // A switch stored as neither true nor false is shown so, not as a ticked box; a click
        // ticks it.
        {"text", "text1", "visible", "visible", "TRUE", "\"TRUE\" is not true or false", "width", "true", "true"},
        {"text", "text1", "visible", "visible", "1", "\"1\" is not true or false", "width", "true", "true"},
        {"text", "text1", "visible", "visible", "", "\"\" is not true or false", "width", "true", "true"},
        {"proj", "proj", "layer4_en", "layer4_en", "False", "\"False\" is not true or false", "source_path", "false",
         "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored);
        ASSERT_TRUE(doc.SetElementProperty(c.type, c.name, c.key, "value", c.stored));
        // The project row is reached through the application tab's selection, while page and
        // element rows are reached by selecting them on the page.
        const auto fill = [&] {
            if (QString(c.type) == u"proj") {
                doc.SetTabMode(TAB_APPLICATION);
                doc.SetAppSelection({"proj", "proj"}, false);
            } else if (QString(c.type) == u"page") {
                SelectOnPage("page", "page1");
            } else {
                SelectOnPage(c.type, c.name);
            }
            ASSERT_TRUE(FillPropertyGrid(doc, c.name, &grid, c.type));
        };
        fill();
        EXPECT_EQ(grid.Row(c.title).value, c.shown);
        EXPECT_TRUE(grid.Row(c.title).noOption);
        // The message is not one of the options, so it can never be committed as a choice.
        EXPECT_FALSE(grid.Row(c.title).options.contains(c.shown));

        // An edit of another row leaves the choice as stored.
        grid.Row(c.other).value = "3";
        EXPECT_EQ(CommitGridEdits(doc, grid), PROP_ERR_NONE) << sink.messages.join(u'|').toStdString();
        EXPECT_EQ(Stored(c.type, c.name, c.key), c.stored);

        // Choosing an option stores it.
        grid.Row(c.title).value = c.pick ? QString(c.pick) : grid.Row(c.title).options.value(0);
        EXPECT_EQ(CommitGridEdits(doc, grid), PROP_ERR_NONE);
        EXPECT_EQ(Stored(c.type, c.name, c.key), c.picked);
        fill();
        // After storing a real option, a refill shows it as an ordinary choice.
        EXPECT_FALSE(grid.Row(c.title).noOption);
    }
}

// A project with layers 1 to 3 enabled (one of them switched as given) and three pages.
TEST_F(GridBridgeTest, ALayerSwitchKeepsEveryPageOnItsLayer)
{
    struct Case
    {
        const char* key;
        const char* value;
        const char* layer2; // its switch before the edit
        QStringList pages;  // stored layers of page1 to page3 before the edit
        QStringList after;  // and after it
        const char* refusal;
    };
    // Stored page layers are positions among the enabled layers. With layers 1 to 3 on, position 2
    // is layer3. With layer2 off, layer3 moves to position 1.
    const Case cases[] = {
        // layer3 moves from position 2 to 1; layer1 stays; a page on no layer keeps its text.
        {"layer2_en", "false", "true", {"2", "0", "7"}, {"1", "0", "7"}, nullptr},
        {"layer2_en", "false", "true", {"2", "Diagonal", ""}, {"1", "Diagonal", ""}, nullptr},
        // layer3 stored as 1 while layer2 is off is on position 2 once layer2 is on.
        {"layer2_en", "true", "false", {"1", "0", "1"}, {"2", "0", "2"}, nullptr},
        {"layer2_en", "", "false", {"1", "0", "1"}, {"2", "0", "2"}, nullptr},
        {"layer4_en", "true", "true", {"2", "1", "0"}, {"2", "1", "0"}, nullptr},
        {"layer3_en",
         "false",
         "false",
         {"1", "0", "0"},
         {"1", "0", "0"},
         "Layer 3 cannot be switched off: page page1 stands on it!"},
        {"layer2_en",
         "false",
         "true",
         {"1", "0", "2"},
         {"1", "0", "2"},
         "Layer 2 cannot be switched off: page page1 stands on it!"},
        {"layer2_en",
         "false",
         "true",
         {"1", "1", "2"},
         {"1", "1", "2"},
         "Layer 2 cannot be switched off: pages page1, page2 stand on it!"},
    };
    // page1 comes from the fixture; page2 and page3 are added so three pages can be checked.
    for (const char* page : {"page2", "page3"})
        ASSERT_TRUE(doc.CreateEntity("page", page, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value + " " + c.pages.join(u',').toStdString());
        sink.messages.clear();
        grid.refills = 0;
        // Every case starts from the same switches (layer3 on, layer4 off, layer2 as given),
        // because earlier cases change them.
        ASSERT_TRUE(doc.SetElementProperty("proj", "proj", "layer2_en", "value", c.layer2));
        ASSERT_TRUE(doc.SetElementProperty("proj", "proj", "layer3_en", "value", "true"));
        ASSERT_TRUE(doc.SetElementProperty("proj", "proj", "layer4_en", "value", "false"));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(
                doc.SetElementProperty("page", QStringLiteral("page%1").arg(i + 1), "layer", "value", c.pages[i]));
        const QString before = Stored("proj", "proj", c.key);
        doc.SetTabMode(TAB_APPLICATION);
        doc.SetAppSelection({"proj", "proj"}, false);
        ASSERT_TRUE(FillPropertyGrid(doc, "proj", &grid, "proj"));
        grid.Row(c.key).value = c.value;

        // For a refused case such as layer3_en off with layer2 off, page1's stored 1 is layer3, so
        // the page pins the layer. The pages stay as they were, and the switch keeps its old
        // value.
        const int code = CommitGridEdits(doc, grid);
        QStringList after;
        for (int i = 0; i < 3; ++i)
            after << Stored("page", QStringLiteral("page%1").arg(i + 1), "layer");
        EXPECT_EQ(after, c.after);
        if (c.refusal) {
            EXPECT_EQ(code, PROP_ERR_VALUE_RULE);
            EXPECT_EQ(sink.messages, QStringList{c.refusal});
            EXPECT_EQ(grid.refills, 1);
            EXPECT_EQ(Stored("proj", "proj", c.key), before);
        } else {
            EXPECT_EQ(code, PROP_ERR_NONE);
            EXPECT_TRUE(sink.messages.isEmpty());
            EXPECT_EQ(Stored("proj", "proj", c.key), c.value);
        }
    }
}

TEST_F(GridBridgeTest, FillShowsEveryPropertyAsARowWithItsChoices)
{
    FillText1();
    // The header row plus 16 properties gives 17 rows. Row 1 is the "Basic" group, and row 3 shows
    // the fixture's "TRUE" visible switch as a message.
    ASSERT_EQ(grid.rows.size(), 17u); // header row + 16 properties
    EXPECT_EQ(grid.At(1).kind, "group");
    EXPECT_EQ(grid.At(1).title, "Basic");
    EXPECT_EQ(grid.At(2).value, "text1");
    EXPECT_EQ(grid.At(3).value, "\"TRUE\" is not true or false");
    EXPECT_TRUE(grid.At(3).noOption);
    // FilledFor records which element the grid was filled for; later commits compare it with the
    // selection.
    EXPECT_EQ(grid.FilledFor(), (CGridElement{"text", "text1"}));

    // A stored index past the options shows as stored, none of them chosen.
    const CFakeGrid::CRow& align = grid.Row("alignment");
    EXPECT_TRUE(align.choice);
    EXPECT_EQ(align.options, (QStringList{"Left", "Center", "Right", "Justify"}));
    EXPECT_EQ(align.value, "\"7\" is none of its options");
    EXPECT_TRUE(align.noOption);
    EXPECT_EQ(grid.Row("fontID").options, QStringList{"font_a"});

    // A face this machine lacks stays selectable and selected.
    const CFakeGrid::CRow& face = grid.Row("face");
    EXPECT_TRUE(face.options.contains("DejaVu Sans"));
    EXPECT_EQ(face.options.count("NoSuchFace Sans"), 1);
    EXPECT_EQ(face.value, "NoSuchFace Sans");
}

TEST_F(GridBridgeTest, FillOfALayerChoiceOffersTheEnabledLayers)
{
    SelectOnPage("page", "page1");
    ASSERT_TRUE(FillPropertyGrid(doc, "page1", &grid, "page"));
    // Only the enabled layers are offered, named as layers, while the page stores a position.
    EXPECT_EQ(grid.Row("layer").options, (QStringList{"layer1", "layer2"}));
    EXPECT_EQ(grid.Row("layer").value, "layer1");
}

TEST_F(GridBridgeTest, FillOfAMissingElementLeavesTheGridAlone)
{
    // A failed fill must not move the project's current position.
    const int32_t current = doc.GetProjectXml().GetCurrentPos();
    EXPECT_FALSE(FillPropertyGrid(doc, "nothing", &grid, "text"));
    EXPECT_TRUE(grid.rows.empty());
    EXPECT_EQ(grid.FilledFor(), CGridElement{});
    EXPECT_EQ(doc.GetProjectXml().GetCurrentPos(), current);
    EXPECT_FALSE(FillPropertyGrid(doc, "text1", nullptr, "text"));
}

TEST_F(GridBridgeTest, ChangedRowsAreStoredWithTheirHint)
{
    FillText1();
    grid.Row("width").value = "12";
    // Choosing "Right" stores its index, 2, in the order Left, Center, Right, Justify.
    grid.Row("alignment").value = "Right";
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NONE);
    EXPECT_EQ(Stored("text", "text1", "width"), "12");
    EXPECT_EQ(Stored("text", "text1", "align"), "2");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(observer.Numbers().contains(HINT_PROPERTY_CHANGED));
}

TEST_F(GridBridgeTest, ARefusedRowStopsTheCommitButKeepsEarlierRows)
{
    FillText1();
    // Rows are committed in grid order. scale comes before width, so it lands; width's "1a" is
    // refused; caption, after it, is never stored.
    grid.Row("scale").value = "2.5";
    grid.Row("width").value = "1a";
    grid.Row("caption").value = "Bye";
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_BAD_INT);
    EXPECT_EQ(Stored("text", "text1", "scale"), "2.5");
    EXPECT_EQ(Stored("text", "text1", "width"), "100");
    EXPECT_EQ(Stored("text", "text1", "caption"), "Hello");
    // The project is marked modified because the scale row was stored before the refusal.
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(GridBridgeTest, NoChangeStillMarksTheProjectModified)
{
    FillText1();
    doc.SetModifiedFlag(false);
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NONE);
    // The row for align still holds its message, so "7" is kept rather than overwritten.
    EXPECT_EQ(Stored("text", "text1", "align"), "7");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(GridBridgeTest, RenameFollowsTheSelectionAndTheGrid)
{
    FillText1();
    // After the rename, the grid's FilledFor must follow the new name, or the next commit would be
    // refused with PROP_ERR_NO_ROWS.
    grid.Row("name").value = "title";
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NONE);
    EXPECT_EQ(doc.GetAppSelName(), "title");
    EXPECT_TRUE(doc.IsRenamed());
    // The first hint is the rename's.
    ASSERT_FALSE(observer.hints.isEmpty());
    EXPECT_EQ(observer.hints.first().hint, HINT_NAME_CHANGED);
    // The payload gives the old name, then the new one.
    EXPECT_EQ(observer.hints.first().payload, (QStringList{"text1", "title"}));
    EXPECT_EQ(grid.FilledFor(), (CGridElement{"text", "title"}));

    // The next edit lands in the renamed element.
    grid.Row("width").value = "33";
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NONE);
    EXPECT_EQ(Stored("text", "title", "width"), "33");
}

TEST_F(GridBridgeTest, ARenameAndALaterRowOfOneCommitBothLand)
{
    FillText1();
    grid.Row("name").value = "title";
    // The width row comes after the name row in the same commit, so it must land in the renamed
    // element.
    grid.Row("width").value = "44";
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NONE);
    EXPECT_EQ(Stored("text", "title", "width"), "44");
}

TEST_F(GridBridgeTest, AGridShowingAnotherElementCommitsNothing)
{
    FillText1();
    grid.Row("width").value = "77";
    // The grid was filled for text1 but text2 is now selected. Neither element is changed: text1
    // keeps 100 and text2 keeps 50.
    SelectOnPage("text", "text2");
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NO_ROWS);
    EXPECT_EQ(Stored("text", "text1", "width"), "100");
    EXPECT_EQ(Stored("text", "text2", "width"), "50");

    doc.SetTabMode(TAB_EVENT_ACTION); // nothing selected there
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NO_ROWS);
    EXPECT_EQ(ApplyGridEdits(doc, nullptr), PROP_ERR_NO_ROWS);
}

TEST_F(GridBridgeTest, AGridWithOtherRowsCommitsNothing)
{
    FillText1();
    // One row fewer than the fill produced is enough to refuse the whole commit.
    grid.rows.pop_back();
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NO_ROWS);
}

TEST_F(GridBridgeTest, ConfigurationSectionsCommitUnderConfig)
{
    SelectConfigSection("Color_Depth");
    ASSERT_TRUE(FillPropertyGrid(doc, "Color_Depth", &grid, kConfigType));
    // Configuration rows are titled by their display name and stored under type "config" with
    // their own key, depth_bits.
    grid.Row("Depth bits").value = "16";
    EXPECT_EQ(CommitGridEdits(doc, grid), PROP_ERR_NONE);
    EXPECT_EQ(Stored("config", "Color_Depth", "depth_bits"), "16");
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_EQ(grid.refills, 0);
}

TEST_F(GridBridgeTest, ARefusedCommitRefillsTheGridAndTellsWhy)
{
    SelectConfigSection("Color_Depth");
    ASSERT_TRUE(FillPropertyGrid(doc, "Color_Depth", &grid, kConfigType));
    // "x" is not an int, so nothing is stored. The grid is refilled once, and the message goes to
    // the sink.
    grid.Row("Depth bits").value = "x";
    EXPECT_EQ(CommitGridEdits(doc, grid), PROP_ERR_BAD_INT);
    EXPECT_EQ(grid.refills, 1);
    EXPECT_EQ(sink.messages, QStringList{"Int number only contain '-' and numberic"});
    EXPECT_EQ(Stored("config", "Color_Depth", "depth_bits"), "8");
}

// The grid refuses the priorities Generate refuses, in Generate's words.
TEST_F(GridBridgeTest, APagePriorityOutsideTheRunsSlotsIsRefused)
{
    SelectOnPage("page", "page1");
    const QString stored = Stored("page", "page1", "priority");
    // -1 lies below and 255 and 300 above the range 0 to 254 named in the message. Each pass
    // refills the grid first so every value starts from a fresh fill.
    for (const char* priority : {"-1", "255", "300"}) {
        sink.messages.clear();
        ASSERT_TRUE(FillPropertyGrid(doc, "page1", &grid, "page"));
        grid.Row("priority").value = priority;
        EXPECT_EQ(CommitGridEdits(doc, grid), PROP_ERR_VALUE_RULE) << priority;
        EXPECT_EQ(sink.messages,
                  QStringList{QStringLiteral("page page1 priority \"%1\" is outside 0 to 254!").arg(priority)});
        EXPECT_EQ(Stored("page", "page1", "priority"), stored);
    }
}

TEST_F(GridBridgeTest, ARenameToATakenNameNamesItInTheMessage)
{
    FillText1();
    grid.Row("name").value = "text2";
    // The refused rename leaves text1 under its old name.
    EXPECT_EQ(CommitGridEdits(doc, grid), PROP_ERR_NAME_EXISTS);
    EXPECT_EQ(sink.messages, QStringList{"Already exist text2 element"});
    EXPECT_TRUE(doc.EntityExists("text", "text1"));
}

} // namespace
