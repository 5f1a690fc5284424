// Source bytes and the text the editor shows for them: base64url for the
// share link's fragment, and a UTF-8 decoder that keeps, for every byte
// offset, the offset of the character it belongs to in the editor's text.

const B64URL = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
const B64_VALUE = new Int16Array(128).fill(-1);
for (let i = 0; i < B64URL.length; i++) B64_VALUE[B64URL.charCodeAt(i)] = i;
// The standard alphabet too, so a link made by a tool that forgot the url form still opens.
B64_VALUE["+".charCodeAt(0)] = 62;
B64_VALUE["/".charCodeAt(0)] = 63;

// Unpadded base64url of bytes.
export function encodeBase64url(bytes) {
  let out = "";
  let i = 0;
  for (; i + 2 < bytes.length; i += 3) {
    const n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += B64URL[n >> 18] + B64URL[(n >> 12) & 63] + B64URL[(n >> 6) & 63] + B64URL[n & 63];
  }
  if (i + 1 === bytes.length) {
    const n = bytes[i] << 16;
    out += B64URL[n >> 18] + B64URL[(n >> 12) & 63];
  } else if (i + 2 === bytes.length) {
    const n = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += B64URL[n >> 18] + B64URL[(n >> 12) & 63] + B64URL[(n >> 6) & 63];
  }
  return out;
}

// The bytes of base64url text (padding allowed); null when it is not base64.
export function decodeBase64url(text) {
  let end = text.length;
  while (end > 0 && text[end - 1] === "=") end--;
  if (end % 4 === 1) return null;
  const out = new Uint8Array(Math.floor((end * 3) / 4));
  let acc = 0;
  let bits = 0;
  let o = 0;
  for (let i = 0; i < end; i++) {
    const c = text.charCodeAt(i);
    const v = c < 128 ? B64_VALUE[c] : -1;
    if (v < 0) return null;
    acc = ((acc << 6) | v) & 0xffffff;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out[o++] = (acc >> bits) & 0xff;
    }
  }
  return out;
}

// The fragment "#file=NAME&src=DATA": NAME percent-encoded, DATA the source's
// bytes in unpadded base64url. Returns {name, bytes}, {error} or null when the
// fragment carries no program.
export function parseFragment(hash, unnamed) {
  const text = hash.startsWith("#") ? hash.slice(1) : hash;
  if (text === "") return null;
  let name = null;
  let data = null;
  for (const field of text.split("&")) {
    const eq = field.indexOf("=");
    const key = eq < 0 ? field : field.slice(0, eq);
    const value = eq < 0 ? "" : field.slice(eq + 1);
    if (key === "file") {
      try {
        name = decodeURIComponent(value);
      } catch {
        return { error: "the file name in the link is not valid percent-encoding" };
      }
    } else if (key === "src") {
      data = value;
    }
  }
  if (data === null) return name === null ? null : { error: "the link names a file but carries no src" };
  const bytes = decodeBase64url(data);
  if (bytes === null) return { error: "the src of the link is not base64url" };
  return { name: name === null || name === "" ? unnamed : name, bytes };
}

export function makeFragment(name, bytes) {
  return "#file=" + encodeURIComponent(name) + "&src=" + encodeBase64url(bytes);
}

// Decodes bytes as UTF-8 for the editor. A byte that starts no valid sequence
// becomes U+FFFD on its own, so every byte maps to a character. Returns the
// text, charOfByte (length bytes.length + 1: the text offset where each byte's
// character starts) and valid (the bytes were UTF-8 throughout).
export function decodeForEditor(bytes) {
  const n = bytes.length;
  const charOfByte = new Uint32Array(n + 1);
  const parts = [];
  let chunk = [];
  let pos = 0;
  let valid = true;
  let i = 0;
  while (i < n) {
    const b = bytes[i];
    let cp = -1;
    let len = 1;
    if (b < 0x80) {
      cp = b;
    } else if (b >= 0xc2 && b <= 0xdf) {
      if (i + 1 < n && (bytes[i + 1] & 0xc0) === 0x80) {
        cp = ((b & 0x1f) << 6) | (bytes[i + 1] & 0x3f);
        len = 2;
      }
    } else if (b >= 0xe0 && b <= 0xef) {
      const lo = b === 0xe0 ? 0xa0 : 0x80;
      const hi = b === 0xed ? 0x9f : 0xbf;
      if (i + 2 < n && bytes[i + 1] >= lo && bytes[i + 1] <= hi && (bytes[i + 2] & 0xc0) === 0x80) {
        cp = ((b & 0x0f) << 12) | ((bytes[i + 1] & 0x3f) << 6) | (bytes[i + 2] & 0x3f);
        len = 3;
      }
    } else if (b >= 0xf0 && b <= 0xf4) {
      const lo = b === 0xf0 ? 0x90 : 0x80;
      const hi = b === 0xf4 ? 0x8f : 0xbf;
      if (
        i + 3 < n &&
        bytes[i + 1] >= lo &&
        bytes[i + 1] <= hi &&
        (bytes[i + 2] & 0xc0) === 0x80 &&
        (bytes[i + 3] & 0xc0) === 0x80
      ) {
        cp = ((b & 0x07) << 18) | ((bytes[i + 1] & 0x3f) << 12) | ((bytes[i + 2] & 0x3f) << 6) | (bytes[i + 3] & 0x3f);
        len = 4;
      }
    }
    if (cp < 0) {
      valid = false;
      cp = 0xfffd;
    }
    for (let k = 0; k < len; k++) charOfByte[i + k] = pos;
    chunk.push(cp);
    pos += cp > 0xffff ? 2 : 1;
    i += len;
    if (chunk.length >= 8192) {
      parts.push(String.fromCodePoint(...chunk));
      chunk = [];
    }
  }
  if (chunk.length) parts.push(String.fromCodePoint(...chunk));
  charOfByte[n] = pos;
  return { text: parts.join(""), charOfByte, valid };
}

