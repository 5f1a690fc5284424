// The playground page: an editor on the left, daxo's listing in the middle,
// the tree (picture and outline) and the tokens on the right; on a narrow
// screen, one of them at a time under tabs. Every change runs the front end
// in a worker; the page shows the listing first and the rest after it, and
// the picture once typing pauses. This file puts the page's parts together
// and opens the first program; each part lives in a module of its own.
import { parseFragment, decodeForEditor } from "./bytes.js";
import { makeEditor } from "./editor.js";
import { makePositions } from "./positions.js";
import { makeListingPane } from "./listing-pane.js";
import { makeTreePane } from "./tree-pane.js";
import { makeTokensPane } from "./tokens-pane.js";
import { makeErrorsPane } from "./errors-pane.js";
import { makeCursor } from "./cursor.js";
import { makeRunner } from "./run.js";
import { makeTabs } from "./tabs.js";
import { makeBar, EXAMPLES, exampleBytes } from "./bar.js";
import { program, bytesNotice, UNNAMED, SAMPLE } from "./program.js";
import { keepWork, leaveLink, saveWaiting, setLinkOfWork } from "./work.js";
import { loadWork } from "./storage.js";
import { LISTING_LIMIT } from "./limits.js";
import { $, setStatus, megabytes } from "./ui.js";
// The compare view builds its own pane and reads the page through window.daxoPlayground.
import "./compare.js";
import { makeStepper } from "./stepper.js";
import { makeGrammarPane } from "./grammar-pane.js";
import { makeTheme } from "./theme.js";
import { makePrint } from "./print.js";
import { makeExplainer } from "./explain.js";

const encoder = new TextEncoder();

// What every part reads of the run: last, the last result (written by the
// runner alone), lastEdit, the time of the last edit, and compare, the
// listing the compare view compares with daxo's ({bytes, id}, or null while
// the view is closed), both written here.
const session = { last: null, lastEdit: 0, compare: null };

// Whether the editor is being given a program (not an edit of the user's).
let loading = false;
// Called on every change to the program (the stepper's replay ends there).
const changeListeners = [];
let onDrop = () => false;

const editor = makeEditor($("editor"), { onUpdate: onEditorUpdate, onDrop: (e) => onDrop(e) });
const view = editor.view;
const positions = makePositions(session, view);
const listing = makeListingPane(session, { requestListing: () => runner.requestListing() });
const requestRun = () => runner.request();
const tree = makeTreePane(session, {
  positions,
  editor,
  requestRun,
  downloadListing: listing.download,
  onDrawn: () => cursor.markCurrentBoxes(false),
});
const tokens = makeTokensPane(session, { positions, editor });
// The catalogue's entries open beside the errors; their button opens the stepper (made below).
const explainer = makeExplainer(session, { openStep: (i) => stepper.openAtError(i) });
const errors = makeErrorsPane(session, { positions, editor, codeButton: explainer.codeButton });
const cursor = makeCursor(session, { positions, tokens, tree, view });
const runner = makeRunner(session, {
  drawsAll: tree.drawsAll,
  // First what a keystroke changes under the eyes: the listing and the marks.
  first(result, id) {
    listing.show(result, id);
    errors.showDiagnostics();
  },
  later() {
    errors.show();
    tokens.show();
    tree.show();
    cursor.follow(view.state, true);
  },
  schedulePicture: tree.schedulePicture,
});
const tabs = makeTabs(session, { tokens, view, listingView: listing.view, requestRun });
onDrop = makeBar({ loadProgram, requestRun });
makeTheme($("theme-toggle"));
makePrint(session);

function onEditorUpdate(update) {
  if (update.docChanged) for (const f of changeListeners) f();
  if (update.docChanged && !loading) {
    program.fromBytes = false;
    program.bytes = encoder.encode(update.state.doc.toString());
    session.lastEdit = performance.now();
    keepWork();
    requestRun();
  }
  if (update.selectionSet || update.docChanged) cursor.follow(update.state);
}

// Shows bytes in the editor and runs them as they are; and keeps them as the
// work, unless they came from a link (kept work stays until the link's
// program is edited).
function loadProgram(name, bytes, fromLink = false) {
  saveWaiting(); // what was typed before goes first
  setLinkOfWork(fromLink ? location.hash : "");
  program.name = name;
  program.bytes = bytes;
  program.fromBytes = true;
  $("file-name").value = name;
  const decoded = decodeForEditor(bytes);
  loading = true;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: decoded.text }, selection: { anchor: 0 } });
  loading = false;
  program.utf8 = decoded.valid;
  setStatus(bytesNotice());
  tree.drawAsYouType();
  if (!fromLink) keepWork();
  requestRun();
}

// ---- start: the program of the link, the work kept, or the sample ----

function openFromFragment() {
  const f = parseFragment(location.hash, UNNAMED);
  if (f && f.error) {
    setStatus("Cannot open the link: " + f.error, true);
    return false;
  }
  if (!f) return false;
  saveWaiting(); // what was typed before the link came
  const kept = loadWork();
  if (kept && kept.link === location.hash) {
    loadProgram(kept.name, kept.bytes); // the link's program, edited
    leaveLink();
    return true;
  }
  loadProgram(f.name, f.bytes, true);
  return true;
}

window.addEventListener("hashchange", openFromFragment);
if (!openFromFragment()) {
  const kept = loadWork();
  if (kept) {
    loadProgram(kept.name, kept.bytes);
  } else {
    const sample = EXAMPLES.find((x) => x.name === SAMPLE) || EXAMPLES[0];
    if (sample) loadProgram(sample.name, exampleBytes(sample));
  }
}

// The Grammar tab, which the stepper lights.
const grammarPane = makeGrammarPane();

// For the browser tests, the benchmark and the page's other views.
window.daxoPlayground = {
  view,
  listingView: listing.view,
  program,
  get last() {
    return session.last;
  },
  listingText: () => listing.view.state.doc.toString(),
  settled: runner.settled,
  selectPane: tabs.selectPane,
  selectTab: tabs.selectTab,
  charOf: positions.charOf,
  rangeOf: positions.rangeOf,
  requestTrace: runner.requestTrace,
  limitErrors: errors.limit,
  holdListing: listing.hold,
  onChange: (f) => changeListeners.push(f),
  showStep: cursor.showStep,
  // The compare view's listing, compared with daxo's in every run from now on (null: none).
  compareWith(bytes, id) {
    session.compare = bytes ? { bytes, id } : null;
    if (bytes) requestRun();
  },
  endStep: cursor.endStep,
  showGrammar: grammarPane.show,
  listingLimit: LISTING_LIMIT,
  megabytes,
};

// The stepper, beside the listing.
const stepper = makeStepper(window.daxoPlayground);
document.querySelector("#middle .pane-head").append(stepper.button);
$("listing").before(stepper.panel);
window.daxoPlayground.stepper = stepper;
$("errors-pane").append(explainer.panel);
window.daxoPlayground.explainer = explainer;
