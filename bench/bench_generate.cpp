// Cost of the Generate Code command on a project of about 1,000 elements of every type, with
// their links, events and actions in proportion and the font files off (the folder holds the font
// header of an earlier run), set against writing the same bytes with one QSaveFile; and on a
// chain of nested containers.

#include "codegen/CodeGenerator.h"
#include "codegen/ElementQueries.h"
#include "codegen/FontWriter.h"
#include "codegen/GenContext.h"
#include "model/MoxDoc.h"
#include "platform/MessageSink.h"

#include "tests/codegen/ProjectBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

namespace {

constexpr int kUnits = 100; // ten elements each

// The set-action kinds the units take in turn, each aimed at an element of its unit that can
// take it.
struct CActionKind
{
    const char* text;
    const char* target; // prefix of the unit's target, "" for none
    PropertyList values;
};
const std::array<CActionKind, 10> kActionKinds = {{
    {"Set position", "te", {{"set_new_x", "10"}, {"set_new_y", "-1"}}},
    {"Set position inc", "f", {{"delta_x", "-2"}, {"delta_y", "3"}}},
    {"Set width and height", "f", {{"set_new_width", "40"}, {"set_new_height", "12"}}},
    {"Set W/H inc", "f", {{"delta_w", "1"}, {"delta_h", "1"}}},
    {"Set page on/off", "p", {{"set_screen_on_off", "false"}}},
    {"Set text", "te", {{"set_text_buffer", "Temperature"}}},
    {"Set text scroll step", "te", {{"set_text_scroll_step", "2"}}},
    {"Set foreground color", "f", {{"set_for_color", "200,10,10"}}},
    {"Send event", "", {}},
    {"Call Function", "", {}},
}};
const std::array<const char*, 3> kDurations = {"-1", "0", "2.5"};

QString N(const char* prefix, int i) { return QString::fromLatin1(prefix) + QString::number(i); }

// Returns the number of elements made, 0 on failure.
int BuildProject(CMoxDoc& doc, const QString& folder)
{
    CProjectBuilder b(doc);
    if (!b.NewProject(QStringLiteral(ZL_DATA_DIR)))
        return 0;
    doc.SetPathName(QDir(folder).filePath(QStringLiteral("project.xml")));
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (!picture.save(QDir(folder).filePath(QStringLiteral("pic.bmp"))))
        return 0;
    b.Add("font", "font0");
    doc.LoadFonts(QStringLiteral("font0")); // as the font page does for a new font: texts take it
    // The texts name the font by the identifier the font header of an earlier run declares.
    QString header;
    CFontWriter(CGenContext(doc, folder + u'/')).WriteFontHeader(header);
    if (!WriteTextFile(QDir(folder).filePath(QStringLiteral("hmi_res_font.h")), header + QStringLiteral("\r\n")))
        return 0;
    for (int i = 0; i < kUnits; ++i) {
        b.Add("page", N("p", i), {{"priority", "1"}});
        b.Add("container", N("c", i));
        b.Add("text", N("ts", i), {{"teststring", "Label"}});
        b.Add("text", N("te", i), {{"static_mode", "false"}, {"dynamic_xy", "true"}, {"textscrollmode", "true"}});
        b.Add("image", N("im", i), {{"dynamic_xy", "true"}, {"image_path", "pic.bmp"}});
        b.Add("fill_rect", N("f", i), {{"static_mode", "false"}});
        b.Link("page", N("p", i), "container", N("c", i));
        b.Link("container", N("c", i), "text", N("ts", i));
        b.Link("container", N("c", i), "text", N("te", i));
        b.Link("page", N("p", i), "image", N("im", i));
        b.Link("page", N("p", i), "fill_rect", N("f", i));
        const bool custom = i % 10 == 0;
        const QString event = N(custom ? "ce" : "se", i);
        if (custom)
            b.Add("custom_event", event);
        else
            b.Add("stand_event", event, {{"event", "Button Press"}, {"execute_elem", qPrintable(N("te", i))}});
        b.Add("action_group", N("g", i));
        b.Add("timer_action", N("tm", i), {{"start", "0.5"}, {"duration", kDurations[i % kDurations.size()]}});
        const CActionKind& kind = kActionKinds[i % kActionKinds.size()];
        const QString action = N("sa", i);
        b.Add("set_action", action, {{"elem_type", kind.text}});
        if (*kind.target)
            b.Set("set_action", action, "set_elem", N(kind.target, i));
        for (const auto& [key, value] : kind.values)
            b.Set("set_action", action, key, value);
        b.Set("set_action", action, "send_event", N("ce", i - i % 10));
        b.Set("set_action", action, "call_function", N("on_action_", i));
        b.Link(custom ? "custom_event" : "stand_event", event, "action_group", N("g", i));
        b.Link("action_group", N("g", i), "timer_action", N("tm", i));
        b.Link("timer_action", N("tm", i), "set_action", action);
    }
    return b.Failures().isEmpty() ? 1 + 10 * kUnits : 0;
}

QByteArray GeneratedBytes(const QString& folder)
{
    QByteArray bytes;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("hmi_*")}, QDir::Files, QDir::Name)) {
        if (file.fileName() == u"hmi_res_font.h")
            continue; // the earlier run's, not written by this one
        QFile in(file.filePath());
        if (in.open(QIODevice::ReadOnly))
            bytes += in.readAll();
    }
    return bytes;
}

