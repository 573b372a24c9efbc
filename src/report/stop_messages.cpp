/*
 * Turns the outcome of a finished run into error lines: an oversized block or table first, then a
 * failed read, joined into one text.
 */
#include "report/stop_messages.h"

#include "report/report_driver.h"
#include "report/span_names.h"

namespace quorbel {

namespace {

// One line, ending in a line feed.
std::string OversizedMessage(const OversizedBlock& block) {
  // With a count of 7 and an elementSize of 2, a block's line reads "claims 7 elements of 2
  // bytes", followed by the bound.
  const std::string count = std::to_string(block.entry.count);
  // The line gives only a lower bound on the size, not the product of count and element size.
  const std::string bound = ", " + std::to_string(kUnsatisfiableSize) + " bytes or more; ";
  // The table has its own wording because its entries come before any section: stopping there
  // leaves nothing in the report.
  if (block.region == Region::kTable) {
    return "Error: " + TableAt(block.entry) + " claims " + count + " entries of " +
           Bytes(block.elementSize) + bound + "the report is empty.\n";
  }
  return "Error: " + BlockAt(block.entry) + " claims " + count + " elements of " +
         Bytes(block.elementSize) + bound + "the report stops there.\n";
}

}  // namespace

std::string ReadErrorMessage(const std::string& path) {
  return "Error: Could not read file '" + path + "'.\n";
}

std::string StopMessages(const ConversionResult& result, const std::string& inputPath) {
  std::string text;
  // Two separate tests, not alternatives: a result with both conditions gives two lines.
  if (result.oversized) text += OversizedMessage(*result.oversized);
  if (!result.read) text += ReadErrorMessage(inputPath);
  // A failed write adds no line here, so a caller has to take that from the result itself.
  return text;
}

}  // namespace quorbel
