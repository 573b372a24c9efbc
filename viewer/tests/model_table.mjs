// The header and reference table of a model, read from its bytes: the
// header's tag, the table's offset (at 4; its count at 8) and the root
// model's entry (at 16); each entry of 16 bytes with where it stands in the
// bytes, its tag, block offset, element count and version. A tag is shown
// last stored character first; a field past the end of the bytes reads 0.
export function ReadTable(bytes) {
  const U32 = (offset) => (offset + 4 <= bytes.length ? bytes.readUInt32LE(offset) : 0);
  const TagAt = (offset) => [...bytes.subarray(offset, offset + 4).toString("latin1")].reverse().join("");
  const tableOffset = U32(4);
  const count = U32(8);
  const entries = [];
  for (let i = 0; i < count; ++i) {
    const at = tableOffset + 16 * i;
    entries.push({ at, tag: TagAt(at), offset: U32(at + 4), count: U32(at + 8), version: U32(at + 12) });
  }
  return { magic: TagAt(0), tableOffset, rootIndex: U32(16), entries };
}
