// What the tool says on the standard error stream about a run, and its exit
// status: the stop message of an oversized block, the read error, and the
// warnings for bytes that the report shows but the file does not hold.
#pragma once

#include <cstdint>
#include <string>

#include "report/convert.h"
#include "report/diagnostics.h"
#include "report/m3.h"

namespace quorbel {

// The exit statuses other than 0.
inline constexpr int kStatusUsage = -1;
inline constexpr int kStatusOpen = -2;
inline constexpr int kStatusIncomplete = -3;

// "Error: Could not read file 'PATH'.", and a line feed.
std::string ReadErrorMessage(const std::string& path);

// "Error: Could not make a temporary copy of 'PATH' in 'FOLDER': CAUSE.",
// and a line feed.
std::string TemporaryCopyMessage(const std::string& path, const std::string& folder,
                                 const std::string& cause);

// One line, ending in a line feed.
std::string OversizedMessage(const OversizedBlock& block);

// Says on the error stream what left the report of a finished run
// incomplete, if anything did, and returns the exit status: 0 or
// kStatusIncomplete. `closed` is false if the report's file could not be
// closed in full.
int EndOfRun(const ConversionResult& result, bool closed, const std::string& inputPath,
             const std::string& outputPath);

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
