// The work kept in the browser's local storage: the program's name and its
// bytes (base64url, so bytes that are not UTF-8 come back as they were),
// saved as you type and read back when the page opens again.
import { encodeBase64url, decodeBase64url } from "./bytes.js";

const KEY = "daxo-playground-work";

// Saves the work; returns null, or what went wrong in words for the page.
export function saveWork(name, bytes) {
  try {
    localStorage.setItem(KEY, JSON.stringify({ name, src: encodeBase64url(bytes) }));
    return null;
  } catch {
    return "This program is too large to keep in the browser: download or save it before you leave.";
  }
}

// The work kept, {name, bytes}, or null when there is none (or it cannot be read).
export function loadWork() {
  try {
    const kept = JSON.parse(localStorage.getItem(KEY));
    if (!kept || typeof kept.name !== "string" || typeof kept.src !== "string") return null;
    const bytes = decodeBase64url(kept.src);
    return bytes === null ? null : { name: kept.name, bytes };
  } catch {
    return null;
  }
}