bool SaveBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Seconds per write of bytes with one QSaveFile, over enough writes to be steady.
double SaveFileSeconds(const QString& path, const QByteArray& bytes)
{
    constexpr int kWrites = 50;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kWrites; ++i)
        SaveBytes(path, bytes);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / kWrites;
}

void BM_GenerateCode(benchmark::State& state)
{
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    QTemporaryDir dir;
    CMoxDoc doc;
    const int elements = BuildProject(doc, dir.path());
    CCodeGenerator generator;
    if (elements == 0 || !generator.OnGenerateCode(doc)) {
        state.SkipWithError(qPrintable(QStringLiteral("generation failed: ") + sink.messages.join(u'\n')));
        SetMessageSink(nullptr);
        return;
    }
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        sink.messages.clear();
        benchmark::DoNotOptimize(generator.OnGenerateCode(doc));
    }
    const double generate =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / double(state.iterations());
    const QByteArray bytes = GeneratedBytes(dir.path());
    const double save = SaveFileSeconds(dir.filePath(QStringLiteral("same_bytes.bin")), bytes);
    state.counters["elements"] = elements;
    state.counters["bytes"] = double(bytes.size());
    state.counters["save_file_ms"] = save * 1000.0;
    state.counters["times_save_file"] = save > 0 ? generate / save : 0;
    SetMessageSink(nullptr);
}
BENCHMARK(BM_GenerateCode)->Unit(benchmark::kMillisecond);

// A page holding a chain of containers, each linked under the one before, as deep as the
// argument: the cost must grow with the depth, not its square.
void BM_GenerateContainerChain(benchmark::State& state)
{
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    QTemporaryDir dir;
    CMoxDoc doc;
    const int depth = int(state.range(0));
    const bool built = BuildContainerChain(doc, depth);
    doc.SetPathName(QDir(dir.path()).filePath(QStringLiteral("project.xml")));
    CCodeGenerator generator;
    if (!built || !generator.OnGenerateCode(doc)) {
        state.SkipWithError(qPrintable(QStringLiteral("generation failed: ") + sink.messages.join(u'\n')));
        SetMessageSink(nullptr);
        return;
    }
    for (auto _ : state) {
        sink.messages.clear();
        benchmark::DoNotOptimize(generator.OnGenerateCode(doc));
    }
    state.counters["containers"] = depth;
    SetMessageSink(nullptr);
}
BENCHMARK(BM_GenerateContainerChain)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
