// Sections of blocks that are plain arrays of one primitive element, each
// shown on one line, and of CHAR text.
#include <algorithm>
#include <span>

#include "report/forms.h"
#include "report/section_shapes.h"

namespace quorbel {

// The text runs to the first NUL byte or to the end of the block; no more of
// the block is read once the NUL is found. Bytes past the end of the file
// read as NULs and so end the text: a block that runs past it shows nothing
// that the file does not hold.
void M3::DumpChar(const TableEntry& entry) {
  if (!AdmitBlock(entry, 1)) return;
  output.Text("<span>'");
  ForEachChunk<FileByte>(*this, entry.count, [&](std::span<const FileByte> bytes) {
    const auto nul =
        std::find_if(bytes.begin(), bytes.end(), [](FileByte byte) { return byte.value == '\0'; });
    WriteEach(output, std::span(bytes.begin(), nul));
    return nul == bytes.end() && !Stopped();
  });
  if (Stopped()) return;
  output.Text("'</span></br>");
}

void M3::DumpU8(const TableEntry& entry) { ArraySection<FileByte>(*this, entry); }

void M3::DumpU16(const TableEntry& entry) { ArraySection<std::uint16_t>(*this, entry); }

void M3::DumpI32(const TableEntry& entry) { ArraySection<std::int32_t>(*this, entry); }

void M3::DumpU32(const TableEntry& entry) { ArraySection<std::uint32_t>(*this, entry); }

void M3::DumpReal(const TableEntry& entry) { ArraySection<float>(*this, entry); }

void M3::DumpVec2(const TableEntry& entry) { ArraySection<Vec2>(*this, entry); }

void M3::DumpVec3(const TableEntry& entry) { ArraySection<Vec3>(*this, entry); }

void M3::DumpVec4(const TableEntry& entry) { ArraySection<Quad>(*this, entry); }

void M3::DumpIref(const TableEntry& entry) { ArraySection<Matrix>(*this, entry); }

void M3::DumpBnds(const TableEntry& entry) { ArraySection<Bounds>(*this, entry); }

}  // namespace quorbel
