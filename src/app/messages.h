// What the tool says on the standard error stream about a run: the stop
// message of an oversized block, and the warnings for bytes that the report
// shows but the file does not hold.
#pragma once

#include <cstdint>
#include <string>

#include "report/diagnostics.h"
#include "report/m3.h"

namespace quorbel {

// One line, ending in a line feed.
std::string OversizedMessage(const OversizedBlock& block);

// Writes one warning line for each span of missing bytes as the run meets
// it, for the first kShownLines of them; Finish then says in one more line
// how many followed.
class MissingBytesWarnings final : public Diagnostics {
 public:
  static constexpr std::uint64_t kShownLines = 10;

  void BytesMissing(const MissingBytes& missing) override;
  void Finish() const;

 private:
  std::uint64_t count_ = 0;
};

}  // namespace quorbel
