// The inspector's readings and the hex rows' text, against values worked
// out by hand from the bytes' bits.
import assert from "node:assert/strict";
import { test } from "node:test";
import { load } from "./load.mjs";

const { readValues, offsetText, byteText, charText } = await load("model/inspect.ts");

const kTypes = ["u8", "i8", "u16", "i16", "u32", "i32", "f32"];
const byType = (values) => Object.fromEntries(kTypes.map((type, i) => [type, values[i]]));
const none = "—";

test("readings of bytes, little-endian, decimal and hex", () => {
  const cases = [
    {
      bytes: [0xff, 0xff, 0xff, 0xff],
      decimal: byType(["255", "-1", "65535", "-1", "4294967295", "-1", "NaN"]),
      hex: byType(["0xff", "0xff", "0xffff", "0xffff", "0xffffffff", "0xffffffff", "0xffffffff"]),
    },
    {
      // 1.0f is 0x3f800000; the low 16 bits are 0.
      bytes: [0x00, 0x00, 0x80, 0x3f],
      decimal: byType(["0", "0", "0", "0", "1065353216", "1065353216", "1"]),
      hex: byType(["0x00", "0x00", "0x0000", "0x0000", "0x3f800000", "0x3f800000", "0x3f800000"]),
    },
    {
      // 0x80 as i8 is -128; 0xbf008080 is -(1 + 0x8080 / 2^23) / 2 = -0.501960754...,
      // whose neighbours lie 2^-24 away: 7 digits (-0.5019608) read back as another float.
      bytes: [0x80, 0x80, 0x00, 0xbf],
      decimal: byType(["128", "-128", "32896", "-32640", "3204481152", "-1090486144", "-0.50196075"]),
      hex: byType(["0x80", "0x80", "0x8080", "0x8080", "0xbf008080", "0xbf008080", "0xbf008080"]),
    },
    {
      // 0x3dcccccd is the float nearest 0.1: its shortest text is "0.1".
      bytes: [0xcd, 0xcc, 0xcc, 0x3d],
      decimal: byType(["205", "-51", "52429", "-13107", "1036831949", "1036831949", "0.1"]),
      hex: byType(["0xcd", "0xcd", "0xcccd", "0xcccd", "0x3dcccccd", "0x3dcccccd", "0x3dcccccd"]),
    },
    {
      // 0x00000001, the least subnormal, 2^-149 = 1.401e-45: 1e-45 lies nearer it
      // than to 0 or to 2^-148, so one digit reads back.
      bytes: [0x01, 0x00, 0x00, 0x00],
      decimal: byType(["1", "1", "1", "1", "1", "1", "1e-45"]),
      hex: byType(["0x01", "0x01", "0x0001", "0x0001", "0x00000001", "0x00000001", "0x00000001"]),
    },
    {
      // 0x80000000 is -0; 0xff800000 is -infinity (below, with 4 bytes).
      bytes: [0x00, 0x00, 0x00, 0x80],
      decimal: byType(["0", "0", "0", "0", "2147483648", "-2147483648", "-0"]),
      hex: byType(["0x00", "0x00", "0x0000", "0x0000", "0x80000000", "0x80000000", "0x80000000"]),
    },
    {
      bytes: [0x00, 0x00, 0x80, 0xff],
      decimal: byType(["0", "0", "0", "0", "4286578688", "-8388608", "-Infinity"]),
      hex: byType(["0x00", "0x00", "0x0000", "0x0000", "0xff800000", "0xff800000", "0xff800000"]),
    },
    {
      // 0x4b3c614e is 12345678 exactly, which needs 8 digits.
      bytes: [0x4e, 0x61, 0x3c, 0x4b],
      decimal: byType(["78", "78", "24910", "24910", "1262248270", "1262248270", "12345678"]),
      hex: byType(["0x4e", "0x4e", "0x614e", "0x614e", "0x4b3c614e", "0x4b3c614e", "0x4b3c614e"]),
    },
    {
      // Three bytes left: the 32-bit types have no value.
      bytes: [0x34, 0x12, 0x7f],
      decimal: byType(["52", "52", "4660", "4660", none, none, none]),
      hex: byType(["0x34", "0x34", "0x1234", "0x1234", none, none, none]),
    },
    {
      bytes: [0xfe],
      decimal: byType(["254", "-2", none, none, none, none, none]),
      hex: byType(["0xfe", "0xfe", none, none, none, none, none]),
    },
  ];
  for (const { bytes, decimal, hex } of cases) {
    const readings = readValues(Uint8Array.from(bytes));
    const what = bytes.map((byte) => byte.toString(16)).join(" ");
    assert.deepEqual(
      readings.map((reading) => reading.type),
      kTypes,
      what,
    );
    assert.deepEqual(Object.fromEntries(readings.map((r) => [r.type, r.decimal])), decimal, `${what}: decimal`);
    assert.deepEqual(Object.fromEntries(readings.map((r) => [r.type, r.hex])), hex, `${what}: hex`);
  }
});

test("a reading of bytes that lie inside a larger buffer", () => {
  const buffer = Uint8Array.from([9, 9, 0x02, 0x01, 9]);
  assert.equal(readValues(buffer.subarray(2, 4))[2].decimal, "258");
});

test("hex rows: offsets, bytes and characters", () => {
  assert.deepEqual([0, 0x10, 0xfffffff0, 2 ** 32, 0x12_3456_7890].map(offsetText), [
    "00000000",
    "00000010",
    "fffffff0",
    "100000000",
    "1234567890",
  ]);
  assert.deepEqual([0, 0x0a, 0xff].map(byteText), ["00", "0a", "ff"]);
  assert.deepEqual([0x1f, 0x20, 0x41, 0x7e, 0x7f, 0xe9].map(charText), [".", " ", "A", "~", ".", "."]);
});
