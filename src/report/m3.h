// The report of one M3 file: the driver that reads the header and the
// reference table, the frame of sections and index rows, the reference link
// writers, and one tag handler per known kind of block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "m3/container.h"
#include "report/diagnostics.h"
#include "report/input.h"
#include "report/output.h"

namespace quorbel {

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

class M3 {
 public:
  // `diagnostics`, if given, is told of the bytes the report shows that the
  // input does not hold.
  M3(Input& in, Output& out, Diagnostics* diagnostics = nullptr)
      : input(in), output(out), diagnostics_(diagnostics) {}
  M3(const M3&) = delete;
  M3& operator=(const M3&) = delete;

  // Tag handlers: each writes the body of its block's section, reading from
  // `input`, which stands at the entry's offset.
  virtual void DumpChar(const TableEntry& entry);
  virtual void DumpU8(const TableEntry& entry);
  virtual void DumpU16(const TableEntry& entry);
  virtual void DumpI32(const TableEntry& entry);
  virtual void DumpU32(const TableEntry& entry);
  virtual void DumpVec2(const TableEntry& entry);
  virtual void DumpVec3(const TableEntry& entry);
  virtual void DumpReal(const TableEntry& entry);
  virtual void DumpVec4(const TableEntry& entry);
  virtual void DumpIref(const TableEntry& entry);
  virtual void DumpBnds(const TableEntry& entry);
  virtual void DumpMd33(const TableEntry& entry);
  virtual void DumpModl(const TableEntry& entry);
  virtual void DumpSeqs(const TableEntry& entry);
  virtual void DumpStg(const TableEntry& entry);
  virtual void DumpStc(const TableEntry& entry);
  virtual void DumpSts(const TableEntry& entry);
  virtual void DumpSdev(const TableEntry& entry);
  virtual void DumpSd3v(const TableEntry& entry);
  virtual void DumpSdr3(const TableEntry& entry);
  virtual void DumpSd4q(const TableEntry& entry);
  virtual void DumpSdmb(const TableEntry& entry);
  virtual void DumpDiv(const TableEntry& entry);
  virtual void DumpRegn(const TableEntry& entry);
  virtual void DumpBat(const TableEntry& entry);
  virtual void DumpMsec(const TableEntry& entry);
  virtual void DumpBone(const TableEntry& entry);
  virtual void DumpAtt(const TableEntry& entry);
  virtual void DumpEvnt(const TableEntry& entry);
  virtual void DumpMatm(const TableEntry& entry);
  virtual void DumpMat(const TableEntry& entry);
  virtual void DumpLayr(const TableEntry& entry);

  // The whole conversion: outer section, index rows, one section per entry.
  virtual void Run();
  virtual void DumpEntry(const TableEntry& entry);
  virtual void WriteIndexRow(std::uint32_t index, const TableEntry& entry);
  virtual void WriteAnimationReference(const AnimationReference& reference);
  virtual void WriteReference(const Reference& reference);
  virtual void BeginSection(const TableEntry& entry);
  virtual void EndSection();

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

 private:
  Diagnostics* diagnostics_;
  std::optional<OversizedBlock> oversized_;
};

}  // namespace quorbel
