// Loading a large project-shaped file: CIndexedXml against pugixml and libxml2, and indexing
// a ready text against pugixml's minimal in-place parse.

#include "xml/IndexedXml.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Generates a project-shaped XML text of at least 50 MB once, saves it in a temporary folder, and
// times CIndexedXml loading and indexing it against pugixml and libxml2 on the same bytes.
// Fixture() builds the file on first use; main calls it to print the size before any benchmark
// runs. Each benchmark reports throughput from the fixture's byte count. CRatioReporter keeps each
// successful run's real time so that main can print time ratios after all benchmarks finish.
constexpr qsizetype kTargetSize = 50 * 1000 * 1000;

struct CProperty
{
    const char* key;
    const char* title;
    const char* value;
    const char* type;
};

// Each generated element carries these ten properties in this order. A null value means the
// element's own name is written. The content value keeps the entity &amp; as written.
constexpr CProperty kProperties[] = {
    {"name", "name", nullptr, "editName"},
    {"x", "x", "120", "editNum"},
    {"y", "y", "48", "editNum"},
    {"width", "width", "200", "editNum"},
    {"height", "height", "32", "editNum"},
    {"color", "font color", "255,255,255", "color"},
    {"bkcolor", "back color", "0,0,0", "color"},
    {"fontID", "font", "0", "comboFontID"},
    {"content", "text", "Temperature &amp; humidity", "editText"},
    {"layer", "layer", "1", "comboLayer"},
};

std::string Indent(int depth) { return std::string(size_t(depth), '\t'); }

// Appends elements text_1, text_2 and so on until the text reaches kTargetSize. The result
// therefore overshoots by up to one element plus the closing tags, which the extra 4096 reserved
// bytes cover. Line ends are CRLF and indentation uses tabs.
QByteArray MakeProjectText()
{
    std::string out;
    out.reserve(size_t(kTargetSize) + 4096);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HMI_TOOL_PRJ>\r\n\t<entity>\r\n\t\t<text>\r\n";
    for (int i = 1; qsizetype(out.size()) < kTargetSize; ++i) {
        const std::string name = "text_" + std::to_string(i);
        out += Indent(3) + "<" + name + ">\r\n" + Indent(4) + "<attr>\r\n";
        for (const CProperty& p : kProperties) {
            out += Indent(5) + "<" + p.key + ">\r\n";
            out += Indent(6) + "<title>" + p.title + "</title>\r\n";
            out += Indent(6) + "<value>" + (p.value ? p.value : name) + "</value>\r\n";
            out += Indent(6) + "<type>" + p.type + "</type>\r\n";
            out += Indent(5) + "</" + p.key + ">\r\n";
        }
        out += Indent(4) + "</attr>\r\n" + Indent(3) + "</" + name + ">\r\n";
    }
    out += "\t\t</text>\r\n\t</entity>\r\n</HMI_TOOL_PRJ>\r\n";
    return QByteArray(out.data(), qsizetype(out.size()));
}

// The file is made once per run, in a folder removed at exit.
struct CFixture
{
    // A failed write is only printed. Benchmarks that later read the path then report their own
    // load errors.
    CFixture()
    {
        bytes = MakeProjectText();
        path = dir.filePath("project.xml");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
};

// A function-local static, built on the first call and reused by every benchmark and by main.
CFixture& Fixture()
{
    static CFixture fixture;
    return fixture;
}

// Bytes processed are iterations times file size, so 10 iterations of a 50 MB file give 500 MB.
void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * Fixture().bytes.size());
}

void BM_LoadFile_IndexedXml(benchmark::State& state)
{
    const QString path = Fixture().path;
    for (auto _ : state) {
        // A fresh object in each iteration puts construction and destruction inside the timing.
        CIndexedXml xml;
        if (!xml.LoadFile(path))
            state.SkipWithError("LoadFile failed");
        benchmark::DoNotOptimize(xml.GetRecordCount());
    }
    SetBytes(state);
}

void BM_LoadFile_Pugixml(benchmark::State& state)
{
    const std::string path = Fixture().path.toStdString();
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(path.c_str()))
            state.SkipWithError("load_file failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    SetBytes(state);
}

