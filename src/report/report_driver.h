// The driver of the report of one M3 file: it reads the header and the
// reference table and writes the frame of sections and index rows, and the
// reference links. What each block's section holds is up to the tag
// handler that the driver is given for its tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "m3/container.h"
#include "report/diagnostics.h"
#include "report/input.h"
#include "report/output.h"
#include "report/tag_handler.h"

namespace quorbel {

class FieldMap;

// The byte size (count × element size) at which a block cannot be taken:
// all 32 bits set.
inline constexpr std::uint64_t kUnsatisfiableSize = 0xFFFFFFFFu;

// A block whose byte size reaches kUnsatisfiableSize; the run stops at it.
// It is the reference table or the block of a table entry.
struct OversizedBlock {
  Region region;
  TableEntry entry;
  std::size_t elementSize;
};

class ReportDriver {
 public:
  // `handlers`, sorted by tag value, write the sections' bodies; a block of
  // any other tag gets an empty section. `diagnostics`, if given, is told of
  // the bytes the report shows that the input does not hold.
  ReportDriver(Input& in, Output& out, std::span<const TagRegistration> handlers,
               Diagnostics* diagnostics = nullptr)
      : input(in), output(out), handlers_(handlers), diagnostics_(diagnostics) {}
  ReportDriver(const ReportDriver&) = delete;
  ReportDriver& operator=(const ReportDriver&) = delete;

  // The whole conversion: outer section, index rows, one section per entry.
  void Run();
  void DumpEntry(const TableEntry& entry);
  void WriteIndexRow(std::uint32_t index, const TableEntry& entry);
  void WriteAnimationReference(const AnimationReference& reference);
  void WriteReference(const Reference& reference);
  void BeginSection(const TableEntry& entry);
  void EndSection();

  // Applies the size rule to a block of `entry.count` elements; a block
  // that breaks it stops the run, and false is returned.
  bool AdmitBlock(const TableEntry& entry, std::size_t elementSize, Region region = Region::kBlock);

  // Tells the diagnostics if the `size` bytes that a section shows from
  // `entry.offset` on run past the end of the input.
  void NoteMissingBytes(Region region, const TableEntry& entry, std::uint64_t size);

  // True once the run has met an oversized block, a read of the input has
  // failed, or the report could not be written; nothing more is written then.
  bool Stopped() const { return oversized_.has_value() || input.Failed() || output.Failed(); }
  const std::optional<OversizedBlock>& Oversized() const { return oversized_; }

  Input& input;
  Output& output;
  // The field map written beside the report, in the core built with it
  // (field_map.h); nullptr where none is.
  FieldMap* fieldMap = nullptr;

 private:
  std::span<const TagRegistration> handlers_;
  Diagnostics* diagnostics_;
  std::optional<OversizedBlock> oversized_;
};

}  // namespace quorbel
