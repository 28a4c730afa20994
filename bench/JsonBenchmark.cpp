// The SDK's JSON text layer against nlohmann::json and RapidJSON's DOM, parsing and
// writing the same inputs in the same process:
//   config_1mb      the generated configuration-like document of about 1 MB
//   shipped_config  the SDK configuration the program ships (Content/Resources/Core)
//   array_1m        an object holding one array of 1,000,000 numbers
//   object_500k     an object of 500,000 keys
//   escapes_1mb     configuration-like text heavy with escapes and non-ASCII text
//
// Every iteration runs the three libraries one after the other, starting with a different
// one each time, so machine load falls on all of them alike. The benchmark's time is the
// SDK's (manual time); the counters give each library's mean time per operation and the
// speed ratios (x_rapidjson = RapidJSON's time / the SDK's time: above 1 the SDK is faster).
// A table of the ratios is printed at the end.
//
//   build/release/bench/bench_json --benchmark_min_time=1

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Modules/JsonSerializer/Json.h"

namespace {

using Velmarin::PropertyTreePtr;
using Velmarin::Serialization::Json::Json;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A deterministic generator of configuration-like JSON rich in escapes and non-ASCII text.
class EscapedTextGenerator {
 public:
  std::string Generate(std::size_t targetBytes) {
    out_.clear();
    out_.reserve(targetBytes + 4096);
    out_ += '{';
    Field("version");
    out_ += "\"3.14.2\"";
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
        R"("\t<b>Bold</b> and \/slashes\/")",
        "\"Grüße aus Köln – 日本語のテキスト\"",
    };
    out_ += kTexts[Pick(static_cast<int>(std::size(kTexts)))];
  }

  void Module(int module) {
    out_ += '{';
    Field("enabled");
    out_ += module % 3 ? "true," : "false,";
    Field("weight");
    out_ += std::to_string(Pick(1000)) + '.' + std::to_string(Pick(1000)) + ',';
    Field("messages");
    out_ += '[';
    for (int i = 0; i < 6; ++i) {
      if (i) out_ += ',';
      Text();
    }
    out_ += "],";
    Field("titles");
    out_ += '{';
    for (int i = 0; i < 4; ++i) {
      if (i) out_ += ',';
      Field("title_" + std::to_string(i));
      Text();
    }
    out_ += "}}";
  }

  std::string out_;
  std::uint32_t state_ = 12345;
};

// {"values":[...]} with a million numbers: integers of several sizes, negative ones and
// decimals, as a long list of samples or levels would hold them.
std::string MakeNumberArray(std::size_t count) {
  std::string out = "{\"values\":[";
  out.reserve(count * 8 + 16);
  std::uint32_t state = 7;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ',';
    state = state * 1664525u + 1013904223u;
    const std::uint32_t r = state >> 8;
    switch (i % 4) {
      case 0: out += std::to_string(r % 1000); break;
      case 1: out += std::to_string(r % 1000000); break;
      case 2: out += '-' + std::to_string(r % 10000); break;
      default: out += std::to_string(r % 1000) + '.' + std::to_string(r % 100); break;
    }
  }
  out += "]}";
  return out;
}

// An object of `count` keys holding numbers, booleans and short texts.
std::string MakeWideObject(std::size_t count) {
  std::string out = "{";
  out.reserve(count * 24 + 16);
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ',';
    out += "\"entry";
    out += std::to_string(i);
    out += "\":";
    switch (i % 3) {
      case 0: out += std::to_string(i * 37 % 100000); break;
      case 1: out += i % 2 ? "true" : "false"; break;
      default: out += "\"value" + std::to_string(i % 1000) + '"'; break;
    }
  }
  out += '}';
  return out;
}

struct Input {
  const char* name;
  std::string text;
};

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = [] {
    std::vector<Input> list;
    list.push_back({"config_1mb", ReadFile(VELMARIN_CONFIG_DOC)});
    list.push_back({"shipped_config", ReadFile(VELMARIN_SHIPPED_CONFIG)});
    list.push_back({"array_1m", MakeNumberArray(1000000)});
    list.push_back({"object_500k", MakeWideObject(500000)});
    list.push_back({"escapes_1mb", EscapedTextGenerator().Generate(1 << 20)});
    return list;
  }();
  return inputs;
}

// The three libraries' times of one benchmark, and the summary of every benchmark.
struct Totals {
  double velmarin = 0, nlohmann = 0, rapidjson = 0;
  double rounds = 0;
};
std::map<std::string, Totals>& Summary() {
  static std::map<std::string, Totals> summary;
  return summary;
}

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Runs the three timed steps of one round in an order that rotates from round to round.
template <class V, class N, class R>
void Round(std::size_t round, Totals& totals, double& velmarinSeconds, V&& velmarin, N&& nlohmann, R&& rapidjson) {
  for (std::size_t k = 0; k < 3; ++k) {
    switch ((round + k) % 3) {
      case 0: {
        const auto t0 = Clock::now();
        velmarin();
        velmarinSeconds = Seconds(t0, Clock::now());
        totals.velmarin += velmarinSeconds;
        break;
      }
      case 1: {
        const auto t0 = Clock::now();
        nlohmann();
        totals.nlohmann += Seconds(t0, Clock::now());
        break;
      }
      default: {
        const auto t0 = Clock::now();
        rapidjson();
        totals.rapidjson += Seconds(t0, Clock::now());
        break;
      }
    }
  }
}

