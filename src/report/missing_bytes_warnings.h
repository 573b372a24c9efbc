// The warning lines for the spans of the file that the report shows but the
// file does not hold. The console tool writes them to its error stream; the
// page shows them.
#pragma once

#include <cstdint>
#include <string>

#include "report/diagnostics.h"

namespace quorbel {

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
