// The preview of one page holding many texts, built through the real scene builder, and the
// document's lookup of an element by type and name that every element of the scene pays.
// The project is the standard one with a page of N texts: one text is added through the
// document, saved, and its entity and links are repeated in the file, which is then opened.

#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "platform/MessageSink.h"
#include "ui/preview/ElementImage.h"
#include "ui/preview/SceneBuilder.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kPage = QStringLiteral("p_big");
const QString kSeed = QStringLiteral("t_seed");

QString TextName(int i) { return QStringLiteral("txt_%1").arg(i); }

// Writes the seed project: the standard project with page p_big holding the one text t_seed.
bool WriteSeedProject(const QString& path)
{
    CMoxDoc doc;
    doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
    if (!doc.OnNewDocument())
        return false;
    bool ok = doc.AddEntityFromTemplate(kPageType, kPage) && doc.LinkToCollection(kPageType, kPage)
        && doc.CreateRelationNode(kPageType, kPage, false);
    ok = ok && doc.AddEntityFromTemplate(kTextType, kSeed) && doc.LinkToCollection(kTextType, kSeed)
        && doc.LinkChild(kPageType, kPage, kTextType, kSeed);
    ok = ok && doc.SetElementProperty(kTextType, kSeed, QStringLiteral("teststring"), kValue, QStringLiteral("x"));
    return ok && doc.OnSaveDocument(path);
}

// Repeats the seed text's entity and each of its links count times under new names.
QString RepeatSeedText(const QString& seedText, int count)
{
    const QString open = u'<' + kSeed + u'>';
    const QString close = QStringLiteral("</") + kSeed + u'>';
    const qsizetype begin = seedText.indexOf(open);
    const qsizetype end = seedText.indexOf(close, begin);
    if (begin < 0 || end < 0)
        return QString();
    const QString entity = seedText.mid(begin, end + close.size() - begin);
    QString entities;
    QString links;
    for (int i = 0; i < count; ++i) {
        QString copy = entity;
        entities += copy.replace(kSeed, TextName(i)) + QStringLiteral("\r\n");
        links += u'<' + TextName(i) + QStringLiteral("/>\r\n");
    }
    QString result = seedText;
    result.replace(begin, entity.size(), entities);
    return result.replace(u'<' + kSeed + QStringLiteral("/>"), links);
}

// Opens a project with count texts on page p_big; false when it cannot be made.
bool OpenPageOfTexts(CMoxDoc& doc, const QTemporaryDir& dir, int count)
{
    const QString seedPath = dir.filePath(QStringLiteral("seed.xml"));
    const QString bigPath = dir.filePath(QStringLiteral("big_%1.xml").arg(count));
    QFile seed(seedPath);
    if (!WriteSeedProject(seedPath) || !seed.open(QIODevice::ReadOnly))
        return false;
    const QString big = RepeatSeedText(QString::fromUtf8(seed.readAll()), count);
    QFile out(bigPath);
    if (big.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(big.toUtf8()) < 0)
        return false;
    out.close();
    doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
    return doc.OnOpenDocument(bigPath) && doc.EntityExists(kTextType, TextName(count - 1));
}

// A project with count texts on page p_big, open for one benchmark; a sink records what the
// program says while it lives and is taken away on every path.
class CPageOfTexts
{
public:
    explicit CPageOfTexts(int count)
    {
        SetMessageSink(&m_sink);
        m_open = OpenPageOfTexts(m_doc, m_dir, count);
    }
    ~CPageOfTexts() { SetMessageSink(nullptr); }
    CPageOfTexts(const CPageOfTexts&) = delete;
    CPageOfTexts& operator=(const CPageOfTexts&) = delete;

    bool IsOpen() const { return m_open; }
    CMoxDoc& Doc() { return m_doc; }

private:
    CRecordingMessageSink m_sink;
    QTemporaryDir m_dir;
    CMoxDoc m_doc;
    bool m_open = false;
};

void BM_PreviewPageOfTexts(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CPageOfTexts page(count);
    if (!page.IsOpen()) {
        state.SkipWithError("cannot make the project");
        return;
    }
    CMoxDoc& doc = page.Doc();
    int shown = 0;
    for (auto _ : state) {
        CSceneBuilder builder(doc);
        auto root = std::make_unique<CElementImage>();
        builder.BuildPreviewItem(root.get(), kPageType, kPage, true);
        shown = root->GetNumLayers();
        benchmark::DoNotOptimize(root);
    }
    if (shown != count)
        state.SkipWithError("the scene does not show every text");
    state.counters["texts"] = count;
}
BENCHMARK(BM_PreviewPageOfTexts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every text of the page found by type and name once.
void BM_FindEveryText(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CPageOfTexts page(count);
    if (!page.IsOpen()) {
        state.SkipWithError("cannot make the project");
        return;
    }
    CMoxDoc& doc = page.Doc();
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << TextName(i);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QString& name : names)
            found += doc.FindEntity(kTextType, name, false) == kTextType ? 1 : 0;
    }
    if (found != count)
        state.SkipWithError("a text was not found");
    state.counters["lookups"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FindEveryText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
