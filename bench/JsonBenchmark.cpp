// Throughput of the SDK's JSON text layer against nlohmann::json on the same documents:
// a generated configuration-like document of about 1 MB and a small one of the size of a
// shipped SDK configuration (about 4 KB). Parse: text to tree; write: tree to compact text.
//
//   build-json-rel/bench/bench_json --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "Core/Modules/JsonSerializer/Json.h"

namespace {

using Velmarin::Serialization::Json::Json;

// A deterministic generator of configuration-like JSON.
class ConfigGenerator {
 public:
  std::string Generate(std::size_t targetBytes) {
    out_.clear();
    out_.reserve(targetBytes + 4096);
    out_ += '{';
    Field("version");
    out_ += "\"3.14.2\",";
    Field("diagnostics");
    out_ += R"({"throwExceptions":"false","logLevel":2,"categories":["Velmarin","Velmarin.Advertisements"]})";
    for (int module = 0; out_.size() < targetBytes; ++module) {
      out_ += ',';
      Field("module_" + std::to_string(module));
      Module(module);
    }
    out_ += '}';
    return std::move(out_);
  }

 private:
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  int Pick(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

  void Field(const std::string& key) {
    out_ += '"';
    out_ += key;
    out_ += "\":";
  }

  void Text() {
    static const char* const kTexts[] = {
        R"("https://cdn.example.net/promo/v2/assets?id=ab12&size=large")",
        R"("Watch a video to get \"free\" coins!\nLimited offer.")",
        R"("C:\\Games\\Ricochet\\Saves\\slot1.dat")",
        R"("Caf\u00e9 d\u00e9j\u00e0 vu \u2013 na\u00efve")",
        R"("interstitial_main_menu")",
        R"("Velmarin.Advertisements.Selectors.WaterfallSelector")",
        R"("")",
        R"("\t<b>Bold</b> and \/slashes\/")",
        "\"Grüße aus Köln – 日本語のテキスト\"",
    };
    out_ += kTexts[Pick(static_cast<int>(std::size(kTexts)))];
  }

  void Number() {
    switch (Pick(4)) {
      case 0: out_ += std::to_string(Pick(100000)); break;
      case 1: out_ += '-' + std::to_string(Pick(1000)); break;
      case 2: out_ += std::to_string(Pick(1000)) + '.' + std::to_string(Pick(1000)); break;
      default:
        out_ += std::to_string(1 + Pick(9)) + "." + std::to_string(Pick(100)) + "e-" + std::to_string(1 + Pick(8));
        break;
    }
  }

  void AdUnit(int n) {
    out_ += '{';
    Field("id");
    out_ += "\"unit_" + std::to_string(n) + "_" + std::to_string(Pick(100000)) + "\",";
    Field("placement");
    Text();
    out_ += ',';
    Field("weight");
    Number();
    out_ += ',';
    Field("enabled");
    out_ += Pick(2) ? "true" : "false";
    out_ += ',';
    Field("cappingSeconds");
    out_ += std::to_string(30 * Pick(10));
    out_ += ',';
    Field("fallback");
    out_ += "null,";
    Field("tags");
    out_ += "[\"rewarded\",\"video\",";
    Number();
    out_ += "]}";
  }

  void Module(int module) {
    out_ += '{';
    Field("enabled");
    out_ += module % 3 ? "true," : "false,";
    Field("title");
    Text();
    out_ += ',';
    Field("retry");
    out_ += R"({"attempts":)";
    out_ += std::to_string(1 + Pick(5));
    out_ += R"(,"delaySeconds":)";
    Number();
    out_ += R"(,"backoff":1.5})";
    out_ += ',';
    Field("units");
    out_ += '[';
    const int units = 2 + Pick(6);
    for (int i = 0; i < units; ++i) {
      if (i) out_ += ',';
      AdUnit(i);
    }
    out_ += "],";
    Field("levels");
    out_ += '[';
    for (int i = 0; i < 8; ++i) {
      if (i) out_ += ',';
      Number();
    }
    out_ += "],";
    Field("messages");
    out_ += '{';
    for (int i = 0; i < 4; ++i) {
      if (i) out_ += ',';
      Field("msg_" + std::to_string(i));
      Text();
    }
    out_ += "}}";
  }

  std::string out_;
  std::uint32_t state_ = 12345;
};

const std::string& Document(std::size_t bytes) {
  static const std::string large = ConfigGenerator().Generate(1 << 20);
  static const std::string small = ConfigGenerator().Generate(4 << 10);
  return bytes > 100000 ? large : small;
}

void CheckSame(const std::string& text) {
  // Both libraries must read the document, or the comparison means nothing.
  const auto tree = Json::GetPropertyTreeFromJson(text);
  const auto json = nlohmann::json::parse(text);
  if (tree->Properties().size() + tree->PropertyTrees().size() != json.size()) {
    std::fprintf(stderr, "the document reads differently\n");
    std::abort();
  }
}

void BM_Parse_Velmarin(benchmark::State& state) {
  const std::string& text = Document(static_cast<std::size_t>(state.range(0)));
  CheckSame(text);
  for (auto _ : state) {
    auto tree = Json::GetPropertyTreeFromJson(text);
    benchmark::DoNotOptimize(tree.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Parse_Nlohmann(benchmark::State& state) {
  const std::string& text = Document(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto json = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Parse_NlohmannOrdered(benchmark::State& state) {
  const std::string& text = Document(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto json = nlohmann::ordered_json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Write_Velmarin(benchmark::State& state) {
  const auto tree = Json::GetPropertyTreeFromJson(Document(static_cast<std::size_t>(state.range(0))));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = Json::GetJsonFromPropertyTree(tree);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Write_Nlohmann(benchmark::State& state) {
  const auto json = nlohmann::json::parse(Document(static_cast<std::size_t>(state.range(0))));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = json.dump();
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Write_NlohmannOrdered(benchmark::State& state) {
  const auto json = nlohmann::ordered_json::parse(Document(static_cast<std::size_t>(state.range(0))));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = json.dump();
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The argument picks the document: 1 MB or 4 KB.
#define VELMARIN_JSON_BENCH(fn) BENCHMARK(fn)->Arg(1 << 20)->Arg(4 << 10)->Unit(benchmark::kMicrosecond)
VELMARIN_JSON_BENCH(BM_Parse_Velmarin);
VELMARIN_JSON_BENCH(BM_Parse_Nlohmann);
VELMARIN_JSON_BENCH(BM_Parse_NlohmannOrdered);
VELMARIN_JSON_BENCH(BM_Write_Velmarin);
VELMARIN_JSON_BENCH(BM_Write_Nlohmann);
VELMARIN_JSON_BENCH(BM_Write_NlohmannOrdered);
#undef VELMARIN_JSON_BENCH

}  // namespace

BENCHMARK_MAIN();
