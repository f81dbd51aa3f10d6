// Saving a large project without declaration through the ANSI page (932 and 1258): the save
// with the check that the loader reads it back, the same save without that check, and the two
// ways of checking alone (the page's tables, and decoding the whole file again as before).

#include "platform/CodePage.h"
#include "xml/IndexedXml.h"
#include "xml/XmlEncoding.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kTargetBytes = 5 * 1000 * 1000;

struct CPageText
{
    unsigned page;
    // Values of the page's own script: what a project of that page holds beside its markup.
    const char16_t* name;
    const char16_t* content;
};

constexpr CPageText kPageTexts[] = {
    {932, u"\u6E29\u5EA6\u8868\u793A", u"\u6E29\u5EA6\u3068\u6E7F\u5EA6 \uFF71\uFF72\uFF73 \u8A2D\u5B9A\u5024"},
    {1258, u"Nhi\u1EC7t \u0111\u1ED9", u"Nhi\u1EC7t \u0111\u1ED9 v\u00E0 \u0111\u1ED9 \u1EA9m c\u1EE7a ph\u00F2ng"},
};

const CPageText& PageText(unsigned page)
{
    for (const CPageText& text : kPageTexts)
        if (text.page == page)
            return text;
    return kPageTexts[0];
}

// A project-shaped text of about kTargetBytes in the page, without declaration.
QString MakeProjectText(const CPageText& pageText)
{
    const QString name = QString::fromUtf16(pageText.name);
    const QString content = QString::fromUtf16(pageText.content);
    QString out;
    out.reserve(kTargetBytes + 4096);
    out += QLatin1String("<HMI_TOOL_PRJ>\r\n\t<entity>\r\n\t\t<text>\r\n");
    for (int i = 1; out.size() < kTargetBytes; ++i) {
        const QString element = QStringLiteral("text_%1").arg(i);
        out += QLatin1String("\t\t\t<") + element + QLatin1String(">\r\n\t\t\t\t<attr>\r\n");
        const QString values[][3] = {
            {QStringLiteral("name"), name + QString::number(i), QStringLiteral("editName")},
            {QStringLiteral("x"), QStringLiteral("120"), QStringLiteral("editNum")},
            {QStringLiteral("y"), QStringLiteral("48"), QStringLiteral("editNum")},
            {QStringLiteral("color"), QStringLiteral("255,255,255"), QStringLiteral("color")},
            {QStringLiteral("content"), content, QStringLiteral("editText")},
        };
        for (const auto& v : values)
            out += QStringLiteral("\t\t\t\t\t<%1><title>%1</title><value>%2</value><type>%3</type></%1>\r\n")
                       .arg(v[0], v[1], v[2]);
        out += QLatin1String("\t\t\t\t</attr>\r\n\t\t\t</") + element + QLatin1String(">\r\n");
    }
    out += QLatin1String("\t\t</text>\r\n\t</entity>\r\n</HMI_TOOL_PRJ>\r\n");
    return out;
}

struct CFixture
{
    explicit CFixture(unsigned page)
    {
        SetAnsiCodePage(page);
        text = MakeProjectText(PageText(page));
        xml.SetDocumentText(CXmlTextRef(text));
        xml.SetFlags(XDOC_ANSI_DETECTED);
        path = dir.filePath("project.xml");
        xml.SaveFile(path);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        CIndexedXml back;
        keptPage = back.LoadFile(path) && (back.GetFlags() & XDOC_ANSI_DETECTED) && back.GetDocumentText() == text;
    }
    QTemporaryDir dir;
    QString path;
    QString text;
    QByteArray bytes;
    CIndexedXml xml;
    bool keptPage = false;
};

CFixture& Fixture(unsigned page)
{
    static std::map<unsigned, std::unique_ptr<CFixture>> fixtures;
    auto& fixture = fixtures[page];
    if (!fixture)
        fixture = std::make_unique<CFixture>(page);
    SetAnsiCodePage(page);
    return *fixture;
}

