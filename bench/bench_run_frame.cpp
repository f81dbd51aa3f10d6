// One frame of a run as the Event Action preview makes it every 40 ms: the simulator's step,
// the run scene built again from the document (an action changed the project) and the
// canvas painted. The project is made from the templates: about 500 elements, the shown page
// holding 200 of them (10 containers of 12 texts and 7 fills), and a repeating timer whose 20
// set actions move and rewrite texts of that page on every step. With pictures, 100 of the
// shown page's fills and texts are images instead, each of its own 28 x 8 PNG file. Reported as
// a share of the 40 ms step.

#include "model/ActionManager.h"
#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/RunSession.h"
#include "platform/MessageSink.h"
#include "ui/preview/ElementImage.h"
#include "ui/preview/PreviewDlg.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

namespace {

constexpr int kContainers = 10;
constexpr int kTextsPerContainer = 12;
constexpr int kFillsPerContainer = 7;
constexpr int kOtherPages = 9;
constexpr int kFillsPerOtherPage = 30;
constexpr int kMovedTexts = 10;
constexpr int kRewrittenTexts = 10;
// With pictures: every fill of a container, and its last texts, are images.
constexpr int kPictureTextsPerContainer = 3;

// The types whose elements hold children.
const QStringList kParentTypes = {"page", "container", "stand_event", "action_group", "timer_action"};

using CProps = QList<std::pair<QString, QString>>;

// Adds elements to a project through the document, as the tree's commands do.
class CProjectBuilder
{
public:
    explicit CProjectBuilder(CMoxDoc& doc) : m_doc(doc) {}