void BM_LoadFile_Libxml2(benchmark::State& state)
{
    const std::string path = Fixture().path.toStdString();
    for (auto _ : state) {
        // XML_PARSE_HUGE lifts libxml2's built-in limits for very large documents.
        xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_HUGE);
        if (!doc)
            state.SkipWithError("xmlReadFile failed");
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    SetBytes(state);
}

// Re-indexing a loaded store: the records of the previous index are reused.
void BM_BuildIndex_IndexedXml(benchmark::State& state)
{
    // The first load happens outside the timed loop and its result is not checked.
    CIndexedXml xml;
    xml.LoadFile(Fixture().path);
    for (auto _ : state) {
        if (!xml.BuildIndex())
            state.SkipWithError("BuildIndex failed");
        benchmark::DoNotOptimize(xml.GetRecordCount());
    }
    SetBytes(state);
}

// A fresh store given a ready text: copies the text, then indexes into new records.
void BM_SetDocumentText_IndexedXml(benchmark::State& state)
{
    CIndexedXml loaded;
    loaded.LoadFile(Fixture().path);
    // The text is taken once from a loaded store, so each iteration starts from the same ready
    // text.
    const QString text = loaded.GetDocumentText();
    for (auto _ : state) {
        CIndexedXml xml;
        if (!xml.SetDocumentText(CXmlTextRef(text)))
            state.SkipWithError("SetDocumentText failed");
        benchmark::DoNotOptimize(xml.GetRecordCount());
    }
    SetBytes(state);
}

void BM_ParseInPlaceMinimal_Pugixml(benchmark::State& state)
{
    const QByteArray& bytes = Fixture().bytes;
    std::vector<char> buffer(size_t(bytes.size()));
    for (auto _ : state) {
        // The in-place parse modifies the buffer, so a fresh copy is made before every iteration,
        // with timing paused.
        state.PauseTiming();
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
        state.ResumeTiming();
        pugi::xml_document doc;
        if (!doc.load_buffer_inplace(buffer.data(), buffer.size(), pugi::parse_minimal))
            state.SkipWithError("load_buffer_inplace failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    SetBytes(state);
}

// With UseRealTime the reported names end in "/real_time", which are the keys main passes to
// PrintRatio.
BENCHMARK(BM_LoadFile_IndexedXml)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFile_Pugixml)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFile_Libxml2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildIndex_IndexedXml)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SetDocumentText_IndexedXml)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseInPlaceMinimal_Pugixml)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's time per iteration for the ratios printed at the end.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    // Records only iteration runs without errors, keyed by benchmark name. Aggregate rows are left
    // out, and a repeated name keeps its last time.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints a's time divided by b's, and only when both were recorded and b's is positive. For
    // example, 120 ms against 80 ms prints 1.50.
    void PrintRatio(const char* label, const std::string& a, const std::string& b) const
    {
        const auto x = times.find(a), y = times.find(b);
        if (x != times.end() && y != times.end() && y->second > 0)
            std::printf("%-48s %6.2f\n", label, x->second / y->second);
    }

    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Building the fixture here keeps file generation out of the first benchmark and prints its
    // size up front.
    std::printf("file: %.1f MB\n", double(Fixture().bytes.size()) / 1e6);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (time / time):\n");
    reporter.PrintRatio("LoadFile / pugixml load_file", "BM_LoadFile_IndexedXml/real_time",
                        "BM_LoadFile_Pugixml/real_time");
    reporter.PrintRatio("LoadFile / libxml2 xmlReadFile", "BM_LoadFile_IndexedXml/real_time",
                        "BM_LoadFile_Libxml2/real_time");
    reporter.PrintRatio("BuildIndex (records reused) / pugixml minimal", "BM_BuildIndex_IndexedXml/real_time",
                        "BM_ParseInPlaceMinimal_Pugixml/real_time");
    reporter.PrintRatio("SetDocumentText (fresh store) / pugixml minimal", "BM_SetDocumentText_IndexedXml/real_time",
                        "BM_ParseInPlaceMinimal_Pugixml/real_time");
    benchmark::Shutdown();
    return 0;
}
