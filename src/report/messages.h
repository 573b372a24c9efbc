// The lines that tell of a run beside its report: a warning for each span of
// missing bytes, the stop message of an oversized block and the read error.
// The console tool writes them to its error stream; the page shows them.
#pragma once

#include <cstdint>
#include <string>

#include "report/conversion_result.h"
#include "report/diagnostics.h"

namespace quorbel {

// "Error: Could not read file 'PATH'.", and a line feed.
std::string ReadErrorMessage(const std::string& path);

// What cut a finished run short, if anything did: the line of the oversized
// block, then the read error of `inputPath`; empty for a whole report.
std::string StopMessages(const ConversionResult& result, const std::string& inputPath);

// Hands `write` one warning line for each span of missing bytes as the run
// meets it, for the first kShownLines of them; Finish then says in one more
// line how many followed.
class MissingBytesWarnings final : public Diagnostics {
 public:
  static constexpr std::uint64_t kShownLines = 10;
  using WriteLine = void (*)(const std::string& line);

  explicit MissingBytesWarnings(WriteLine write) : write_(write) {}

  void BytesMissing(const MissingBytes& missing) override;
  void Finish() const;

 private:
  WriteLine write_;
  std::uint64_t count_ = 0;
};

}  // namespace quorbel