    void Add(const QString& type, const QString& name, const QString& parentType, const QString& parentName,
             const CProps& props = {})
    {
        m_ok = m_doc.AddEntityFromTemplate(type, name) && m_doc.LinkToCollection(type, name) && m_ok;
        if (!parentType.isEmpty())
            m_ok = m_doc.LinkChild(parentType, parentName, type, name) && m_ok;
        if (kParentTypes.contains(type))
            m_ok = m_doc.CreateRelationNode(type, name, false) && m_ok;
        for (const auto& prop : props)
            m_ok = m_doc.SetElementProperty(type, name, prop.first, QStringLiteral("value"), prop.second) && m_ok;
        ++m_count;
    }
    bool IsOk() const { return m_ok; }
    int Count() const { return m_count; }

private:
    CMoxDoc& m_doc;
    bool m_ok = true;
    int m_count = 0;
};

QString Text(int c, int i) { return QStringLiteral("txt_%1_%2").arg(c).arg(i); }

// An image element of its own picture file, written into folder.
void AddPicture(CProjectBuilder& b, const QString& folder, const QString& name, const QString& box, int x, int y)
{
    QImage picture(28, 8, QImage::Format_ARGB32);
    picture.fill(qRgb(x % 256, y % 256, 128));
    const QString file = name + QStringLiteral(".png");
    picture.save(folder + QLatin1Char('/') + file, "PNG");
    b.Add("image", name, "container", box,
          {{"x", QString::number(x)}, {"y", QString::number(y)}, {"image_path", file}});
}

// pictureFolder empty: no pictures.
void MakeProject(CProjectBuilder& b, const QString& pictureFolder)
{
    const bool pictures = !pictureFolder.isEmpty();
    const QString page = QStringLiteral("page");
    const QString container = QStringLiteral("container");
    b.Add("font", "font_main", "", "", {{"font_name", "DejaVu Sans"}, {"font_size", "9"}});
    b.Add(page, "p_shown", "", "", {{"priority", "1"}});
    for (int c = 0; c < kContainers; ++c) {
        const QString box = QStringLiteral("box_%1").arg(c);
        b.Add(container, box, page, "p_shown");
        for (int i = 0; i < kTextsPerContainer; ++i) {
            if (pictures && i >= kTextsPerContainer - kPictureTextsPerContainer) {
                AddPicture(b, pictureFolder, QStringLiteral("pic_t_%1_%2").arg(c).arg(i), box, 32 * c, 20 * i);
                continue;
            }
            b.Add("text", Text(c, i), container, box,
                  {{"x", QString::number(32 * c)},
                   {"y", QString::number(20 * i)},
                   {"width", "30"},
                   {"teststring", QStringLiteral("v%1").arg(i)},
                   {"static_mode", "false"}});
        }
        for (int i = 0; i < kFillsPerContainer; ++i) {
            if (pictures) {
                AddPicture(b, pictureFolder, QStringLiteral("pic_f_%1_%2").arg(c).arg(i), box, 32 * c, 34 * i);
                continue;
            }
            b.Add("fill_rect", QStringLiteral("fill_%1_%2").arg(c).arg(i), container, box,
                  {{"x", QString::number(32 * c)},
                   {"y", QString::number(34 * i)},
                   {"width", "28"},
                   {"height", "8"},
                   {"drawColor", QStringLiteral("%1,80,160").arg(20 * c)}});
        }
    }
    for (int p = 0; p < kOtherPages; ++p) {
        const QString other = QStringLiteral("p_other_%1").arg(p);
        b.Add(page, other, "", "", {{"priority", QString::number(10 + p)}});
        for (int i = 0; i < kFillsPerOtherPage; ++i)
            b.Add("fill_rect", QStringLiteral("other_%1_%2").arg(p).arg(i), page, other);
    }
    b.Add("stand_event", "ev_run", "", "", {{"event", "0"}});
    b.Add("action_group", "grp_run", "stand_event", "ev_run");
    b.Add("set_action", "sa_show", "action_group", "grp_run",
          {{"set_elem", "p_shown"}, {"elem_type", "6"}, {"set_screen_on_off", "true"}});
    b.Add("timer_action", "tm_every_step", "action_group", "grp_run", {{"start", "0"}, {"duration", "-1"}});
    for (int i = 0; i < kMovedTexts; ++i)
        b.Add("set_action", QStringLiteral("sa_move_%1").arg(i), "timer_action", "tm_every_step",
              {{"set_elem", Text(i, 0)}, {"elem_type", "1"}, {"delta_x", "1"}, {"delta_y", "0"}});
    for (int i = 0; i < kRewrittenTexts; ++i)
        b.Add("set_action", QStringLiteral("sa_text_%1").arg(i), "timer_action", "tm_every_step",
              {{"set_elem", Text(i, 1)}, {"elem_type", "7"}, {"set_text_buffer", QStringLiteral("step %1").arg(i)}});
}

int CountImages(const CElementImage* image)
{
    int count = 1;
    for (int i = 0; i < image->GetNumLayers(); ++i)
        count += CountImages(image->GetElementLayer(i));
    return count;
}

// state.range(0): 1 for the case with pictures.
void BM_RunFrame(benchmark::State& state)
{
    const bool pictures = state.range(0) != 0;
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench_run_project.xml");
    CMoxDoc doc;
    doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
    if (!QFile::copy(QStringLiteral(ZL_DATA_DIR "/hmi_prj_stand.xml"), path)
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner) || !doc.OnOpenDocument(path)) {
        state.SkipWithError("cannot open the standard project");
        return;
    }
    CProjectBuilder builder(doc);
    MakeProject(builder, pictures ? dir.path() : QString());
    if (!builder.IsOk()) {
        state.SkipWithError("cannot build the generated project");
        return;
    }
    doc.LoadFonts(QString());

    doc.SetTabMode(TAB_EVENT_ACTION);
    CPreviewDlg preview(doc);
    QImage window(preview.size(), QImage::Format_RGB32);
    CRunSession(doc).Start(QStringLiteral("stand_event"), QStringLiteral("ev_run"));
    preview.OnTimer(RUN_TIMER_ID);
    if (preview.RunScene() == nullptr) {
        state.SkipWithError("the run shows no page");
        return;
    }
    const int shown = CountImages(preview.RunScene()) - 2; // without the root and the page

    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        preview.OnTimer(RUN_TIMER_ID);
        preview.render(&window);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    state.counters["elements"] = builder.Count();
    state.counters["shown_elements"] = shown;
    state.counters["pictures"] = pictures ? kContainers * (kFillsPerContainer + kPictureTextsPerContainer) : 0;
    if (state.iterations() > 0)
        state.counters["percent_of_40ms"] = 100.0 * spent.count() / double(state.iterations()) / 0.040;
    doc.SetMode(MODE_EDIT);
    SetMessageSink(nullptr);
}
BENCHMARK(BM_RunFrame)->ArgName("pictures")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
