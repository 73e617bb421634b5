// What reading a collection server's answer costs the frame: an ordinary answer, and the
// hostile ones a server could send (3 MB nested 100,000 deep, 3 MB of forged log lines), which
// are refused by their size before any parsing.
#include <benchmark/benchmark.h>

#include <string>

#include "game/services/Net_http.h"

namespace {

std::string Nested3MB() {
    std::string answer = R"({"RT_F":"game/loginAdd","RT_D":"1","x":)";
    const size_t depth = 100000;
    answer += std::string(depth, '[');
    while (answer.size() < (3u << 20) - depth - 1) answer += "1,";
    answer += "1" + std::string(depth, ']') + "}";
    return answer;
}

void ReadAnswer(benchmark::State& state, const std::string& answer) {
    for (auto _ : state) benchmark::DoNotOptimize(Net_http::RectMessage(Http_OP::LOGIN, answer));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}

void BM_ReadAnswer_Plain(benchmark::State& state) {
    ReadAnswer(state, R"({"RT_F":"game/loginAdd","RT_D":"1"})");
}
BENCHMARK(BM_ReadAnswer_Plain);

void BM_ReadAnswer_Nested3MB(benchmark::State& state) {
    ReadAnswer(state, Nested3MB());
}
BENCHMARK(BM_ReadAnswer_Nested3MB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
