// Cost of one simulation step on a busy run: a generated project of about 500 elements with
// 20 action groups running at once, each driving a repeat timer with a duration child and
// set actions. Reported as a share of the preview's 40 ms step.

#include "model/ActionManager.h"
#include "model/MoxDoc.h"
#include "platform/MessageSink.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Builds project XML texts in memory, writes each to a temporary file, opens it with CMoxDoc in
// run mode, starts action groups through the document's action manager and times the steps that
// follow. CProjectWriter appends entity sections, where each element is an attr block of
// properties, and then relation sections, whose nodes list child names as empty tags. CBenchRun
// owns the message sink, the temporary folder and the document for one benchmark. Each benchmark
// checks that the project opened and that its groups run before timing starts. ReportShareOfStep
// turns the measured time into a percent of a 40 ms step.
constexpr int kPages = 20;
constexpr int kTextsPerPage = 10;
constexpr int kFillsPerPage = 6;
constexpr int kGroups = 20;

// Only appends to m_text. Callers also write section tags straight into m_text, so the order of
// calls decides how the document nests.
class CProjectWriter
{
public:
    // Writes one property element whose title repeats the key, followed by its value and type. A
    // non-empty options list adds a list child with items numbered from zero, so {A,B} gives
    // <o0>A</o0><o1>B</o1>. Values are inserted without escaping, so they must contain no markup
    // characters.
    void Property(const QString& key, const QString& value, const QString& kind = "editName",
                  const QStringList& options = {})
    {
        m_text += "<" + key + "><title>" + key + "</title><value>" + value + "</value><type>" + kind + "</type>";
        if (!options.isEmpty()) {
            m_text += "<list>";
            for (int i = 0; i < options.size(); ++i)
                m_text += QStringLiteral("<o%1>%2</o%1>").arg(i).arg(options[i]);
            m_text += "</list>";
        }
        m_text += "</" + key + ">\n";
    }
    // Opens the element and its attr block, and always writes the name property first. It must be
    // closed by EndEntity with the same name.
    void BeginEntity(const QString& name)
    {
        m_text += "<" + name + "><attr>\n";
        Property("name", name);
    }
    void EndEntity(const QString& name) { m_text += "</attr></" + name + ">\n"; }
    void Screen(const QString& name, int x, int y)
    {
        BeginEntity(name);
        Property("x", QString::number(x), "number");
        Property("y", QString::number(y), "number");
        Property("width", "40", "number");
        Property("height", "12", "number");
        Property("teststring", "t", "editName");
        Property("static_mode", "false", "check");
        Property("drawColor", "0,0,0", "color");
        EndEntity(name);
    }
    // elem_type stores the position of kind in SetActionKindOptions() and carries the whole option
    // list. A kind missing from that list is stored as -1, which is what indexOf returns.
    void SetAction(const QString& name, const QString& kind, const QString& target,
                   const QList<QPair<QString, QString>>& keys)
    {
        BeginEntity(name);
        Property("set_elem", target);
        Property("elem_type", QString::number(SetActionKindOptions().indexOf(kind)), "combo", SetActionKindOptions());
        for (const auto& key : keys)
            Property(key.first, key.second);
        EndEntity(name);
    }
    // elapse always starts at "0". start and duration are written as given, as float properties.
    void Timer(const QString& name, const QString& start, const QString& duration)
    {
        BeginEntity(name);
        Property("start", start, "float");
        Property("duration", duration, "float");
        Property("elapse", "0", "float");
        EndEntity(name);
    }
    // Writes each link as an empty tag inside element. An empty list writes an empty element,
    // which MakeTimerGroupProject relies on.
    void Node(const QString& name, const QStringList& links)
    {
        m_text += "<" + name + "><element>";
        for (const QString& link : links)
            m_text += "<" + link + "/>";
        m_text += "</element></" + name + ">\n";
    }
    QString m_text;
};

