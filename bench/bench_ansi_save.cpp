// Saving a large project without declaration through the ANSI page (932 and 1258), in memory so
// that no disk write sways the figure: the whole save's conversion, its check that the loader
// reads the bytes back, the page's tables alone within that check, and the check as it once was
// (decoding the whole file again). The share of the check in the save is printed at the end.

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
        CXmlFile(QString()).EncodeDocument(xml, bytes);
        // The bytes must keep the page, as the loader reads them from a file.
        QTemporaryDir dir;
        QFile file(dir.filePath("project.xml"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return;
        file.close();
        CIndexedXml back;
        keptPage =
            back.LoadFile(file.fileName()) && (back.GetFlags() & XDOC_ANSI_DETECTED) && back.GetDocumentText() == text;
    }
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

// The fixture of the page of range(0).
CFixture& Fixture(benchmark::State& state)
{
    CFixture& fixture = Fixture(unsigned(state.range(0)));
    if (!fixture.keptPage)
        state.SkipWithError("the save does not keep the page");
    return fixture;
}

// The save without its write to disk: conversion and check.
void BM_Save(benchmark::State& state)
{
    CFixture& fixture = Fixture(state);
    for (auto _ : state) {
        QByteArray bytes;
        if (!CXmlFile(QString()).EncodeDocument(fixture.xml, bytes))
            state.SkipWithError("the save failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * fixture.bytes.size());
}

// The save's check alone: how the loader reads the bytes, then the page's tables.
void BM_Check(benchmark::State& state)
{
    CFixture& fixture = Fixture(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBack(fixture.bytes, fixture.text, QString(), true));
}

// The page's tables alone.
void BM_TableScan(benchmark::State& state)
{
    CFixture& fixture = Fixture(state);
    const auto* units = reinterpret_cast<const char16_t*>(fixture.text.utf16());
    for (auto _ : state)
        benchmark::DoNotOptimize(RoundTrips(CP_ACP, units, int(fixture.text.size())));
}

// The check as it once was: the written bytes decoded again and compared with the text.
void BM_FullDecodeCheck(benchmark::State& state)
{
    CFixture& fixture = Fixture(state);
    const QByteArray& bytes = fixture.bytes;
    for (auto _ : state) {
        QString decoded;
        CXmlConverter converter(QStringLiteral("UTF-16"), QString(), bytes.constData(), bytes.size());
        benchmark::DoNotOptimize(!bytes.contains('\0') && converter.ConvertToText(decoded) && decoded == fixture.text);
    }
}

void PageArgs(benchmark::internal::Benchmark* b)
{
    b->ArgName("page")->Arg(932)->Arg(1258)->Repetitions(9)->ReportAggregatesOnly(true);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Save)->Apply(PageArgs);
BENCHMARK(BM_Check)->Apply(PageArgs);
BENCHMARK(BM_TableScan)->Apply(PageArgs);
BENCHMARK(BM_FullDecodeCheck)->Apply(PageArgs);

class CShareReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The median of the repetitions, and how far they spread (cv: deviation over mean).
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate)
                continue;
            const std::string key = run.run_name.function_name + "/" + run.run_name.args;
            if (run.aggregate_name == "median")
                medians[key] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "cv")
                spreads[key] = run.real_accumulated_time;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // What the check takes of the save, and what decoding the file again would take.
    void PrintShares(unsigned page) const
    {
        const std::string args = "page:" + std::to_string(page);
        const double save = Median("BM_Save", args);
        if (save <= 0)
            return;
        std::printf("page %-5u save %.2f ms (cv %.1f %%)", page, save, Spread("BM_Save", args));
        for (const auto& [name, what] : {std::pair{"BM_Check", "the check"}, std::pair{"BM_TableScan", "its tables"},
                                         std::pair{"BM_FullDecodeCheck", "decoding the file again"}}) {
            const double t = Median(name, args);
            if (t > 0)
                std::printf("; %s %.2f ms, %.1f %% of the save (cv %.1f %%)", what, t, 100.0 * t / save,
                            Spread(name, args));
        }
        std::printf("\n");
    }

private:
    double Median(const std::string& name, const std::string& args) const
    {
        const auto found = medians.find(name + "/" + args);
        return found == medians.end() ? 0 : found->second;
    }
    double Spread(const std::string& name, const std::string& args) const
    {
        const auto found = spreads.find(name + "/" + args);
        return found == spreads.end() ? 0 : 100.0 * found->second;
    }

    std::map<std::string, double> medians;
    std::map<std::string, double> spreads;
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
