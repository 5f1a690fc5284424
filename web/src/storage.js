// The work kept in the browser's local storage: the program's name and its
// bytes (base64url, so bytes that are not UTF-8 come back as they were),
// saved as you type and read back when the page opens again; and, under a
// key of their own, the page's choices (such as wrapping the listing), so
// that saving one can never spoil the work. Storage may be switched off or
// full: then nothing is kept, and the page goes on.
import { encodeBase64url, decodeBase64url } from "./bytes.js";

const KEY = "daxo-playground-work";
const CHOICES_KEY = "daxo-playground-choices";

// Saves the work, with the link it was edited from (the address's fragment,
// or ""); returns null, or what went wrong in words for the page.
export function saveWork(name, bytes, link = "") {
  try {
    localStorage.setItem(KEY, JSON.stringify({ name, src: encodeBase64url(bytes), link }));
    return null;
  } catch (e) {
    if (e && e.name === "QuotaExceededError") {
      return "This program is too large to keep in the browser: download or save it before you leave.";
    }
    return "This browser keeps nothing for this page: download or save your program before you leave.";
  }
}

// The work kept, {name, bytes, link}, or null when there is none (or it cannot be read).
export function loadWork() {
  try {
    const kept = JSON.parse(localStorage.getItem(KEY));
    if (!kept || typeof kept.name !== "string" || typeof kept.src !== "string") return null;
    const bytes = decodeBase64url(kept.src);
    return bytes === null ? null : { name: kept.name, bytes, link: typeof kept.link === "string" ? kept.link : "" };
  } catch {
    return null;
  }
}

// The choices kept, an object (empty when none are kept or they cannot be read).
export function loadChoices() {
  try {
    const kept = JSON.parse(localStorage.getItem(CHOICES_KEY));
    return kept && typeof kept === "object" && !Array.isArray(kept) ? kept : {};
  } catch {
    return {};
  }
}

// Keeps one choice beside the others; false when it could not be kept.
export function saveChoice(name, value) {
  try {
    localStorage.setItem(CHOICES_KEY, JSON.stringify({ ...loadChoices(), [name]: value }));
    return true;
  } catch {
    return false;
  }
}
