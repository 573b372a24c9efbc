// Micro-benchmarks of the report's value forms, each beside the same form
// written through std::ostream.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <ostream>
#include <random>
#include <streambuf>
#include <vector>

#include "report/forms.h"
#include "report/number_text.h"
#include "report/output.h"
#include "report/report_driver.h"

namespace quorbel {
namespace {

// Measures formatting throughput by passing fixed sets of pseudo-random values through the
// report's writers and, for most forms, through an equivalent std::ostream expression. Items
// drives each benchmark, making one pass over the whole value set per iteration and reporting
// values per second. Both sides end in a destination that discards the bytes, so neither disk
// speed nor growing memory enters the times. The value sets come from generators with constant
// seeds, so paired benchmarks format identical input.
class NullSink final : public Sink {
 public:
  bool Write(const char*, std::size_t size) override {
    benchmark::DoNotOptimize(size);
    return true;
  }
};

// A stream buffer that keeps overwriting one buffer.
class NullBuffer final : public std::streambuf {
 public:
  NullBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }

 protected:
  // Rewinds the put area and drops c, which is harmless because nothing reads the buffer.
  // Returning not_eof(c) matters: an eof result would set badbit on the stream, and later
  // insertions would then do no formatting.
  int_type overflow(int_type c) override {
    benchmark::DoNotOptimize(buffer_);
    setp(buffer_, buffer_ + sizeof buffer_);
    return traits_type::not_eof(c);
  }

