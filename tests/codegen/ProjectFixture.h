#pragma once
// A generator test on a new project from the program's templates, built with CProjectBuilder;
// messages are recorded and every building step must have worked.

#include "ProjectBuilder.h"
#include "platform/MessageSink.h"

#include <gtest/gtest.h>

class ProjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageSink(&sink);
        ASSERT_TRUE(b.NewProject());
    }
    void TearDown() override
    {
        SetMessageSink(nullptr);
        EXPECT_EQ(b.Failures(), QStringList());
    }

    CRecordingMessageSink sink;
    CMoxDoc doc;
    CProjectBuilder b{doc};
};