// Both entity generation and relation lists take names from these helpers, so they always match.
// For example, Text(3, 7) is "txt_3_7".
QString Text(int page, int i) { return QStringLiteral("txt_%1_%2").arg(page).arg(i); }
QString Fill(int page, int i) { return QStringLiteral("fill_%1_%2").arg(page).arg(i); }

// Returns the project text and reports its element count through elementCount: 20 pages, 200
// texts, 120 fills, 20 events, 20 groups, 40 timers and 80 set actions, which is 500.
QString MakeProject(int& elementCount)
{
    CProjectWriter w;
    QStringList pages, texts, fills, groups, timers, actions, events;
    for (int p = 0; p < kPages; ++p) {
        pages << QStringLiteral("page_%1").arg(p);
        for (int i = 0; i < kTextsPerPage; ++i)
            texts << Text(p, i);
        for (int i = 0; i < kFillsPerPage; ++i)
            fills << Fill(p, i);
    }
    w.m_text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HMI_TOOL_PRJ>\n<entity>\n<page>\n";
    for (int p = 0; p < kPages; ++p) {
        w.BeginEntity(pages[p]);
        w.Property("priority", QString::number(p), "int");
        w.EndEntity(pages[p]);
    }
    w.m_text += "</page>\n<text>\n";
    // Each screen element's x and y equal its index across the whole list, so the 200 texts sit at
    // (0,0) through (199,199).
    for (int i = 0; i < texts.size(); ++i)
        w.Screen(texts[i], i, i);
    w.m_text += "</text>\n<fill_rect>\n";
    for (int i = 0; i < fills.size(); ++i)
        w.Screen(fills[i], i, i);
    w.m_text += "</fill_rect>\n<custom_event>\n";
    for (int g = 0; g < kGroups; ++g) {
        events << QStringLiteral("ev_%1").arg(g);
        w.BeginEntity(events.last());
        w.EndEntity(events.last());
    }
    w.m_text += "</custom_event>\n<action_group>\n";
    for (int g = 0; g < kGroups; ++g) {
        groups << QStringLiteral("grp_%1").arg(g);
        w.BeginEntity(groups.last());
        w.EndEntity(groups.last());
    }
    w.m_text += "</action_group>\n<timer_action>\n";
    for (int g = 0; g < kGroups; ++g) {
        timers << QStringLiteral("tm_rep_%1").arg(g) << QStringLiteral("tm_dur_%1").arg(g);
        // Timers are interleaved, so index 2g is group g's tm_rep timer and 2g+1 is its tm_dur
        // timer. Relation nodes below rely on that layout.
        w.Timer(timers[2 * g], "0", "-1");
        w.Timer(timers[2 * g + 1], "0", "0.2");
    }
    w.m_text += "</timer_action>\n<set_action>\n";
    for (int g = 0; g < kGroups; ++g) {
        // Since kGroups equals kPages, group g targets elements on page g. Its four set actions
        // sit at indices 4g to 4g+3 in the order move, text, size, color.
        const int p = g % kPages;
        const QString base = QStringLiteral("sa_%1_").arg(g);
        w.SetAction(base + "move", "Set position inc", Text(p, 0), {{"delta_x", "1"}, {"delta_y", "-1"}});
        w.SetAction(base + "text", "Set text", Text(p, 1), {{"set_text_buffer", "tick"}});
        w.SetAction(base + "size", "Set W/H inc", Fill(p, 0), {{"delta_w", "1"}, {"delta_h", "1"}});
        w.SetAction(base + "color", "Set foreground color", Fill(p, 1), {{"set_for_color", "1,2,3"}});
        actions << base + "move" << base + "text" << base + "size" << base + "color";
    }
    w.m_text += "</set_action>\n</entity>\n<relation>\n";
    // Top-level relation lists naming every member of each type. Each is wrapped in an outer tag
    // with the same name as the Node inside it.
    const QList<QPair<QString, QStringList>> collections = {
        {"pages", pages},          {"texts", texts},          {"fill_rects", fills},   {"custom_events", events},
        {"action_groups", groups}, {"timer_actions", timers}, {"set_actions", actions}};
    for (const auto& collection : collections) {
        w.m_text += "<" + collection.first + ">";
        w.Node(collection.first, collection.second);
        w.m_text += "</" + collection.first + ">\n";
    }
    w.m_text += "<page>\n";
    for (int p = 0; p < kPages; ++p)
        w.Node(pages[p], texts.mid(p * kTextsPerPage, kTextsPerPage) + fills.mid(p * kFillsPerPage, kFillsPerPage));
    w.m_text += "</page>\n<custom_event>\n";
    for (int g = 0; g < kGroups; ++g)
        w.Node(events[g], {groups[g]});
    w.m_text += "</custom_event>\n<action_group>\n";
    // Group g runs its size and color actions directly, plus its repeat timer; the move and text
    // actions run only through the timers.
    for (int g = 0; g < kGroups; ++g)
        w.Node(groups[g], {actions[4 * g + 2], actions[4 * g + 3], timers[2 * g]});
    w.m_text += "</action_group>\n<timer_action>\n";
    for (int g = 0; g < kGroups; ++g) {
        // The repeat timer holds the duration timer and the move action. The duration timer holds
        // the text action.
        w.Node(timers[2 * g], {timers[2 * g + 1], actions[4 * g]});
        w.Node(timers[2 * g + 1], {actions[4 * g + 1]});
    }
    w.m_text += "</timer_action>\n</relation>\n</HMI_TOOL_PRJ>\n";
    elementCount = int(pages.size() + texts.size() + fills.size() + events.size() + groups.size() + timers.size()
                       + actions.size());
    return w.m_text;
}