// range(0): the page; range(1): 1 with the read-back check, 0 without.
void BM_SaveThroughAnsiPage(benchmark::State& state)
{
    CFixture& fixture = Fixture(unsigned(state.range(0)));
    if (!fixture.keptPage) {
        state.SkipWithError("the save does not keep the page");
        return;
    }
    CXmlFile::s_checkAnsiReadBack = state.range(1) != 0;
    for (auto _ : state)
        if (!fixture.xml.SaveFile(fixture.path))
            state.SkipWithError("SaveFile failed");
    CXmlFile::s_checkAnsiReadBack = true;
    state.SetBytesProcessed(int64_t(state.iterations()) * fixture.bytes.size());
}

// The check alone, from the page's tables.
void BM_TableCheck(benchmark::State& state)
{
    CFixture& fixture = Fixture(unsigned(state.range(0)));
    const auto* units = reinterpret_cast<const char16_t*>(fixture.text.utf16());
    for (auto _ : state)
        benchmark::DoNotOptimize(RoundTrips(CP_ACP, units, int(fixture.text.size())));
}

// The check as it was: the written bytes decoded again and compared with the text.
void BM_FullDecodeCheck(benchmark::State& state)
{
    CFixture& fixture = Fixture(unsigned(state.range(0)));
    const QByteArray& bytes = fixture.bytes;
    for (auto _ : state) {
        QString decoded;
        CXmlConverter converter(QStringLiteral("UTF-16"), QString(), bytes.constData(), bytes.size());
        benchmark::DoNotOptimize(!bytes.contains('\0') && converter.ConvertToText(decoded) && decoded == fixture.text);
    }
}

BENCHMARK(BM_SaveThroughAnsiPage)
    ->ArgNames({"page", "check"})
    ->Args({932, 0})
    ->Args({932, 1})
    ->Args({1258, 0})
    ->Args({1258, 1})
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TableCheck)->ArgName("page")->Arg(932)->Arg(1258)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullDecodeCheck)->ArgName("page")->Arg(932)->Arg(1258)->Unit(benchmark::kMillisecond)->UseRealTime();

class CShareReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The median of repeated runs where there is one: the machine may be busy.
        for (const Run& run : runs) {
            const std::string key = run.run_name.function_name + "/" + run.run_name.args;
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && !times.count(key))
                times[key] = run.GetAdjustedRealTime();
            else if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[key] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // What the check adds to the save, and what decoding the file again would add.
    void PrintShares(unsigned page) const
    {
        const std::string p = std::to_string(page);
        const auto without = times.find("BM_SaveThroughAnsiPage/page:" + p + "/check:0");
        const auto with = times.find("BM_SaveThroughAnsiPage/page:" + p + "/check:1");
        const auto table = times.find("BM_TableCheck/page:" + p);
        const auto decode = times.find("BM_FullDecodeCheck/page:" + p);
        if (without == times.end() || with == times.end() || without->second <= 0)
            return;
        std::printf("page %-5s save %.1f ms without the check, %.1f ms with it: %+.1f %%", p.c_str(), without->second,
                    with->second, 100.0 * (with->second - without->second) / without->second);
        if (table != times.end())
            std::printf("; the tables alone %.2f ms (%.1f %%)", table->second, 100.0 * table->second / without->second);
        if (decode != times.end())
            std::printf("; decoding the file again %.1f ms (%.1f %%)", decode->second,
                        100.0 * decode->second / without->second);
        std::printf("\n");
    }

    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const CPageText& text : kPageTexts)
        std::printf("page %u: %.1f MB\n", text.page, double(Fixture(text.page).bytes.size()) / 1e6);
    CShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const CPageText& text : kPageTexts)
        reporter.PrintShares(text.page);
    SetAnsiCodePage(1252);
    benchmark::Shutdown();
    return 0;
}
