/*
 * Words the messages of a run. The small helpers each give a phrase without a full stop, and
 * MissingBytesMessage and OversizedMessage join them into one line ending in a line feed.
 * MissingBytesWarnings counts the spans during the run, so Finish belongs after it.
 */
#include "report/messages.h"

#include <cstdio>

#include "report/report_driver.h"

namespace quorbel {

namespace {

// A tag for a terminal: printable ASCII as it is, anything else as '?'.
std::string PrintableTag(Tag tag) {
  std::string name(NameOf(tag).View());
  for (char& c : name) {
    // A byte from 0x80 up becomes '?' whether char is signed or not: it is either negative, so
    // below ' ', or above '~'.
    if (c < ' ' || c > '~') c = '?';
  }
  return name;
}

std::string Hexadecimal(std::uint32_t value) {
  // 32 bits take at most 8 digits and the closing null.
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

// "1 byte", "2 bytes".
std::string Bytes(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::string BlockAt(const TableEntry& entry) {
  return "Block '" + PrintableTag(entry.tag) + "' at offset 0x" + Hexadecimal(entry.offset);
}

std::string TableAt(const TableEntry& entry) {
  return "The reference table at offset 0x" + Hexadecimal(entry.offset);
}

std::string MissingBytesMessage(const MissingBytes& missing) {
  const std::string held = "; the file holds " + std::to_string(missing.held);
  const std::string rest = ", the rest is shown as zeros.\n";
  // The header's entry is empty, so no tag or offset is named.
  if (missing.region == Region::kHeader) {
    return "Warning: The header takes " + Bytes(missing.claimed) + held + rest;
  }
  const std::string span =
      missing.region == Region::kTable ? TableAt(missing.entry) : BlockAt(missing.entry);
  return "Warning: " + span + " claims " + Bytes(missing.claimed) + held + " from there" + rest;
}

// One line, ending in a line feed.
std::string OversizedMessage(const OversizedBlock& block) {
  const std::string count = std::to_string(block.entry.count);
  const std::string bound = ", " + std::to_string(kUnsatisfiableSize) + " bytes or more; ";
  // A refused table stops the run before any output; a refused block leaves what was written
  // before it.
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
  if (result.oversized) text += OversizedMessage(*result.oversized);
  if (!result.read) text += ReadErrorMessage(inputPath);
  return text;
}

void MissingBytesWarnings::BytesMissing(const MissingBytes& missing) {
  // The count goes on past kShownLines, since Finish needs the total.
  if (++count_ <= kShownLines) write_(MissingBytesMessage(missing));
}

void MissingBytesWarnings::Finish() const {
  // Also keeps the unsigned subtraction from wrapping. With 10 lines shown, 11 spans give "1 more
  // block runs", 12 give "2 more blocks run".
  if (count_ <= kShownLines) return;
  const std::uint64_t more = count_ - kShownLines;
  write_("Warning: " + std::to_string(more) +
         (more == 1 ? " more block runs" : " more blocks run") + " past the end of the file.\n");
}

}  // namespace quorbel
