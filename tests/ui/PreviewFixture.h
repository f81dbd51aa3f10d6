#pragma once
// A document opened on a copy of the preview's sample project (a page of fills, texts, a
// picture, a static and a dynamic container, a page whose containers hold each other, and
// events that show the page and recolour a fill), for the headless scene and pixel tests.

#include "model/MoxDoc.h"
#include "platform/MessageSink.h"
#include "ui/preview/ElementImage.h"
#include "ui/preview/SceneBuilder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline QString PreviewFixture(const QString& name) { return QStringLiteral(ZL_FIXTURES_DIR "/preview/") + name; }

// Copies the sample project and its picture into folder; the project's path.
inline QString CopyPreviewProject(const QString& folder)
{
    for (const char* file : {"preview_project.xml", "logo.png"}) {
        const QString target = QDir(folder).filePath(QLatin1String(file));
        QFile::copy(PreviewFixture(QLatin1String(file)), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return QDir(folder).filePath(QStringLiteral("preview_project.xml"));
}

class PreviewDocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageSink(&sink);
        ASSERT_TRUE(dir.isValid());
        doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
        ASSERT_TRUE(doc.OnOpenDocument(CopyPreviewProject(dir.path())));
    }
    void TearDown() override { SetMessageSink(nullptr); }

    // The element's image as the scene of page p1 holds it.
    std::unique_ptr<CElementImage> Build(const QString& type, const QString& name, bool recursive = true)
    {
        auto image = std::make_unique<CElementImage>();
        CSceneBuilder(doc).BuildPreviewItem(image.get(), type, name, recursive);
        return image;
    }
    void Set(const QString& type, const QString& name, const QString& key, const QString& value)
    {
        ASSERT_TRUE(doc.SetElementProperty(type, name, key, QStringLiteral("value"), value)) << key.toStdString();
    }

    CRecordingMessageSink sink;
    QTemporaryDir dir;
    CMoxDoc doc;
};

// Names of an image's layers, children in brackets: "f_back,c_static[f_in]".
inline QString Outline(const CElementImage* image)
{
    QStringList parts;
    for (int i = 0; i < image->GetNumLayers(); ++i) {
        const CElementImage* layer = image->GetElementLayer(i);
        parts << (layer->GetNumLayers() > 0 ? layer->m_name + "[" + Outline(layer) + "]" : layer->m_name);
    }
    return parts.join(',');
}
