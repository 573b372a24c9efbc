// A read that fails with an error, not at the end of the file, stops the
// run: the report keeps what was written before that read, nothing of the
// failed read is shown, and the result says that the input failed. A
// report that cannot be written stops the reads in the same way.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <vector>

#include "app/file_input.h"
#include "app/messages.h"
#include "app/random_access_file.h"
#include "report_harness.h"

namespace quorbel::testing {
namespace {

using builder::M3Builder;

// One read request: where it starts and how many bytes it asks for.
struct Request {
  std::uint64_t offset;
  std::size_t size;
  bool operator==(const Request&) const = default;
};

void PrintTo(const Request& request, std::ostream* out) {
  *out << "{" << request.offset << ", " << request.size << "}";
}

// The bytes of a file, read through an input whose `failing`-th read
// (counting from 1; none for 0) fails.
class FaultyInput final : public Input {
 public:
  FaultyInput(const builder::Bytes& bytes, int failing) : bytes_(bytes), failing_(failing) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  int reads = 0;
  std::vector<Request> requests;

 protected:
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::byte* destination,
                                    std::size_t size) override {
    requests.push_back({offset, size});
    if (++reads == failing_) return std::nullopt;
    if (offset >= bytes_.size()) return 0;
    const std::size_t copied = std::min<std::uint64_t>(size, bytes_.size() - offset);
    std::memcpy(destination, bytes_.data() + offset, copied);
    return copied;
  }

 private:
  const builder::Bytes& bytes_;
  int failing_;
};

TEST(ReadErrors, RunStopsAtTheFailedReadAndKeepsTheReportSoFar) {
  // Reads in order: the header, the table (for the rows), the table again
  // (for the sections), then the blocks of entries 0 to 2.
  M3Builder model;
  model.AddBlock("U16_", 3, builder::ByteWriter().U16(1).U16(2).U16(3).Take());
  model.AddText("abc");
  model.SetRootModel(Reference{1, 0});
  const builder::Bytes file = model.Build();
  const std::string whole = Report(file);
  const auto through = [&](const std::string& piece) {
    const std::size_t at = whole.find(piece);
    return at == std::string::npos ? "<missing " + piece + ">" : whole.substr(0, at + piece.size());
  };
  const auto before = [&](const std::string& piece) { return whole.substr(0, whole.find(piece)); };
  struct Case {
    int failing;
    std::string report;
  };
  for (const Case& c : std::vector<Case>{
           {1, ""},
           {2, Heading(model.TableOffset(), "MD33", 3)},
           {3, before(Heading(0, "MD33", 1))},
           {4, through(Heading(0, "MD33", 1))},
           {5, through(Heading(model.OffsetOf(1), "U16_", 3)) + "<span>{"},
           {6, through(Heading(model.OffsetOf(2), "CHAR", 4)) + "<span>'"},
       }) {
    FaultyInput input(file, c.failing);
    StringSink sink;
    const ConversionResult result = quorbel::Convert(input, sink);
    EXPECT_FALSE(result.read) << "read " << c.failing;
    EXPECT_TRUE(result.written);
    EXPECT_FALSE(result.oversized.has_value());
    EXPECT_EQ(sink.text, c.report) << "read " << c.failing;
    EXPECT_EQ(input.reads, c.failing) << "the run went on reading";
  }
  FaultyInput input(file, 7);
  StringSink sink;
  EXPECT_TRUE(quorbel::Convert(input, sink).read);
  EXPECT_EQ(sink.text, whole);
  // Each read asks for what its part shows and no more: the header's first
  // 16 bytes, the whole table, the 20-byte header record, each block.
  const std::uint32_t table = model.TableOffset();
  EXPECT_EQ(input.requests, (std::vector<Request>{{0, 16},
                                                  {table, 3 * 16},
                                                  {table, 3 * 16},
                                                  {0, 20},
                                                  {model.OffsetOf(1), 3 * 2},
                                                  {model.OffsetOf(2), 4}}));
}

// What the entry makes of a finished run: the status and the closing lines
// on the error stream, in this order.
TEST(ReadErrors, EndOfRunGivesTheStatusAndSaysWhatFailed) {
  M3Builder model;
  model.AddText("abc");
  const builder::Bytes file = model.Build();
  FaultyInput input(file, 4);
  StringSink sink;
  const ConversionResult readFailed = quorbel::Convert(input, sink);
  const std::string readError = "Error: Could not read file 'in put.m3'.\n";
  const std::string writeError = "Error: Could not write file 'out.html'.\n";
  const std::string oversized =
      "Error: Block 'U8__' at offset 0x30 claims 4294967295 elements of 1 byte, 4294967295 "
      "bytes or more; the report stops there.\n";
  const OversizedBlock block{Region::kBlock, TableEntry{Tag{0x55385F5F}, 0x30, 0xFFFFFFFF, 0}, 1};
  struct Case {
    ConversionResult result;
    bool closed;
    int status;
    std::string err;
  };
  for (const Case& c : std::vector<Case>{
           {{std::nullopt, true, true}, true, 0, ""},
           {readFailed, true, -3, readError},
           {{std::nullopt, false, true}, true, -3, writeError},
           {{std::nullopt, true, true}, false, -3, writeError},
           {{block, true, true}, true, -3, oversized},
           {{block, false, false}, true, -3, oversized + readError + writeError},
       }) {
    ::testing::internal::CaptureStderr();
    const int status = EndOfRun(c.result, c.closed, "in put.m3", "out.html");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
    EXPECT_EQ(status, c.status) << c.err;
  }
}

// A file opened on a source of `size` bytes (byte i holds i % 251) that
// gives no byte from `brokenAt` on: it either fails there with EIO, or ends
// there although its size says more, as a file cut while it is read does.
struct BrokenSource {
  std::uint64_t size;
  std::uint64_t brokenAt;
  bool fails;
  bool seekFails = false;  // a seek to `brokenAt` or past it fails with EIO
  std::uint64_t position = 0;