// One action group holding count duration timers that stay in their window for the whole
// measurement, so every timer runs in every step.
QString MakeTimerGroupProject(int count)
{
    CProjectWriter w;
    QStringList timers;
    w.m_text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HMI_TOOL_PRJ>\n<entity>\n<action_group>\n";
    w.BeginEntity("grp_timers");
    w.EndEntity("grp_timers");
    w.m_text += "</action_group>\n<timer_action>\n";
    for (int i = 0; i < count; ++i) {
        timers << QStringLiteral("tm_%1").arg(i);
        w.Timer(timers.last(), "0", "100000");
    }
    w.m_text += "</timer_action>\n</entity>\n<relation>\n<action_groups>";
    // The top-level action_groups and timer_actions lists name the single group and all count
    // timers.
    w.Node("action_groups", {"grp_timers"});
    w.m_text += "</action_groups>\n<timer_actions>";
    w.Node("timer_actions", timers);
    w.m_text += "</timer_actions>\n<action_group>\n";
    w.Node("grp_timers", timers);
    // Every timer has its relation node, as the designer makes one with each timer.
    w.m_text += "</action_group>\n<timer_action>\n";
    for (const QString& timer : timers)
        w.Node(timer, {});
    w.m_text += "</timer_action>\n</relation>\n</HMI_TOOL_PRJ>\n";
    return w.m_text;
}

// A generated project opened in run mode for one benchmark. While it lives, a sink records what
// the program says, so that no message box is wanted; it leaves the run and the sink on every path.
class CBenchRun
{
public:
    // The sink is installed before the file is opened, so messages raised while loading also reach
    // it. m_open needs the file to open, the write not to return -1, and OnOpenDocument to
    // succeed. Only then is run mode entered.
    explicit CBenchRun(const QString& text)
    {
        SetMessageSink(&m_sink);
        const QString path = m_dir.filePath("bench_project.xml");
        QFile file(path);
        m_open = file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
        file.close();
        m_open = m_open && m_doc.OnOpenDocument(path);
        if (m_open)
            m_doc.SetMode(MODE_RUNNING);
    }
    // Returns to edit mode only when the constructor entered run mode, and detaches the sink last.
    ~CBenchRun()
    {
        if (m_open)
            m_doc.SetMode(MODE_EDIT);
        SetMessageSink(nullptr);
    }
    CBenchRun(const CBenchRun&) = delete;
    CBenchRun& operator=(const CBenchRun&) = delete;

