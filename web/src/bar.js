// The bar: the file name, Open…, a file dropped on the page, the examples
// and the share link.
import EXAMPLES from "daxo-examples";
import { makeFragment } from "./bytes.js";
import { program, UNNAMED } from "./program.js";
import { $, setStatus } from "./ui.js";
import { keepWork, leaveLink, saveWaiting, setLinkOfWork } from "./work.js";

export { EXAMPLES };

export function exampleBytes(example) {
  return Uint8Array.from(atob(example.base64), (c) => c.charCodeAt(0));
}

// A file dropped on the page opens as Open… opens it, its bytes as they are:
// the editor would put its text, decoded, where it fell, and the browser
// would leave the page for it. The compare view takes the files dropped on it.
function holdsFiles(e) {
  return e.dataTransfer !== null && [...e.dataTransfer.types].includes("Files");
}

// loadProgram(name, bytes) shows and runs a program; requestRun runs the
// program again. Returns the editor's handler of drops.
export function makeBar({ loadProgram, requestRun }) {
  // Opening a program over edited work keeps that work one click away: the
  // bar offers it back until another program is opened.
  const back = $("restore-work");
  function openOver(name, bytes) {
    const edited = program.fromBytes ? null : { name: program.name, bytes: program.bytes };
    loadProgram(name, bytes);
    leaveLink();
    back.hidden = edited === null;
    if (!edited) return;
    back.textContent = `Back to your edited ${edited.name}`;
    setStatus(`${name} is open; your edited ${edited.name} is one click away.`);
    back.onclick = () => {
      openOver(edited.name, edited.bytes);
      // It is the editor's text, as edited: opening another program over it keeps it again.
      program.fromBytes = false;
      if (back.hidden) {
        setStatus(`Your edited ${edited.name} is back.`);
        document.querySelector("#editor .cm-content").focus();
      }
    };
  }

  $("file-name").addEventListener("change", (e) => {
    program.name = e.target.value.trim() || UNNAMED;
    keepWork();
    requestRun();
  });

  async function openFile(file) {
    openOver(file.name, new Uint8Array(await file.arrayBuffer()));
  }

  $("open-button").addEventListener("click", () => $("open-file").click());
  $("open-file").addEventListener("change", async (e) => {
    const file = e.target.files[0];
    if (!file) return;
    await openFile(file);
    e.target.value = "";
  });

  document.addEventListener("dragover", (e) => {
    if (holdsFiles(e)) e.preventDefault();
  });
  function openDropped(e) {
    e.preventDefault();
    if (e.dataTransfer.files.length > 0) openFile(e.dataTransfer.files[0]);
    return true;
  }
  document.addEventListener("drop", (e) => {
    if (holdsFiles(e) && !e.defaultPrevented) openDropped(e);
  });

  for (const ex of EXAMPLES) {
    const option = document.createElement("option");
    option.value = ex.name;
    option.textContent = ex.name;
    $("examples").append(option);
  }
  $("examples").addEventListener("change", (e) => {
    const ex = EXAMPLES.find((x) => x.name === e.target.value);
    if (ex) openOver(ex.name, exampleBytes(ex));
    e.target.value = "";
  });

  async function copyText(text, done) {
    try {
      await navigator.clipboard.writeText(text);
      setStatus(done);
    } catch {
      setStatus("Select the text in the field above and copy it.");
    }
  }

  $("share").addEventListener("click", () => {
    saveWaiting(); // kept as it stands, before the link names it
    const fragment = makeFragment(program.name, program.bytes);
    window.history.replaceState(null, "", fragment);
    setLinkOfWork(location.hash);
    $("share-box").hidden = false;
    const field = $("share-link");
    field.value = location.href;
    field.select();
    // A file:// address names a file on this machine: the link opens the
    // program only where the page lies at the same place.
    const local = location.protocol === "file:";
    $("share-note").textContent = local
      ? "This page was opened from a file: the link opens only where the page lies at the same place. Elsewhere, open the page and paste the fragment (from # on) after its address."
      : "";
    copyText(location.href, local ? "The link is copied; it opens only where the page lies at the same place." : "The link is copied and in the address bar.");
  });
  $("copy-fragment").addEventListener("click", () => {
    const fragment = makeFragment(program.name, program.bytes);
    $("share-link").value = fragment;
    $("share-link").select();
    copyText(fragment, "The fragment is copied: paste it after the page's address.");
  });

  return (e) => holdsFiles(e) && openDropped(e);
}
