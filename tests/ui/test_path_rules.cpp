// Paths picked for file and folder rows, relative to the project's folder when below it.

#include "ui/PathRules.h"

#include <gtest/gtest.h>

namespace {

struct PathCase
{
    const char* project;
    const char* picked;
    const char* stored;
    bool outside;
};

const PathCase kCases[] = {
    {"/a/proj/p.xml", "/a/proj/img/x.png", "img/x.png", false},      // below
    {"/a/proj/p.xml", "/a/proj/x.png", "x.png", false},              // in the folder
    {"/a/proj/p.xml", "/a/proj", "/a/proj", false},                  // the folder itself
    {"/a/proj/p.xml", "/a/proj/", "/a/proj/", false},                // ... with a separator
    {"/a/proj/p.xml", "/a/other/x.png", "/a/other/x.png", true},     // beside
    {"/a/proj/p.xml", "/a/proj2/x.png", "/a/proj2/x.png", true},     // lookalike folder
    {"/a/proj/p.xml", "/a/Proj/x.png", "/a/Proj/x.png", true},       // letter case counts
    {"/a/proj/p.xml", "/a/x.png", "/a/x.png", true},                 // above
    {"/a/proj/p.xml", "/a/proj/../x.png", "/a/proj/../x.png", true}, // climbs out
    {"/p.xml", "/img/x.png", "img/x.png", false},                    // project in the root
    {"", "/a/proj/x.png", "/a/proj/x.png", false},                   // never saved
};

TEST(PathRules, PickedPathsAreStoredRelativeBelowTheProjectFolder)
{
    for (const PathCase& c : kCases) {
        const CProjectPath result =
            MakeProjectRelativePath(QString::fromLatin1(c.project), QString::fromLatin1(c.picked));
        EXPECT_EQ(result.path, QString::fromLatin1(c.stored)) << c.project << " " << c.picked;
        EXPECT_EQ(result.outside, c.outside) << c.project << " " << c.picked;
    }
}

TEST(PathRules, OutsideMessagesNameWhatWasPicked)
{
    EXPECT_EQ(OutsideProjectMessage(PickedPathKind::File),
              "Please keep the image at subdirectory with project directory.");
    EXPECT_EQ(OutsideProjectMessage(PickedPathKind::Folder),
              "Please keep the direction at subdirectory with project directory.");
}

} // namespace