void Report(benchmark::State& state, const std::string& name, const Totals& totals, std::size_t bytes) {
  const double n = static_cast<double>(state.iterations());
  if (n == 0 || totals.velmarin <= 0) return;
  state.counters["velmarin_ms"] = totals.velmarin / n * 1e3;
  state.counters["nlohmann_ms"] = totals.nlohmann / n * 1e3;
  state.counters["rapidjson_ms"] = totals.rapidjson / n * 1e3;
  state.counters["x_nlohmann"] = totals.nlohmann / totals.velmarin;
  state.counters["x_rapidjson"] = totals.rapidjson / totals.velmarin;
  state.SetBytesProcessed(static_cast<std::int64_t>(n * static_cast<double>(bytes)));
  Totals& sum = Summary()[name];
  sum.velmarin += totals.velmarin;
  sum.nlohmann += totals.nlohmann;
  sum.rapidjson += totals.rapidjson;
  sum.rounds += n;
}

std::size_t Members(const PropertyTreePtr& tree) { return tree->Properties().size() + tree->PropertyTrees().size(); }

// All three libraries must read the input alike, or the comparison means nothing.
bool ReadsAlike(const std::string& text, std::string& why) {
  const PropertyTreePtr tree = Json::GetPropertyTreeFromJson(text);
  const nlohmann::json n = nlohmann::json::parse(text);
  rapidjson::Document r;
  r.Parse(text.data(), text.size());
  if (r.HasParseError() || !r.IsObject()) {
    why = "RapidJSON does not read the input";
    return false;
  }
  if (Members(tree) != n.size() || Members(tree) != r.MemberCount()) {
    why = "the libraries read different documents";
    return false;
  }
  // The SDK's output must be JSON that the peer reads back to the same size.
  const std::string written = Json::GetJsonFromPropertyTree(tree);
  rapidjson::Document back;
  back.Parse(written.data(), written.size());
  if (back.HasParseError() || back.MemberCount() != r.MemberCount()) {
    why = "the SDK's output does not read back";
    return false;
  }
  return true;
}

bool Prepare(benchmark::State& state, const Input& input) {
  if (input.text.empty()) {
    state.SkipWithError((std::string("no input text for ") + input.name).c_str());
    return false;
  }
  static std::map<std::string, std::string> checked;  // name -> failure, empty when fine
  auto found = checked.find(input.name);
  if (found == checked.end()) {
    std::string why;
    ReadsAlike(input.text, why);
    found = checked.emplace(input.name, why).first;
  }
  if (!found->second.empty()) {
    state.SkipWithError(found->second.c_str());
    return false;
  }
  return true;
}

void BM_Parse(benchmark::State& state, const Input* input) {
  if (!Prepare(state, *input)) return;
  const std::string& text = input->text;
  Totals totals;
  std::size_t round = 0;
  for (auto _ : state) {
    // Results are dropped after the round, outside the timed steps.
    PropertyTreePtr tree;
    nlohmann::json n;
    rapidjson::Document r;
    double seconds = 0;
    Round(
        round++, totals, seconds, [&] { tree = Json::GetPropertyTreeFromJson(text); },
        [&] { n = nlohmann::json::parse(text); }, [&] { r.Parse(text.data(), text.size()); });
    benchmark::DoNotOptimize(tree.get());
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(r);
    state.SetIterationTime(seconds);
  }
  Report(state, std::string("parse ") + input->name, totals, text.size());
}

void BM_Write(benchmark::State& state, const Input* input) {
  if (!Prepare(state, *input)) return;
  const PropertyTreePtr tree = Json::GetPropertyTreeFromJson(input->text);
  const nlohmann::json n = nlohmann::json::parse(input->text);
  rapidjson::Document r;
  r.Parse(input->text.data(), input->text.size());
  Totals totals;
  std::size_t round = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string velmarinOut, nlohmannOut;
    rapidjson::StringBuffer rapidjsonOut;
    double seconds = 0;
    Round(
        round++, totals, seconds, [&] { velmarinOut = Json::GetJsonFromPropertyTree(tree); },
        [&] { nlohmannOut = n.dump(); },
        [&] {
          rapidjson::Writer<rapidjson::StringBuffer> writer(rapidjsonOut);
          r.Accept(writer);
        });
    bytes = velmarinOut.size();
    benchmark::DoNotOptimize(velmarinOut.data());
    benchmark::DoNotOptimize(nlohmannOut.data());
    benchmark::DoNotOptimize(rapidjsonOut.GetString());
    state.SetIterationTime(seconds);
  }
  Report(state, std::string("write ") + input->name, totals, bytes);
}

void PrintSummary() {
  if (Summary().empty()) return;
  std::printf("\nMean time per operation and speed ratios over all rounds\n"
              "(x = the peer's time / the SDK's time; above 1 the SDK is faster)\n");
  std::printf("%-22s %12s %12s %12s %12s %12s\n", "", "velmarin ms", "nlohmann ms", "rapidjson ms", "x nlohmann",
              "x rapidjson");
  for (const auto& [name, t] : Summary()) {
    const double ms = 1e3 / t.rounds;
    std::printf("%-22s %12.3f %12.3f %12.3f %12.2f %12.2f\n", name.c_str(), t.velmarin * ms, t.nlohmann * ms,
                t.rapidjson * ms, t.nlohmann / t.velmarin, t.rapidjson / t.velmarin);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const Input& input : Inputs()) {
    benchmark::RegisterBenchmark((std::string("BM_Parse/") + input.name).c_str(), BM_Parse, &input)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_Write/") + input.name).c_str(), BM_Write, &input)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}
