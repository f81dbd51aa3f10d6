// Writing the font files of a CJK font: the 20,902 ideographs 0x4E00 to 0x9FA5 at a cell
// height of 16 px, 1 bit per pixel, from "Droid Sans Fallback", against a bare FreeType loop
// that only loads and renders the same glyphs mono. Reports both and their ratio.

#include "codegen/CodeGenerator.h"
#include "codegen/FontWriter.h"
#include "codegen/GenContext.h"
#include "codegen/TextFormat.h"
#include "model/MoxDoc.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <ctime>

namespace {

constexpr uint32_t kFirstCode = 0x4E00;
constexpr uint32_t kLastCode = 0x9FA5;
const QString kFontName = QStringLiteral("cjk");

QString MakeProject()
{
    auto value = [](const char* key, const QString& text, const char* kind = "edit") {
        return QStringLiteral("<%1><value>%2</value><type>%3</type></%1>")
            .arg(QLatin1StringView(key), text, QLatin1StringView(kind));
    };
    const QString range = QStringLiteral("%1,%2").arg(kFirstCode).arg(kLastCode);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HMI_TOOL_PRJ><entity><font><" + kFontName + "><attr>"
        + value("name", kFontName, "editName") + "<range><value>Font range</value><type>buttonRange</type><list><range>"
        + range + "</range></list></range>" + value("font_name", "Droid Sans Fallback", "commoallfonts")
        + value("font_size", "12", "number") + value("font_bold", "false", "check") + value("gdi_char_set", "0", "int")
        + value("italic", "false", "check") + value("strikeout", "false", "check")
        + value("underline", "false", "check") + value("gdi_vertical_font", "false", "check") + "</attr></" + kFontName
        + "></font></entity><relation><fonts><fonts><element><" + kFontName
        + "/></element></fonts></fonts></relation></HMI_TOOL_PRJ>\n";
}

// Loads and renders every code of the range mono; the number of glyphs the face has.
int BareFreeTypeLoop(FT_Face face)
{
    int rendered = 0;
    for (uint32_t code = kFirstCode; code <= kLastCode; ++code) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0)
            continue;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0)
            ++rendered;
    }
    return rendered;
}

double SecondsSince(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// CPU time of this thread: on a loaded machine the ratio of CPU times shows the work apart
// from the waits for a processor.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_FontGenerate(benchmark::State& state)
{
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    QTemporaryDir dir;
    const QString path = dir.filePath("font_project.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(MakeProject().toUtf8()) < 0 || !file.flush()) {
        state.SkipWithError("cannot write the generated project");
        return;
    }
    file.close();
    CMoxDoc doc;
    if (!doc.OnOpenDocument(path) || !doc.FindFont(kFontName) || !doc.FindFont(kFontName)->HasFont()) {
        state.SkipWithError("cannot open the generated project or its font");
        return;
    }
    const CPlatformFont& font = *doc.FindFont(kFontName)->GetFont();
    if (font.GetFile().family != QLatin1StringView("Droid Sans Fallback")) {
        state.SkipWithError("\"Droid Sans Fallback\" is not installed (fonts-droid-fallback)");
        return;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0
        || FT_New_Face(library, QFile::encodeName(font.GetFile().path).constData(), font.GetFile().faceIndex, &face)
            != 0
        || FT_Set_Pixel_Sizes(face, 0, FT_UInt(font.GetPpem())) != 0) {
        state.SkipWithError("FreeType cannot open the font");
        return;
    }

    double generateSeconds = 0;
    double bareSeconds = 0;
    double generateCpu = 0;
    double bareCpu = 0;
    qint64 bytes = 0;
    int glyphs = 0;
    CGenContext context(doc, dir.path() + '/');
    for (auto _ : state) {
        // A fresh font each time: the glyphs it keeps from an earlier run would hide the cost.
        state.PauseTiming();
        doc.RebuildFont(kFontName);
        state.ResumeTiming();

        auto begin = std::chrono::steady_clock::now();
        double cpuBegin = ThreadCpuSeconds();
        CFontWriter writer(context);
        QString header;
        QString data;
        // As the generator does: each text gets its last line end in place, then is written.
        bool written = writer.WriteFontHeader(header) && writer.WriteFontData(data);
        header += kCrlf;
        data += kCrlf;
        written = written && WriteTextFile(dir.filePath("hmi_res_font.h"), header)
            && WriteTextFile(dir.filePath("hmi_res_font.dac"), data);
        generateSeconds += SecondsSince(begin);
        generateCpu += ThreadCpuSeconds() - cpuBegin;
        if (!written) {
            state.SkipWithError("the font files were not written");
            break;
        }
        bytes = QFile(dir.filePath("hmi_res_font.dac")).size();

        begin = std::chrono::steady_clock::now();
        cpuBegin = ThreadCpuSeconds();
        glyphs = BareFreeTypeLoop(face);
        bareSeconds += SecondsSince(begin);
        bareCpu += ThreadCpuSeconds() - cpuBegin;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    SetMessageSink(nullptr);

    const double runs = double(state.iterations());
    if (runs > 0 && bareSeconds > 0) {
        state.counters["generate_s"] = generateSeconds / runs;
        state.counters["bare_freetype_s"] = bareSeconds / runs;
        state.counters["ratio"] = generateSeconds / bareSeconds;
        if (bareCpu > 0)
            state.counters["ratio_cpu"] = generateCpu / bareCpu;
        state.counters["glyphs"] = glyphs;
        state.counters["dac_MB"] = double(bytes) / 1e6;
    }
}
BENCHMARK(BM_FontGenerate)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
