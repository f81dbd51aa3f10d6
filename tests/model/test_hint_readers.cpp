// The hint readers against the payloads the document really sends.

#include "test_elements_fixture.h"

#include "model/HintReaders.h"

// Adds an element and then reports the same element as linked, and checks that ReadElementAdded
// and ReadElementLinked give the same parent type, parent name, type and name for it.
TEST_F(ElementsDocTest, AddedAndLinkedReadTheSameFieldsFromTheirOrders)
{
    SelectInApplication("page", "page_main");
    ASSERT_EQ(doc.AddNewElement("text", "hint_text"), CMoxDoc::ADD_ERR_NONE);
    ASSERT_EQ(recorder.hints.size(), 1);
    // The readers take a pointer to the string list, so the stored payload is dereferenced and its
    // address is passed.
    const auto added = ReadElementAdded(&*recorder.hints[0].payload);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->parentType, "page");
    EXPECT_EQ(added->parentName, "page_main");
    EXPECT_EQ(added->type, "text");
    EXPECT_EQ(added->name, "hint_text");

    // Clearing the recorder makes the linked hint the first one, so index 0 reads it.
    recorder.hints.clear();
    doc.NotifyElementLinked("page", "page_main", "text", "hint_text");
    const auto linked = ReadElementLinked(&*recorder.hints[0].payload);
    ASSERT_TRUE(linked);
    // Comparing with the added result rather than with literals ties the two readers to each
    // other.
    EXPECT_EQ(linked->parentType, added->parentType);
    EXPECT_EQ(linked->parentName, added->parentName);
    EXPECT_EQ(linked->type, added->type);
    EXPECT_EQ(linked->name, added->name);
}

// Sends five hints in a fixed order; each is then read back by index with the reader that matches
// its kind.
TEST_F(ElementsDocTest, OtherPayloadsReadBackWhatWasSent)
{
    doc.NotifyElementDeleted("text", "gone");
    doc.NotifyNameChanged("old", "new");
    doc.NotifyElementMoved("page", "p", "anchor", "moved");
    doc.NotifyAppSelection(true);
    doc.NotifyAppSelection(false);
    ASSERT_EQ(recorder.hints.size(), 5);
    auto payload = [&](int i) { return &*recorder.hints[i].payload; };

    const auto ref = ReadElementRef(payload(0));
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->type, "text");
    EXPECT_EQ(ref->name, "gone");
    const auto rename = ReadNameChanged(payload(1));
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->oldName, "old");
    EXPECT_EQ(rename->newName, "new");
    const auto move = ReadElementMoved(payload(2));
    ASSERT_TRUE(move);
    EXPECT_EQ(QStringList({move->parentType, move->parentName, move->anchorName, move->movedName}),
              QStringList({"page", "p", "anchor", "moved"}));
    // The result is compared with an engaged optional, so a reader that returns nothing fails here
    // instead of passing as false.
    EXPECT_EQ(ReadSelectionFromPreview(payload(3)), std::optional<bool>(true));
    EXPECT_EQ(ReadSelectionFromPreview(payload(4)), std::optional<bool>(false));
}

// Each reader gives a false-testing result for a null payload or one too short for its fields:
// three items are too few for the four-field readers, and an empty list is too few for the others.
TEST(HintReaders, NoPayloadOrTooFewItemsReadsNothing)
{
    const QStringList empty;
    const QStringList three{"a", "b", "c"};
    EXPECT_FALSE(ReadElementAdded(nullptr));
    EXPECT_FALSE(ReadElementAdded(&three));
    EXPECT_FALSE(ReadElementLinked(&three));
    EXPECT_FALSE(ReadElementMoved(&three));
    EXPECT_FALSE(ReadElementRef(&empty));
    EXPECT_FALSE(ReadNameChanged(nullptr));
    EXPECT_FALSE(ReadSelectionFromPreview(&empty));
}