  static ssize_t Read(void* cookie, char* buffer, std::size_t size) {
    auto& source = *static_cast<BrokenSource*>(cookie);
    if (source.position >= source.brokenAt) {
      if (!source.fails) return 0;
      errno = EIO;
      return -1;
    }
    const std::size_t n = std::min<std::uint64_t>(size, source.brokenAt - source.position);
    for (std::size_t i = 0; i != n; ++i) buffer[i] = char((source.position + i) % 251);
    source.position += n;
    return ssize_t(n);
  }
  static int Seek(void* cookie, off64_t* offset, int whence) {
    auto& source = *static_cast<BrokenSource*>(cookie);
    if (source.seekFails && whence == SEEK_SET && std::uint64_t(*offset) >= source.brokenAt) {
      errno = EIO;
      return -1;
    }
    const std::uint64_t base = whence == SEEK_SET   ? 0
                               : whence == SEEK_CUR ? source.position
                                                    : source.size;
    source.position = base + std::uint64_t(*offset);
    *offset = off64_t(source.position);
    return 0;
  }
  std::FILE* Open() { return fopencookie(this, "rb", {Read, nullptr, Seek, nullptr}); }
};

TEST(ReadErrors, FileInputTellsAnErrorFromTheEndOfTheFile) {
  struct Case {
    bool fails;
    std::uint64_t offset;
    std::size_t size;
    std::size_t valid;  // bytes read as the source holds them, zeros after;
                        // a failed read gives zeros only
    bool failed;
  };
  constexpr std::uint64_t kSize = 100000;
  constexpr std::uint64_t kBrokenAt = 60000;
  for (const Case& c : {Case{true, 1000, 5000, 5000, false}, Case{true, 59000, 2000, 0, true},
                        Case{true, 70000, 10, 0, true}, Case{true, kSize, 10, 0, false},
                        Case{false, 59000, 2000, 1000, false}, Case{false, 70000, 10, 0, false}}) {
    BrokenSource source{kSize, kBrokenAt, c.fails};
    std::FILE* file = source.Open();
    ASSERT_NE(file, nullptr);
    FileInput input(file);
    EXPECT_EQ(input.Size(), kSize);
    std::vector<char> bytes(c.size, char(0x55));
    input.Seek(c.offset);
    input.Read(bytes.data(), bytes.size());
    std::vector<char> expected(c.size, 0);
    for (std::size_t i = 0; i != c.valid; ++i) expected[i] = char((c.offset + i) % 251);
    EXPECT_EQ(bytes, expected) << c.fails << " at " << c.offset;
    EXPECT_EQ(input.Failed(), c.failed) << c.fails << " at " << c.offset;
    // A later read of good bytes after a failure gives zeros: the run stops.
    input.Seek(0);
    input.Read(bytes.data(), 10);
    EXPECT_EQ(bytes[1], c.failed ? 0 : 1);
    std::fclose(file);
  }
}

TEST(ReadErrors, FileCutWhileItIsReadGivesTheSameBytesAtEveryRead) {
  // The file ends at 60000 although its size says 100000; the read that
  // meets its end comes right after the one before it, then again.
  BrokenSource source{100000, 60000, false};
  std::FILE* file = source.Open();
  ASSERT_NE(file, nullptr);
  FileInput input(file);
  std::vector<char> expected(2000, 0);
  for (std::size_t i = 0; i != 1000; ++i) expected[i] = char((59000 + i) % 251);
  std::vector<char> bytes(1000);
  input.Seek(58000);
  input.Read(bytes.data(), bytes.size());
  for (int read = 1; read <= 2; ++read) {
    bytes.assign(2000, char(0x55));
    input.Seek(59000);
    input.Read(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, expected) << "read " << read;
  }
  EXPECT_FALSE(input.Failed());
  std::fclose(file);
}

TEST(ReadErrors, FileInputTellsAFailedSeekAsAnError) {
  BrokenSource source{100000, 60000, false, true};
  std::FILE* file = source.Open();
  ASSERT_NE(file, nullptr);
  FileInput input(file);
  std::vector<char> bytes(10, char(0x55));
  input.Seek(1000);
  input.Read(bytes.data(), bytes.size());
  EXPECT_EQ(bytes[1], char(1001 % 251));
  EXPECT_FALSE(input.Failed());
  input.Seek(70000);
  input.Read(bytes.data(), bytes.size());
  EXPECT_EQ(bytes, std::vector<char>(10, 0));
  EXPECT_TRUE(input.Failed());
  std::fclose(file);
}

// A source that tells no size is copied in full before the run: a read
// that fails part-way fails the input, with no word of the copy, and a
// source that ends early gives a copy of what it held.
TEST(ReadErrors, CopyOfAnInputWithoutSizeTellsItsReadError) {
  constexpr std::uint64_t kBrokenAt = (2 << 20) + 5;  // in the third chunk of the copy
  for (const bool fails : {true, false}) {
    BrokenSource source{3 << 20, kBrokenAt, fails};
    RandomAccess copy = RandomAccessFile(app::File(source.Open()));
    EXPECT_EQ(copy.temporaryFolder, "") << fails;
    EXPECT_EQ(copy.cause, "") << fails;
    if (fails) {
      EXPECT_EQ(copy.file, nullptr);
      continue;
    }
    ASSERT_NE(copy.file, nullptr);
    std::vector<char> bytes(kBrokenAt + 1, char(0x55));
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), copy.file.get()), kBrokenAt);
    for (std::uint64_t i = 0; i != kBrokenAt; ++i) {
      if (bytes[i] != char(i % 251)) FAIL() << "the copy differs at " << i;
    }
  }
}

// A report that cannot be written stops the run as a failed read does: no
// more of a block is read once the sink has refused the report, in each
// kind of section that reads a block in several requests.
TEST(ReadErrors, NothingMoreIsReadOnceTheReportCannotBeWritten) {
  class RefusingSink final : public Sink {
   public:
    bool Write(const char*, std::size_t) override { return false; }
  } sink;
  // Four requests of 1 MiB, each of whose texts outgrows the writer's buffer.
  struct Case {
    std::string_view tag;
    std::uint32_t elementSize;
  };
  for (const Case& c : {Case{"U8__", 1}, Case{"CHAR", 1}, Case{"U16_", 2}, Case{"REGN", 36}}) {
    const std::uint32_t count = (4u << 20) / c.elementSize;
    M3Builder model;
    model.AddBlock(c.tag, count, builder::Bytes(std::size_t(count) * c.elementSize, 'a'));
    const builder::Bytes file = model.Build();
    FaultyInput input(file, 0);
    EXPECT_FALSE(quorbel::Convert(input, sink).written) << c.tag;
    // The header, the table twice, the header record, then the block's
    // first request.
    EXPECT_EQ(input.reads, 5) << c.tag;
  }
}

}  // namespace
}  // namespace quorbel::testing
