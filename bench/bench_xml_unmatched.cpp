// Indexing n nested start tags followed by n end tags that match none of them: every end tag
// must cost the same whatever the number of open elements, so the time grows linearly with n.

#include "xml/IndexedXml.h"

#include <benchmark/benchmark.h>

namespace {

QString NestedThenUnmatched(int64_t n)
{
    QString text;
    text.reserve(qsizetype(n) * 7);
    for (int64_t i = 0; i < n; ++i)
        text += QLatin1String("<a>");
    for (int64_t i = 0; i < n; ++i)
        text += QLatin1String("</b>");
    return text;
}

void BM_UnmatchedEndTags(benchmark::State& state)
{
    const QString text = NestedThenUnmatched(state.range(0));
    for (auto _ : state) {
        CIndexedXml xml;
        xml.SetDocumentText(CXmlTextRef(text));
        benchmark::DoNotOptimize(xml.GetRecordCount());
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_UnmatchedEndTags)
    ->RangeMultiplier(2)
    ->Range(12500, 200000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