// Byte offset of each text offset (length textLength + 1), for bytes that
// decodeForEditor turned into text; the second half of a surrogate pair maps
// to its character's first byte.
export function byteOfCharTable(charOfByte, textLength) {
  const n = charOfByte.length - 1;
  const byteOfChar = new Uint32Array(textLength + 1);
  let c = 0;
  let start = 0;  // first byte of the character before c
  for (let i = 0; i < n; i++) {
    if (i > 0 && charOfByte[i] === charOfByte[i - 1]) continue;
    while (c < charOfByte[i]) byteOfChar[c++] = start;
    byteOfChar[c++] = i;
    start = i;
  }
  while (c < textLength) byteOfChar[c++] = start;
  byteOfChar[textLength] = n;
  return byteOfChar;
}

// UTF-16 code units that valid UTF-8 bytes from..to decode to.
function utf16Length(bytes, from, to) {
  let n = 0;
  for (let i = from; i < to; i++) {
    const b = bytes[i];
    if ((b & 0xc0) !== 0x80) n += b >= 0xf0 ? 2 : 1;
  }
  return n;
}

const strictUtf8 = new TextDecoder("utf-8", { fatal: true });

function startsCharacter(bytes, i) {
  return i >= bytes.length || (bytes[i] & 0xc0) !== 0x80;
}

// How the text of the UTF-8 bytes next differs from that of prev (valid
// UTF-8 that decodes to prevLength code units): {from, to, insert, length},
// from and to in prev's text, length that of next's, found by comparing bytes
// from both ends and decoding only what lies between. Null when next is not
// valid UTF-8.
export function utf8Change(prev, prevLength, next) {
  const max = Math.min(prev.length, next.length);
  let head = 0;
  while (head < max && prev[head] === next[head]) head++;
  // Equal bytes before a character start are whole characters in both.
  while (head > 0 && !(startsCharacter(next, head) && startsCharacter(prev, head))) head--;
  let tail = 0;
  while (tail < max - head && prev[prev.length - 1 - tail] === next[next.length - 1 - tail]) tail++;
  while (tail > 0 && !startsCharacter(next, next.length - tail)) tail--;
  let insert;
  try {
    insert = strictUtf8.decode(next.subarray(head, next.length - tail));
  } catch {
    return null;
  }
  // An ASCII listing (most are; then prevLength is its length in bytes) has
  // both ends' lengths in bytes: no pass over its ends to count them (in
  // node, 0.86 to 0.71 ms at 1,000 lines, 8.6 to 7.3 ms at 10,000).
  const ascii = prevLength === prev.length;
  const from = ascii ? head : utf16Length(next, 0, head);
  const after = ascii ? tail : utf16Length(next, next.length - tail, next.length);
  return { from, to: prevLength - after, insert, length: from + insert.length + after };
}

// Both maps between the bytes and the editor's text of them: charOfByte as
// decodeForEditor makes it and byteOfChar as byteOfCharTable does. Bytes
// that are all ASCII (most programs) map one to one, without decoding.
export function offsetMaps(bytes) {
  const n = bytes.length;
  let ascii = true;
  for (let i = 0; i < n && ascii; i++) ascii = bytes[i] < 0x80;
  if (ascii) {
    const same = new Uint32Array(n + 1);
    for (let i = 0; i <= n; i++) same[i] = i;
    return { charOfByte: same, byteOfChar: same };
  }
  const decoded = decodeForEditor(bytes);
  return { charOfByte: decoded.charOfByte, byteOfChar: byteOfCharTable(decoded.charOfByte, decoded.text.length) };
}

// The editor's text range for bytes start..end (charOfByte as
// decodeForEditor makes it): a byte inside a character stands for the whole
// character, so that bytes which are part of one character (a skipped byte
// of "é", say) get a range that is not empty. Empty only when end <= start.
export function charRange(charOfByte, start, end) {
  const n = charOfByte.length - 1;
  start = Math.max(0, Math.min(start, n));
  end = Math.max(start, Math.min(end, n));
  const from = charOfByte[start];
  let to = charOfByte[end];
  if (end > start && end < n && to === charOfByte[end - 1]) {
    let j = end;
    while (j < n && charOfByte[j] === charOfByte[end - 1]) j++;
    to = charOfByte[j];
  }
  return { from, to };
}
