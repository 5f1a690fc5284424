// The work kept in the browser: the program saved as you type, a moment
// after the last key, so that a keystroke does not wait for the storage;
// and the share link it came from, which leaves the address once an edit of
// it is kept.
import { program, bytesNotice } from "./program.js";
import { saveWork } from "./storage.js";
import { $, setStatus } from "./ui.js";

let keepTimer = 0;
let keepProblem = null; // the last warning that the work could not be kept
let linkOfWork = ""; // the link in the address the program came from, until an edit of it is kept

export function keepWork() {
  clearTimeout(keepTimer);
  keepTimer = setTimeout(saveNow, 200);
}

// Saves now what waits to be kept, if anything does.
export function saveWaiting() {
  if (keepTimer) saveNow();
}

// The program now shown came from the link (the address's fragment), or
// from none ("").
export function setLinkOfWork(link) {
  linkOfWork = link;
}

function saveNow() {
  clearTimeout(keepTimer);
  keepTimer = 0;
  const problem = saveWork(program.name, program.bytes, linkOfWork);
  if (problem) {
    keepProblem = [bytesNotice(), problem].filter(Boolean).join(" ");
    setStatus(keepProblem, true);
    return;
  }
  // Kept now: a warning that it was not is no longer true.
  if ($("status").textContent === keepProblem) setStatus(bytesNotice());
  if (linkOfWork !== "") {
    if (location.hash === linkOfWork) leaveLink();
    linkOfWork = "";
  }
}

// Leaving the page (reload, close) does not wait for the pause. The address
// cannot change any more then: the work kept names the link it came from,
// and wins over that link when the page opens again.
window.addEventListener("pagehide", saveWaiting);

// A share link's program is shown once: once an edit of it is kept, the
// link leaves the address, so that a reload brings back the edited work, not
// the link. Where nothing can be kept, the link stays: a reload then brings
// back at least the program it holds.
export function leaveLink() {
  if (location.hash === "") return;
  window.history.replaceState(null, "", location.pathname + location.search);
}
