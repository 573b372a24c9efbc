/*
 * Turns each span of missing bytes into a warning line, up to a limit, and sums up the others at
 * the end.
 */
#include "report/missing_bytes_warnings.h"

#include "report/span_names.h"

namespace quorbel {

namespace {

std::string MissingBytesMessage(const MissingBytes& missing) {
  const std::string held = "; the file holds " + std::to_string(missing.held);
  const std::string rest = ", the rest is shown as zeros.\n";
  if (missing.region == Region::kHeader) {
    return "Warning: The header takes " + Bytes(missing.claimed) + held + rest;
  }
  // The held bytes are counted from the entry's offset, hence "from there".
  const std::string span =
      missing.region == Region::kTable ? TableAt(missing.entry) : BlockAt(missing.entry);
  return "Warning: " + span + " claims " + Bytes(missing.claimed) + held + " from there" + rest;
}

}  // namespace

void MissingBytesWarnings::BytesMissing(const MissingBytes& missing) {
  // Counts before comparing, so the tenth span is still written and the eleventh only counted.
  if (++count_ <= kShownLines) write_(MissingBytesMessage(missing));
}

void MissingBytesWarnings::Finish() const {
  if (count_ <= kShownLines) return;
  const std::uint64_t more = count_ - kShownLines;
  write_("Warning: " + std::to_string(more) +
         (more == 1 ? " more block runs" : " more blocks run") + " past the end of the file.\n");
}

}  // namespace quorbel
