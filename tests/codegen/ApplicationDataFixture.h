#pragma once
// A new project in a temporary folder that the application-data tests fill element by element,
// and the writer over it.

#include "CodegenFixture.h"

#include "codegen/ApplicationData.h"
#include "codegen/GenContext.h"
#include "model/ModelTypes.h"

#include <QStringList>

#include <ostream>
#include <utility>

// Failures show generated text as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

using PropertyList = std::initializer_list<std::pair<const char*, QString>>;

class AppDataTest : public CodegenTest
{
protected:
    void SetUp() override
    {
        CodegenTest::SetUp();
        NewProjectInTemp();
    }

    // Creates element (type, name) in its collection, with its own relation node when its type
    // has one, linked below parent when given, and sets its properties (stored values).
    void Add(const QString& type, const QString& name, PropertyList properties = {},
             const QString& parentType = QString(), const QString& parentName = QString())
    {
        ASSERT_TRUE(doc.LinkToCollection(type, name)) << name.toStdString();
        ASSERT_TRUE(doc.CreateEntity(type, name, false)) << name.toStdString();
        if (IsRelationNodeType(type)) {
            ASSERT_TRUE(doc.CreateRelationNode(type, name, false)) << name.toStdString();
        }
        if (!parentType.isEmpty()) {
            ASSERT_TRUE(doc.LinkChild(parentType, parentName, type, name)) << name.toStdString();
        }
        for (const auto& [key, value] : properties)
            Set(type, name, key, value);
    }
    void Set(const QString& type, const QString& name, const QString& key, const QString& value)
    {
        ASSERT_TRUE(doc.SetElementProperty(type, name, key, QStringLiteral("value"), value))
            << name.toStdString() << "." << key.toStdString();
    }

    CApplicationDataWriter& Writer()
    {
        context = std::make_unique<CGenContext>(doc, TempFolder());
        writer = std::make_unique<CApplicationDataWriter>(*context);
        return *writer;
    }

    std::unique_ptr<CGenContext> context;
    std::unique_ptr<CApplicationDataWriter> writer;
};

// Lines of generated text, CR LF ends removed.
inline QStringList GeneratedLines(const QString& text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