 private:
  char buffer_[8192];
};

// Floats as found in models: full-precision values of a few units and
// short ones such as 0.5.
std::vector<float> ModelFloats() {
  std::mt19937 random(1);
  std::vector<float> floats(4096);
  for (std::size_t i = 0; i != floats.size(); ++i) {
    // Odd positions get full-precision values, even ones multiples of 1/8 from -8 to 8: a
    // remainder of 68 gives (68 - 64) / 8 = 0.5. The cast to int comes before the subtraction
    // because an unsigned remainder below 64 would wrap.
    floats[i] = i % 2 ? std::uniform_real_distribution<float>(-10, 10)(random)
                      : float(int(random() % 129) - 64) / 8;
  }
  return floats;
}

std::vector<std::uint32_t> ModelWords() {
  std::mt19937 random(2);
  std::vector<std::uint32_t> words(4096);
  // Alternates values of up to three digits (0 to 999) with ones from the full 32-bit range, so
  // both short and long texts are timed.
  for (std::size_t i = 0; i != words.size(); ++i)
    words[i] = std::uint32_t(i % 2 ? random() : random() % 1000);
  return words;
}

// Runs `write` over the values, counting each as one item.
template <typename Value, typename Write>
void Items(benchmark::State& state, const std::vector<Value>& values, Write write) {
  for (auto _ : state) {
    for (const Value& value : values) write(value);
  }
  // An iteration covers the whole set, so its time is that of all values together; the items rate
  // is the per-value figure.
  state.SetItemsProcessed(state.iterations() * std::int64_t(values.size()));
}

// Members initialize in declaration order, and each refers to earlier ones: output needs sink, and
// driver needs input and output. Keep that order.
struct Report {
  NullSink sink;
  Output output{sink};
  MemoryInput input{{}};
  ReportDriver driver{input, output, {}};
};

struct Stream {
  NullBuffer buffer;
  std::ostream stream{&buffer};
};

void BM_F32Text(benchmark::State& state) {
  char text[kMaxNumberText];
  Items(state, ModelFloats(), [&](float f) { benchmark::DoNotOptimize(FloatText(text, f)); });
}
// General format with precision 6 follows the default float formatting of std::ostream, here
// without the stream's overhead.
void BM_F32ToCharsPrecision6(benchmark::State& state) {
  char text[kMaxNumberText];
  Items(state, ModelFloats(), [&](float f) {
    benchmark::DoNotOptimize(
        std::to_chars(text, text + sizeof text, double(f), std::chars_format::general, 6).ptr);
  });
}
void BM_F32Output(benchmark::State& state) {
  Report report;
  Items(state, ModelFloats(), [&](float f) { WriteLine(report.output, f); });
}
void BM_F32Ostream(benchmark::State& state) {
  Stream s;
  Items(state, ModelFloats(), [&](float f) { s.stream << f; });
}

void BM_U32Decimal(benchmark::State& state) {
  Report report;
  Items(state, ModelWords(), [&](std::uint32_t w) { WriteLine(report.output, w); });
}
void BM_U32DecimalOstream(benchmark::State& state) {
  Stream s;
  Items(state, ModelWords(), [&](std::uint32_t w) { s.stream << w; });
}
void BM_U32Hexadecimal(benchmark::State& state) {
  Report report;
  Items(state, ModelWords(), [&](std::uint32_t w) { WriteLine(report.output, Hex{w}); });
}
void BM_U32HexadecimalOstream(benchmark::State& state) {
  Stream s;
  // std::hex stays set on the stream, so each value switches the base and restores it; that cost
  // is part of the measurement.
  Items(state, ModelWords(), [&](std::uint32_t w) { s.stream << std::hex << w << std::dec; });
}

// A field line of a u32, as record printers write most of their fields.
void BM_U32FieldLine(benchmark::State& state) {
  Report report;
  Items(state, ModelWords(), [&](std::uint32_t w) { FieldLine(report.driver, "Flags", w); });
}
void BM_U32FieldLineOstream(benchmark::State& state) {
  Stream s;
  Items(state, ModelWords(), [&](std::uint32_t w) {
    s.stream << "<b>"
             << "Flags"
             << " = </b>" << w << "</br>";
  });
}

// A group line of four words.
struct Group {
  std::uint32_t words[4];
};
std::vector<Group> Groups() {
  const std::vector<std::uint32_t> words = ModelWords();
  // 4096 words make 1024 groups; group 1 takes words 4 to 7. An item in these benchmarks is a
  // whole group, not a word.
  std::vector<Group> groups(words.size() / 4);
  for (std::size_t i = 0; i != groups.size(); ++i) {
    for (std::size_t k = 0; k != 4; ++k) groups[i].words[k] = words[4 * i + k];
  }
  return groups;
}
void BM_GroupLine(benchmark::State& state) {
  Report report;
  Items(state, Groups(), [&](const Group& g) { GroupLine(report.driver, "Unknown0", g.words); });
}
void BM_GroupLineOstream(benchmark::State& state) {
  Stream s;
  Items(state, Groups(), [&](const Group& g) {
    s.stream << "<b>"
             << "Unknown0"
             << " = {</b>" << std::hex;
    for (std::uint32_t w : g.words) s.stream << w << ' ';
    s.stream << "}</br>" << std::dec;
  });
}

std::vector<Reference> References() {
  const std::vector<std::uint32_t> words = ModelWords();
  std::vector<Reference> references;
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
    // The first value comes from an even position, so it is already below 1000 and the remainder
    // leaves it alone; the second is cut from the full range to 0 to 2999.
    references.push_back({words[i] % 5000, words[i + 1] % 3000});
  }
  return references;
}
void BM_ReferenceLine(benchmark::State& state) {
  Report report;
  Items(state, References(),
        [&](const Reference& r) { ReferenceLine(report.driver, "BonesBONE", r); });
}
void BM_ReferenceLineOstream(benchmark::State& state) {
  Stream s;
  Items(state, References(), [&](const Reference& r) {
    s.stream << "<b>"
             << "BonesBONE"
             << " = </b>"
             << " [" << r.count << "]:</b> <a href='#i_" << r.index << "'>#" << r.index
             << "</a></br>";
  });
}

void BM_Vec3Text(benchmark::State& state) {
  Report report;
  const std::vector<float> f = ModelFloats();
  std::vector<Vec3> vectors;
  // 4096 floats give 1365 vectors; the bound leaves out the last float, which has no partners.
  for (std::size_t i = 0; i + 2 < f.size(); i += 3) vectors.push_back({f[i], f[i + 1], f[i + 2]});
  Items(state, vectors, [&](const Vec3& v) { WriteLine(report.output, v, ", "); });
}

BENCHMARK(BM_F32Text);
BENCHMARK(BM_F32ToCharsPrecision6);
BENCHMARK(BM_F32Output);
BENCHMARK(BM_F32Ostream);
BENCHMARK(BM_U32Decimal);
BENCHMARK(BM_U32DecimalOstream);
BENCHMARK(BM_U32Hexadecimal);
BENCHMARK(BM_U32HexadecimalOstream);
BENCHMARK(BM_U32FieldLine);
BENCHMARK(BM_U32FieldLineOstream);
BENCHMARK(BM_GroupLine);
BENCHMARK(BM_GroupLineOstream);
BENCHMARK(BM_ReferenceLine);
BENCHMARK(BM_ReferenceLineOstream);
BENCHMARK(BM_Vec3Text);

}  // namespace
}  // namespace quorbel

BENCHMARK_MAIN();