    bool IsOpen() const { return m_open; }
    // The returned pointer comes from the document held in m_doc, so it is used only while this
    // run lives.
    CActionManager* Manager() { return m_doc.GetActionManager(); }

private:
    // Members are destroyed in reverse order, so m_doc goes first while the folder and the sink
    // still exist.
    CRecordingMessageSink m_sink;
    QTemporaryDir m_dir;
    CMoxDoc m_doc;
    bool m_open = false;
};

// begin is taken just before the timed loop, so the whole loop is counted. For example, 1000
// iterations in 2 s give 2 ms per step, and 100 * 2 / 1000 / 0.040 = 5 percent. No counter is set
// when there were no iterations.
void ReportShareOfStep(benchmark::State& state, std::chrono::steady_clock::time_point begin)
{
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    // Wall time of one step as a percent of the preview's 40 ms step.
    if (state.iterations() > 0)
        state.counters["percent_of_40ms"] = 100.0 * spent.count() / double(state.iterations()) / 0.040;
}

// Each call of the function builds and opens its own 500-element project, and runs the warm-up
// outside the timed region.
void BM_Tick(benchmark::State& state)
{
    int elements = 0;
    CBenchRun run(MakeProject(elements));
    if (!run.IsOpen()) {
        state.SkipWithError("cannot open the generated project");
        return;
    }
    CActionManager* am = run.Manager();
    // The names match the grp_ groups written by MakeProject.
    for (int g = 0; g < kGroups; ++g)
        am->StartGroup(QStringLiteral("grp_%1").arg(g), true);
    am->Tick(0.04f); // the first step also runs the groups' own set actions
    int running = 0;
    // Counts occupied group slots, meaning slots with a non-empty name. Timing runs only if
    // exactly kGroups are still present after the warm-up tick.
    for (int i = 0; i < MAX_ACTION_GROUP_SLOTS; ++i)
        running += am->GroupSlot(i).m_name.isEmpty() ? 0 : 1;
    if (running != kGroups) {
        state.SkipWithError("the groups did not stay running");
        return;
    }

    const auto begin = std::chrono::steady_clock::now();
    // The timed loop calls Step, while the warm-up and the other benchmarks call Tick.
    for (auto _ : state)
        am->Step(0.04f);
    ReportShareOfStep(state, begin);
    state.counters["elements"] = elements;
    state.counters["running_groups"] = running;
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond);

// A step's cost against the number of timers running in one group.
void BM_TickTimersInOneGroup(benchmark::State& state)
{
    const int count = int(state.range(0));
    CBenchRun run(MakeTimerGroupProject(count));
    if (!run.IsOpen()) {
        state.SkipWithError("cannot open the generated project");
        return;
    }
    CActionManager* am = run.Manager();
    am->StartGroup(QStringLiteral("grp_timers"), true);
    // The warm-up tick stays outside the timed region. Timing runs only if the group is still
    // running afterwards.
    am->Tick(0.04f);
    if (!am->IsGroupRunning(QStringLiteral("grp_timers"))) {
        state.SkipWithError("the group did not stay running");
        return;
    }
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        am->Tick(0.04f);
    ReportShareOfStep(state, begin);
    state.counters["timers"] = count;
}
BENCHMARK(BM_TickTimersInOneGroup)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// The step after the group starts over: every timer's elapse goes from "0" to "0.040000", so each
// write changes the length of the project's text. Timed with the restart, which writes "0" back.
void BM_TickAfterRestart(benchmark::State& state)
{
    const int count = int(state.range(0));
    CBenchRun run(MakeTimerGroupProject(count));
    if (!run.IsOpen()) {
        state.SkipWithError("cannot open the generated project");
        return;
    }
    CActionManager* am = run.Manager();
    // The restart and the step after it are timed together in each iteration. No check is made
    // that the group runs.
    for (auto _ : state) {
        am->StartGroup(QStringLiteral("grp_timers"), true);
        am->Tick(0.04f);
    }
    state.counters["timers"] = count;
}
BENCHMARK(BM_TickAfterRestart)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application object exists for the whole run, before any benchmark creates a document,
    // and outlives them all.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
