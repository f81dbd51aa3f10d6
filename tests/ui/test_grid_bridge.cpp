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
    struct CRow
    {
        QString kind;
        QString value;
        QString title;
        QStringList options;
        bool choice = false;
    };

    void SetRowCount(int rows) override { this->rows.assign(static_cast<size_t>(rows), CRow{}); }
    bool SetRowValue(int row, const QString& value, const QString& kind) override
    {
        At(row) = CRow{kind, value, {}, {}, false};
        return true;
    }
    bool SetRowOptions(int row, const QStringList& options, const QString& kind) override
    {
        At(row) = CRow{kind, {}, {}, options, true};
        return true;
    }
    int FindOption(int row, const QString& text) const override
    {
        return static_cast<int>(rows[static_cast<size_t>(row)].options.indexOf(text));
    }
    bool SelectOption(int row, int n) override
    {
        CRow& r = At(row);
        if (n < 0 || n >= r.options.size())
            return false;
        r.value = r.options[n];
        return true;
    }
    bool SetRowTitle(int row, const QString& title, const QString&) override
    {
        At(row).title = title;
        return true;
    }
    void GetRowValues(QStringList& values) const override
    {
        for (size_t r = 1; r < rows.size(); ++r)
            values << rows[r].value;
    }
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
    void FillText1()
    {
        SelectOnPage("text", "text1");
        ASSERT_TRUE(FillPropertyGrid(doc, "text1", &grid, "text"));
        observer.hints.clear();
    }

    CFakeGrid grid;
};

TEST_F(GridBridgeTest, FillShowsEveryPropertyAsARowWithItsChoices)
{
    FillText1();
    ASSERT_EQ(grid.rows.size(), 17u); // header row + 16 properties
    EXPECT_EQ(grid.At(1).kind, "group");
    EXPECT_EQ(grid.At(1).title, "Basic");
    EXPECT_EQ(grid.At(2).value, "text1");
    EXPECT_EQ(grid.At(3).value, "TRUE");
    EXPECT_EQ(grid.FilledFor(), (CGridElement{"text", "text1"}));

    // A stored index without an option shows option 0.
    const CFakeGrid::CRow& align = grid.Row("alignment");
    EXPECT_TRUE(align.choice);
    EXPECT_EQ(align.options, (QStringList{"Left", "Center", "Right", "Justify"}));
    EXPECT_EQ(align.value, "Left");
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
    EXPECT_EQ(grid.Row("layer").options, (QStringList{"layer1", "layer2"}));
    EXPECT_EQ(grid.Row("layer").value, "layer1");
}

TEST_F(GridBridgeTest, FillOfAMissingElementLeavesTheGridAlone)
{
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
    grid.Row("scale").value = "2.5";
    grid.Row("width").value = "1a";
    grid.Row("caption").value = "Bye";
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_BAD_INT);
    EXPECT_EQ(Stored("text", "text1", "scale"), "2.5");
    EXPECT_EQ(Stored("text", "text1", "width"), "100");
    EXPECT_EQ(Stored("text", "text1", "caption"), "Hello");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(GridBridgeTest, NoChangeStillMarksTheProjectModified)
{
    FillText1();
    grid.Row("alignment").value = "Left";
    doc.SetModifiedFlag(false);
    // The unchanged text of the choice is its option 0, stored as "0" in place of "7".
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NONE);
    EXPECT_EQ(Stored("text", "text1", "align"), "0");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(GridBridgeTest, RenameFollowsTheSelectionAndTheGrid)
{
    FillText1();
    grid.Row("name").value = "title";
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NONE);
    EXPECT_EQ(doc.GetAppSelName(), "title");
    EXPECT_TRUE(doc.IsRenamed());
    // The first hint is the rename's; the choice that showed option 0 follows.
    ASSERT_FALSE(observer.hints.isEmpty());
    EXPECT_EQ(observer.hints.first().hint, HINT_NAME_CHANGED);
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
    grid.Row("width").value = "44";
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NONE);
    EXPECT_EQ(Stored("text", "title", "width"), "44");
}

TEST_F(GridBridgeTest, AGridShowingAnotherElementCommitsNothing)
{
    FillText1();
    grid.Row("width").value = "77";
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
    grid.rows.pop_back();
    EXPECT_EQ(ApplyGridEdits(doc, &grid), PROP_ERR_NO_ROWS);
}

TEST_F(GridBridgeTest, ConfigurationSectionsCommitUnderConfig)
{
    SelectConfigSection("Color_Depth");
    ASSERT_TRUE(FillPropertyGrid(doc, "Color_Depth", &grid, kConfigType));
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
    EXPECT_EQ(CommitGridEdits(doc, grid), PROP_ERR_NAME_EXISTS);
    EXPECT_EQ(sink.messages, QStringList{"Already exist text2 element"});
    EXPECT_TRUE(doc.EntityExists("text", "text1"));
}

} // namespace
