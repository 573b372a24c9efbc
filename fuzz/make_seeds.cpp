// Writes the seed corpus of the fuzz target into the directory given: the
// sample model and cut copies of it, a block of every registered tag (whole,
// shorter than its count claims, empty, with huge counts, past the end of the
// file), unknown tags, and tables that are huge or lie past the end.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "m3builder/m3_builder.h"
#include "m3builder/sample_model.h"
#include "sections/tag_handler_map.h"

namespace {

using quorbel::TableEntry;
using quorbel::builder::Bytes;
using quorbel::builder::ByteWriter;
using quorbel::builder::M3Builder;
using quorbel::builder::TagNamed;

// Room for one record of any kind.
constexpr std::size_t kElementBytes = 1024;

class SeedWriter {
 public:
  explicit SeedWriter(std::filesystem::path directory) : directory_(std::move(directory)) {}

  void Write(const std::string& name, const Bytes& bytes) {
    std::ofstream file(directory_ / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) failed_ = true;
  }
  bool Failed() const { return failed_; }

 private:
  std::filesystem::path directory_;
  bool failed_ = false;
};

// Words that look like a record's fields: small counts, indices of the
// entries of a small table, plain floats, all bits set.
Bytes RecordLikeBytes(std::size_t size) {
  ByteWriter bytes;
  for (std::uint32_t i = 0; bytes.bytes().size() + 4 <= size; ++i) {
    switch (i % 4) {
      case 0:
        bytes.U32(i % 5);
        break;
      case 1:
        bytes.U32(1 + i % 3);
        break;
      case 2:
        bytes.F32(0.5f * float(i));
        break;
      default:
        bytes.U32(0xFFFFFFFFu);
        break;
    }
  }
  return bytes.Take();
}

// A model whose table holds the block of interest plus a text and a few
// words for its references to name.
Bytes OneBlock(std::string_view tag, std::uint32_t count, std::size_t size) {
  M3Builder model;
  model.AddText("Name <&>");
  model.AddBlock("U32_", 3, ByteWriter().U32(1).U32(2).U32(3).Take());
  model.SetRootModel({1, model.AddBlock(tag, count, RecordLikeBytes(size))});
  return model.Build();
}

Bytes Entries(std::initializer_list<TableEntry> entries) {
  M3Builder model;
  for (const TableEntry& entry : entries) model.AddEntry(entry);
  return model.Build();
}

std::string FileNameOf(quorbel::Tag tag) {
  std::string name(quorbel::NameOf(tag).View());
  for (char& c : name) {
    if (c < '0' || c > 'z') c = '_';
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_fuzz_seeds Directory\n", stderr);
    return 1;
  }
  std::filesystem::create_directories(argv[1]);
  SeedWriter seeds(argv[1]);

  const Bytes sample = quorbel::builder::MakeSampleModel();
  seeds.Write("sample", sample);
  for (const std::size_t size : {0u, 8u, 16u, 19u, 20u, 64u, 100u, 300u, 600u}) {
    if (size < sample.size())
      seeds.Write("sample-cut-" + std::to_string(size),
                  Bytes(sample.begin(), sample.begin() + std::ptrdiff_t(size)));
  }
  seeds.Write("sample-cut-table", Bytes(sample.begin(), sample.end() - 8));

  for (const auto& [value, handler] : quorbel::TagHandlerMap) {
    const quorbel::Tag tag{value};
    const std::string name = FileNameOf(tag);
    const std::string tagName(quorbel::NameOf(tag).View());
    seeds.Write("tag-" + name + "-1", OneBlock(tagName, 1, kElementBytes));
    seeds.Write("tag-" + name + "-3", OneBlock(tagName, 3, 3 * kElementBytes));
    seeds.Write("tag-" + name + "-cut", OneBlock(tagName, 4, kElementBytes / 3));
    seeds.Write("tag-" + name + "-0", OneBlock(tagName, 0, 0));
    for (const std::uint32_t count : {0xFFFFFFFFu, 0x01000000u, 0x00100000u}) {
      seeds.Write("tag-" + name + "-huge-" + std::to_string(count),
                  Entries({{tag, 0x20, count, 0}, {tag, 0, 1, 0}}));
    }
    seeds.Write("tag-" + name + "-past-end",
                Entries({{tag, 0xFFFFFFF0u, 2, 0}, {tag, 0x7FFFFFFFu, 1, 0}}));
  }

  seeds.Write("unknown-tags", Entries({{TagNamed("ZZZZ"), 0, 5, 1},
                                       {TagNamed("<&>'"), 20, 1, 0xFFFFFFFFu},
                                       {quorbel::Tag{0}, 0xFFFFFFFFu, 0xFFFFFFFFu, 0}}));
  seeds.Write("table-huge",
              ByteWriter().TagName("MD33").U32(20).U32(0x0FFFFFFF).U32(0).U32(0).Take());
  seeds.Write("table-oversized",
              ByteWriter().TagName("MD33").U32(20).U32(0x10000000).U32(0).U32(0).Take());
  seeds.Write("table-past-end",
              ByteWriter().TagName("MD33").U32(0xFFFFFFF0u).U32(3).U32(1).U32(0).Take());
  seeds.Write("table-over-header", ByteWriter().TagName("MD33").U32(0).U32(2).U32(1).U32(0).Take());
  seeds.Write("header-short", ByteWriter().TagName("MD33").U32(20).Take());

  if (seeds.Failed()) {
    std::fprintf(stderr, "make_fuzz_seeds: could not write the seeds to %s\n", argv[1]);
    return 1;
  }
  return 0;
}
