// Tab mode, selection paths, copied elements and the hints with their payloads.
#include "test_doc_fixture.h"

#include <optional>

namespace {

class DocNavigationTest : public MoxDocFixtureTest
{
protected:
    // Checks the recorded hints in the order they were sent: both the hint code and the payload,
    // where a payload of std::nullopt stands for a hint sent without a list. It then clears the
    // record so that the next call sees only later hints. If the counts differ, ASSERT_EQ returns
    // from this helper only, so the record is not cleared and the elements are not compared.
    void ExpectHints(const QList<std::pair<int, std::optional<QStringList>>>& expected)
    {
        ASSERT_EQ(observer.hints.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(observer.hints[i].hint, expected[i].first) << "hint " << i;
            EXPECT_EQ(observer.hints[i].payload, expected[i].second) << "hint " << i;
        }
        observer.hints.clear();
    }
    // There are three payload shapes to tell apart: no list at all, a list with zero items, and a
    // list holding one empty string. The senders below differ in exactly this.
    const std::optional<QStringList> none = std::nullopt;
    const std::optional<QStringList> empty = QStringList();
    const std::optional<QStringList> emptyItem = QStringList{QString()};
};

// A repeated tab still sends its hint: the two TAB_RESOURCE calls give two HINT_TAB_RESOURCE
// entries. The values 4 and -1 are refused with no hint and leave the mode alone, so the list
// holds five hints, not seven, and the mode stays TAB_EVENT_ACTION.
TEST_F(DocNavigationTest, TabModeHints)
{
    EXPECT_TRUE(doc.SetTabMode(TAB_RESOURCE));
    EXPECT_TRUE(doc.SetTabMode(TAB_RESOURCE));
    EXPECT_TRUE(doc.SetTabMode(TAB_CONFIGURE));
    EXPECT_TRUE(doc.SetTabMode(TAB_APPLICATION));
    EXPECT_TRUE(doc.SetTabMode(TAB_EVENT_ACTION));
    EXPECT_FALSE(doc.SetTabMode(4));
    EXPECT_FALSE(doc.SetTabMode(-1));
    EXPECT_EQ(doc.GetTabMode(), TAB_EVENT_ACTION);
    ExpectHints({{HINT_TAB_RESOURCE, none},
                 {HINT_TAB_RESOURCE, none},
                 {HINT_TAB_CONFIGURE, none},
                 {HINT_TAB_APPLICATION, none},
                 {HINT_TAB_EVENT_ACTION, none}});
}

// The setters return true and send a hint only when the stored path changes. The second call has
// the same path with a different flag, so it is refused and its "true" is never sent. The mid(0,
// 4) path is new, so its flag goes out as the single item "true". The resource and event hints
// carry one empty string instead.
TEST_F(DocNavigationTest, SelectionHintsOnlyOnChange)
{
    const QStringList page{"proj", "proj", "pages", "pages", "page", "page1"};
    EXPECT_TRUE(doc.SetAppSelection(page, false));
    EXPECT_FALSE(doc.SetAppSelection(page, true));
    EXPECT_FALSE(doc.SetAppSelection({}, true));
    EXPECT_TRUE(doc.IsAppSelPath(page));
    EXPECT_TRUE(doc.SetAppSelection(page.mid(0, 4), true));
    EXPECT_TRUE(doc.SetResSelection({"resource", "resource"}));
    EXPECT_FALSE(doc.SetResSelection({"resource", "resource"}));
    EXPECT_TRUE(doc.SetEventSelection({"action_list", "action_list"}));
    ExpectHints({{HINT_APP_SELECTION, QStringList{"false"}},
                 {HINT_APP_SELECTION, QStringList{"true"}},
                 {HINT_RES_SELECTION, emptyItem},
                 {HINT_EVENT_SELECTION, emptyItem}});
}

// Selection paths are type/name pairs. The page name comes from the "page" pair, and the element
// type and name come from the last pair, so "text" and "text1" come from the eight-item path. A
// four-item path ending in "pages", "pages" gives that branch name, while the odd three-item path
// gives none.
TEST_F(DocNavigationTest, SelectionQueries)
{
    EXPECT_EQ(doc.GetAppSelType(), "");
    EXPECT_EQ(doc.GetAppSelName(), "");
    doc.SetAppSelection({"proj", "proj", "pages", "pages"}, false);
    EXPECT_EQ(doc.GetAppSelBranchName(), "pages");
    EXPECT_EQ(doc.GetAppSelPageName(), "");
    doc.SetAppSelection({"proj", "proj", "pages"}, false);
    EXPECT_EQ(doc.GetAppSelBranchName(), "");
    doc.SetAppSelection({"proj", "proj", "pages", "pages", "page", "page1", "text", "text1"}, false);
    EXPECT_EQ(doc.GetAppSelPageName(), "page1");
    EXPECT_EQ(doc.GetAppSelType(), "text");
    EXPECT_EQ(doc.GetAppSelName(), "text1");
    // A single item is read as a name with no type: {"x"} gives type "" and name "x".
    doc.SetResSelection({"x"});
    EXPECT_EQ(doc.GetResSelType(), "");
    EXPECT_EQ(doc.GetResSelName(), "x");
    // The out-list is replaced, not appended to: "stale" is gone and only the eight path items
    // remain.
    QStringList path{"stale"};
    doc.GetAppSelPath(path);
    EXPECT_EQ(path.size(), 8);
}

// In the Configure tab, the current selection is the config section, reported as the name with an
// empty type. Both out-strings are overwritten even when nothing is set.
TEST_F(DocNavigationTest, CurrentSelectionByTab)
{
    QString type = "x", name = "y";
    EXPECT_TRUE(doc.GetCurrentSelection(type, name)); // Configure: the section
    EXPECT_EQ(type, "");
    EXPECT_EQ(name, "");
    // SetConfigSection returns true only when the section changes, so the repeat with
    // "Color_Depth" returns false.
    EXPECT_TRUE(doc.SetConfigSection("Color_Depth"));
    EXPECT_FALSE(doc.SetConfigSection("Color_Depth"));
    EXPECT_EQ(doc.GetConfigSection(), "Color_Depth");
    doc.GetCurrentSelection(type, name);
    EXPECT_EQ(name, "Color_Depth");
    EXPECT_FALSE(doc.SetCurrentSelection("text", "text1"));

    doc.SetTabMode(TAB_EVENT_ACTION);
    EXPECT_TRUE(doc.GetCurrentSelection(type, name)); // an empty path gives two empty strings
    EXPECT_EQ(type, "");
    EXPECT_EQ(name, "");
    // With the event path still empty, there is no selection to replace, so SetCurrentSelection is
    // refused.
    EXPECT_FALSE(doc.SetCurrentSelection("stand_event", "ev_run"));
    doc.SetEventSelection({"action_list", "action_list", "stand_event", "ev_run"});
    // RenameSelection works only when the type and old name match the last pair of the path:
    // "other" does not match "ev_run", so only the second call renames it.
    EXPECT_FALSE(doc.RenameSelection("stand_event", "other", "x"));
    EXPECT_TRUE(doc.RenameSelection("stand_event", "ev_run", "started"));
    EXPECT_EQ(doc.GetEventSelName(), "started");
    EXPECT_FALSE(doc.SetCurrentSelection("", "a"));
    // The hints are cleared here so that the check below covers only the SetCurrentSelection call,
    // which must send nothing.
    observer.hints.clear();
    doc.SetCurrentSelection("stand_event", "again");
    EXPECT_TRUE(observer.hints.isEmpty());
    ExpectHints({});
}

// Each tab keeps its own copied element. The Application copy "text1" is not visible from the
// Resource tab and survives the Resource tab's own copy "font1", and Configure stores nothing, so
// its name reads empty.
TEST_F(DocNavigationTest, CopiedElementPerTab)
{
    doc.SetCopiedElement("text", "ignored"); // Configure keeps nothing
    EXPECT_EQ(doc.GetCopiedElementName(), "");
    doc.SetTabMode(TAB_APPLICATION);
    doc.SetCopiedElement("text", "text1");
    doc.SetTabMode(TAB_RESOURCE);
    EXPECT_EQ(doc.GetCopiedElementName(), "");
    doc.SetCopiedElement("font", "font1");
    doc.SetTabMode(TAB_APPLICATION);
    EXPECT_EQ(doc.GetCopiedElementType(), "text");
    EXPECT_EQ(doc.GetCopiedElementName(), "text1");
    doc.SetTabMode(TAB_RESOURCE);
    EXPECT_EQ(doc.GetCopiedElementName(), "font1");
}

// Each sender adds one hint, in call order, and the expected list pairs each with its payload
// shape. Reset, property and run hints carry an empty list, while the resource, event and font
// hints carry one empty string. SendHint with nullptr carries no list at all. Name, delete, move
// and link hints carry their arguments unchanged.
TEST_F(DocNavigationTest, EverySenderWithItsPayload)
{
    doc.NotifyDocumentReset();
    doc.NotifyNameChanged("a", "b");
    doc.NotifyPropertyChanged();
    doc.NotifyElementDeleted("text", "t");
    doc.NotifyElementMoved("page", "p", "anchor", "moved");
    doc.NotifyElementLinked("page", "p", "text", "t");
    doc.NotifyAppSelection(true);
    doc.NotifyResSelection();
    doc.NotifyEventSelection();
    doc.NotifyRunStarted();
    doc.NotifyRunStopped();
    doc.NotifyRunPaused();
    doc.NotifyRunResumed();
    doc.SendHintWithEmptyItem(HINT_FONT_EDITED);
    doc.SendHint(HINT_GEOMETRY_CHANGED, nullptr);
    ExpectHints({{HINT_DOCUMENT_RESET, empty},
                 {HINT_NAME_CHANGED, QStringList{"a", "b"}},
                 {HINT_PROPERTY_CHANGED, empty},
                 {HINT_ELEMENT_DELETED, QStringList{"text", "t"}},
                 {HINT_ELEMENT_MOVED, QStringList{"page", "p", "anchor", "moved"}},
                 {HINT_ELEMENT_LINKED, QStringList{"page", "p", "text", "t"}},
                 {HINT_APP_SELECTION, QStringList{"true"}},
                 {HINT_RES_SELECTION, emptyItem},
                 {HINT_EVENT_SELECTION, emptyItem},
                 {HINT_RUN_STARTED, empty},
                 {HINT_RUN_STOPPED, empty},
                 {HINT_RUN_PAUSED, empty},
                 {HINT_RUN_RESUMED, empty},
                 {HINT_FONT_EDITED, emptyItem},
                 {HINT_GEOMETRY_CHANGED, none}});
}

// SendGridHint forwards only the codes 29 to 32, so 28 and 33 produce nothing.
TEST_F(DocNavigationTest, GridHints)
{
    for (int hint : {28, 29, 30, 31, 32, 33})
        doc.SendGridHint(hint);
    ExpectHints({{29, empty}, {30, empty}, {31, empty}, {32, empty}});
    // The expected array is indexed by the tab value, so this loop relies on the four tab
    // constants running 0 to 3, in the order of the array.
    const int expected[] = {HINT_GRID_CONFIGURE, HINT_GRID_APPLICATION, HINT_GRID_RESOURCE, HINT_GRID_EVENT_ACTION};
    for (int tab = TAB_CONFIGURE; tab <= TAB_EVENT_ACTION; ++tab) {
        doc.SetTabMode(tab);
        // The hint from SetTabMode is cleared so that RefreshPropertyGrid's single grid hint for
        // that tab is the only one checked.
        observer.hints.clear();
        doc.RefreshPropertyGrid();
        ExpectHints({{expected[tab], empty}});
    }
}

// The remover removes the second observer while the first hint is being delivered. Since the
// remover was added first, the second observer must not be called for that same hint.
TEST_F(DocNavigationTest, ObserverRemovedDuringAHintIsNotCalledAgain)
{
    struct Remover : IDocObserver
    {
        CMoxDoc* doc = nullptr;
        IDocObserver* victim = nullptr;
        void OnDocumentHint(int, const QStringList*) override { doc->RemoveObserver(victim); }
    };
    CRecordingObserver second;
    Remover remover;
    remover.doc = &doc;
    remover.victim = &second;
    // The fixture's recording observer is taken off so that the remover is the first in the list.
    doc.RemoveObserver(&observer);
    doc.AddObserver(&remover);
    doc.AddObserver(&second);
    // The repeated AddObserver must not register the observer twice. Otherwise one entry could
    // survive the removal and still be called.
    doc.AddObserver(&second); // registered once
    doc.NotifyPropertyChanged();
    EXPECT_TRUE(second.hints.isEmpty());
    // The remover is a local of this test while the document lives on in the fixture, so it is
    // taken off before it goes out of scope. The second observer was already removed by the
    // remover.
    doc.RemoveObserver(&remover);
}

TEST_F(DocNavigationTest, FlagsAndStringHelpers)
{
    EXPECT_FALSE(doc.IsTreeRebuilding());
    doc.SetTreeRebuilding(true);
    EXPECT_TRUE(doc.IsTreeRebuilding());
    doc.SetRenamed(true);
    EXPECT_TRUE(doc.IsRenamed());

    QStringList dest{"x"};
    // The items are appended after the existing ones, in order.
    CMoxDoc::AppendStrings(dest, {"a", "b"});
    EXPECT_EQ(dest, (QStringList{"x", "a", "b"}));

    QStringList out;
    // The path must begin with the whole prefix. With the last argument 1, the result starts at
    // "b"; with 3, it starts at "c". The same prefix match thus gives {"b", "c", "d"} or {"c",
    // "d"}.
    EXPECT_TRUE(StripPathPrefix({"a", "b", "c", "d"}, {"a", "b"}, out, 1));
    EXPECT_EQ(out, (QStringList{"b", "c", "d"}));
    out.clear();
    EXPECT_TRUE(StripPathPrefix({"a", "b", "c", "d"}, {"a", "b"}, out, 3));
    EXPECT_EQ(out, (QStringList{"c", "d"}));
    out.clear();
    // A path shorter than the prefix, or one that differs inside it, returns false and leaves out
    // empty.
    EXPECT_FALSE(StripPathPrefix({"a"}, {"a", "b"}, out, 1));
    EXPECT_FALSE(StripPathPrefix({"a", "c"}, {"a", "b"}, out, 1));
    EXPECT_TRUE(out.isEmpty());

    // "n" stands as a name twice, and the later pair's type "t2" is returned. "t2" stands only in
    // a type slot, with no name after it, so it gives an empty string.
    EXPECT_EQ(GetPairedName({"t1", "n", "t2", "n"}, "n"), "t2");
    EXPECT_EQ(GetPairedName({"t1", "n", "t2"}, "t2"), "");
    // The comparison is case-sensitive and length-sensitive: "a" differs from "A", and {"a"}
    // differs from {"a", "a"}.
    EXPECT_TRUE(StringArraysEqual({"a"}, {"a"}));
    EXPECT_FALSE(StringArraysEqual({"a"}, {"A"}));
    EXPECT_FALSE(StringArraysEqual({"a"}, {"a", "a"}));
}

} // namespace
