// The listing pane: daxo's listing, read-only, with its tools (search, copy,
// wrap, download) and the note when it is too large to show.
import { EditorState, Compartment } from "@codemirror/state";
import { EditorView, keymap, highlightSpecialChars, drawSelection } from "@codemirror/view";
import { selectAll } from "@codemirror/commands";
import { search, searchKeymap, openSearchPanel } from "@codemirror/search";
import { LISTING_LIMIT } from "./limits.js";
import { baseName } from "./program.js";
import { loadChoices, saveChoice } from "./storage.js";
import { $, setStatus, megabytes, downloadButton, download } from "./ui.js";

const utf8Strict = new TextDecoder("utf-8", { fatal: true });
const utf8Lossy = new TextDecoder("utf-8");

// session.last: the run shown.
export function makeListingPane(session, { requestListing }) {
  // CodeMirror draws only the lines in view, so a listing of megabytes costs
  // no more to show than a short one. Its search reaches every line (the
  // browser's find sees only the lines drawn), and Ctrl+A selects the whole
  // listing.
  const wrapListing = new Compartment();
  const listingView = new EditorView({
    parent: $("listing"),
    state: EditorState.create({
      doc: "",
      extensions: [
        EditorState.readOnly.of(true),
        EditorState.lineSeparator.of("\n"),
        EditorState.tabSize.of(8),
        highlightSpecialChars(),
        drawSelection(),
        search({ top: true }),
        keymap.of([...searchKeymap, { key: "Mod-a", run: selectAll }]),
        wrapListing.of([]),
        // A tab stop of its own, so that the keyboard can scroll it.
        EditorView.contentAttributes.of({ "aria-label": "Listing", "aria-readonly": "true", tabindex: "0" }),
      ],
    }),
  });

  // The run whose listing the pane shows (-2: one too large to show).
  let shownListing = -1;
  // While the stepper holds the pane, it shows the listing as far as written.
  let held = false;

  function hold(on) {
    held = on;
    shownListing = -1;
    if (!on && session.last) show(session.last, session.last.id);
  }

  // Replaces the listing's text by changing only what differs, so the view
  // keeps its place as you type.
  function setListingText(text) {
    const doc = listingView.state.doc;
    const old = doc.length < 4 * 1024 * 1024 ? doc.toString() : null;
    let from = 0;
    let oldEnd = doc.length;
    let newEnd = text.length;
    if (old !== null) {
      const max = Math.min(old.length, text.length);
      while (from < max && old.charCodeAt(from) === text.charCodeAt(from)) from++;
      while (oldEnd > from && newEnd > from && old.charCodeAt(oldEnd - 1) === text.charCodeAt(newEnd - 1)) {
        oldEnd--;
        newEnd--;
      }
    }
    if (from === oldEnd && from === newEnd) return;
    listingView.dispatch({ changes: { from, to: oldEnd, insert: text.slice(from, newEnd) } });
  }

  function show(result, id) {
    if (held) return;
    let note = "";
    const limit = $("listing-limit");
    if (result.listingSize > LISTING_LIMIT) {
      const whole = result.listingKept === result.listingSize;
      limit.replaceChildren(
        whole
          ? `The listing is ${megabytes(result.listingSize)}: too large to show here. `
          : `The listing is ${megabytes(result.listingSize)}: too large to show or keep here (daxo writes it in full). `,
        downloadButton(whole ? "Download the listing" : `Download its first ${megabytes(result.listingKept)}`, "download-listing-limit", downloadListing),
      );
      limit.hidden = false;
      if (shownListing !== -2) setListingText("");
      shownListing = -2;
      $("listing-note").textContent = "";
      return;
    }
    limit.hidden = true;
    const change = result.listingChange;
    if (change && change.base === shownListing) {
      if (change.to > change.from || change.insert !== "") {
        listingView.dispatch({ changes: { from: change.from, to: change.to, insert: change.insert } });
      }
    } else {
      note = showWholeListing(result.listing);
    }
    shownListing = id;
    if (!result.listingOk) note = "(the listing could not be made in full)";
    $("listing-note").textContent = note;
  }

  // Decodes the whole listing and shows it; returns the note it needs.
  function showWholeListing(listing) {
    let text;
    let note = "";
    try {
      text = utf8Strict.decode(listing);
    } catch {
      text = utf8Lossy.decode(listing);
      note = "(not valid UTF-8: shown with \uFFFD, the download has the exact bytes)";
    }
    setListingText(text);
    return note;
  }

  // The listing, or as much of it as the page keeps, named so.
  async function downloadListing() {
    let last = session.last;
    if (!last) return;
    // A listing past the page's bound is not kept: the program runs again for it.
    if (last.listing === null) {
      setStatus("Making the listing for its download…");
      last = await requestListing();
      setStatus("");
    }
    const part = last.listingKept < last.listingSize ? `.first-${megabytes(last.listingKept).replace(" ", "")}` : "";
    download(last.listing, baseName() + part + ".out", "application/octet-stream");
  }

  $("search-listing").addEventListener("click", () => {
    openSearchPanel(listingView);
  });

  $("copy-listing").addEventListener("click", async () => {
    const last = session.last;
    if (!last) return;
    if (last.listingSize > LISTING_LIMIT) {
      setStatus("The listing is too large to copy: download it.", true);
      return;
    }
    const text = utf8Lossy.decode(last.listing);
    try {
      await navigator.clipboard.writeText(text);
      setStatus(`The listing is copied (${text.length} characters).`);
    } catch {
      // No clipboard for this page: select it all, for Ctrl+C.
      listingView.focus();
      selectAll(listingView);
      setStatus("The listing is selected: press Ctrl+C to copy it.");
    }
  });

  // Wrapping is a choice kept across reloads, where the browser keeps anything.
  function wrapLines(on) {
    $("wrap-listing").checked = on;
    listingView.dispatch({ effects: wrapListing.reconfigure(on ? EditorView.lineWrapping : []) });
  }
  $("wrap-listing").addEventListener("change", (e) => {
    wrapLines(e.target.checked);
    saveChoice("wrap", e.target.checked);
  });
  wrapLines(loadChoices().wrap === true);

  $("download-listing").addEventListener("click", downloadListing);

  return { view: listingView, show, hold, download: downloadListing };
}
