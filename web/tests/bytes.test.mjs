// The page's byte helpers, without a browser: the change between two
// listings that the worker sends instead of the whole text.
//   node --test web/tests/bytes.test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import { utf8Change, offsetMaps, decodeForEditor, byteOfCharTable, charRange } from "../src/bytes.js";

const enc = (s) => new TextEncoder().encode(s);

// Pairs of texts whose bytes differ at the ends, in the middle, inside and
// next to characters of two, three and four bytes (é = C3 A9, € = E2 82 AC,
// and two that share their first byte: é and è = C3 A8).
const pairs = [
  ["", ""],
  ["", "abc"],
  ["abc", ""],
  ["abc", "abc"],
  ["abc", "abXc"],
  ["abc", "ac"],
  ["\u00e9t\u00e9", "\u00e8t\u00e9"],
  ["\u00e9t\u00e9", "\u00e9t\u00e8"],
  ["x\u00e9y", "x\u00e8y"],
  ["a\u20acb", "a\u20adb"],
  ["a\u{1F600}b", "a\u{1F601}b"],
  ["a\u{1F600}b", "ab"],
  ["ab", "a\u{1F600}b"],
  ["\u{1F600}\u{1F600}", "\u{1F600}"],
  ["line 1\n\tx := \u00e9\nend\n", "line 1\n\tx := \u00e9\u00e9\nend\n"],
  // ASCII before, not after, and the other way round.
  ["ab cd", "ab \u00e9 cd"],
  ["ab cd", "ab cd \u{1F600}"],
  ["\u20ac ab", "ab"],
  ["ab \u00e9 cd", "ab cd"],
];

test("the change between two listings rebuilds the second from the first", () => {
  for (const [a, b] of pairs) {
    const change = utf8Change(enc(a), a.length, enc(b));
    assert.ok(change, `no change for ${JSON.stringify([a, b])}`);
    const rebuilt = a.slice(0, change.from) + change.insert + a.slice(change.to);
    assert.equal(rebuilt, b, JSON.stringify([a, b, change]));
    assert.equal(change.length, b.length);
    assert.ok(change.from <= change.to, "from after to");
  }
});

test("a listing that is not valid UTF-8 gives no change", () => {
  for (const bytes of [[0x61, 0xff, 0x62], [0x61, 0xc3], [0xe2, 0x82, 0x61]]) {
    assert.equal(utf8Change(enc("ab"), 2, Uint8Array.from(bytes)), null, String(bytes));
  }
});

test("the maps between bytes and text are those of the decoder, ASCII or not", () => {
  for (const text of ["", "read x\n", "\u00e9\u{1F600}x", "a\u20acb"]) {
    const bytes = enc(text);
    const decoded = decodeForEditor(bytes);
    const maps = offsetMaps(bytes);
    assert.deepEqual(maps.charOfByte, decoded.charOfByte, text);
    assert.deepEqual(maps.byteOfChar, byteOfCharTable(decoded.charOfByte, decoded.text.length), text);
  }
  const odd = Uint8Array.from([0x78, 0xff, 0x0d, 0x00]);
  assert.deepEqual(offsetMaps(odd).charOfByte, decodeForEditor(odd).charOfByte);
});

test("charRange: a byte inside a character stands for the whole character", () => {
  const cases = [
    // [bytes, start, end, the text the range holds]
    [enc("caf\u00e9;"), 3, 4, "\u00e9"],
    [enc("caf\u00e9;"), 4, 5, "\u00e9"],
    [enc("caf\u00e9;"), 3, 6, "\u00e9;"],
    [enc("write \u201chello\u201d"), 7, 8, "\u201c"],
    [enc("a\u{1F600}b"), 2, 3, "\u{1F600}"],
    [enc("a\u{1F600}b"), 4, 6, "\u{1F600}b"],
    [Uint8Array.from([0x61, 0xff, 0x62]), 1, 2, "\uFFFD"],
    [Uint8Array.from([0x61, 0xe2, 0x82]), 1, 2, "\uFFFD"],
    [Uint8Array.from([0x61, 0xe2, 0x82]), 2, 3, "\uFFFD"],
    [enc("x := 1"), 6, 6, ""],
    [enc("x := 1"), 0, 1, "x"],
  ];
  for (const [bytes, start, end, want] of cases) {
    const { text, charOfByte } = decodeForEditor(bytes);
    const r = charRange(charOfByte, start, end);
    assert.equal(text.slice(r.from, r.to), want, `bytes ${start}..${end} of ${JSON.stringify(text)}`);
  }
});
