// The tabs: Tree and Tokens on the right; on a narrow screen, one pane at a
// time (the compare view among them), and the focus kept when the width
// changes.
import { $ } from "./ui.js";

// The width below which the page shows one pane at a time, as in style.css.
export const narrow = window.matchMedia("(max-width: 899px)");

// Whether the tree's views are on screen (the Tree tab, and on a narrow
// screen the Tree pane).
export function treeWanted() {
  return !$("tab-tree").hidden && (!narrow.matches || document.body.dataset.pane === "tree");
}

// session.last: the run shown; tokens: the tokens pane; view and listingView:
// the editor and the listing; requestRun runs the program again.
export function makeTabs(session, { tokens, view, listingView, requestRun }) {
  function selectTab(name) {
    for (const t of document.querySelectorAll("#tabs button")) {
      const on = t.dataset.tab === name;
      t.setAttribute("aria-selected", String(on));
      t.tabIndex = on ? 0 : -1;
      $("tab-" + t.dataset.tab).hidden = !on;
    }
    if (!session.last) return;
    if (name === "tokens") {
      tokens.show();
      tokens.markCurrent(tokens.current());
    }
    if (name === "tree") requestRun();
  }

  function selectPane(name) {
    document.body.dataset.pane = name;
    for (const t of document.querySelectorAll("#pane-tabs button")) {
      const on = t.dataset.pane === name;
      t.setAttribute("aria-selected", String(on));
      t.tabIndex = on ? 0 : -1;
    }
    if (name === "tree" || name === "tokens" || name === "grammar") selectTab(name);
    if (name === "listing") listingView.requestMeasure();
    if (name === "editor") view.requestMeasure();
    // The compare view (compare.js) opens with its tab.
    window.dispatchEvent(new CustomEvent("daxo-pane", { detail: { pane: name } }));
  }

  // Arrows move between the tabs of a tab list, as tab lists do.
  function tabKeys(list, select, key) {
    list.addEventListener("keydown", (e) => {
      const tabs = [...list.querySelectorAll("button")];
      const at = tabs.indexOf(e.target);
      if (at < 0 || (e.key !== "ArrowRight" && e.key !== "ArrowLeft")) return;
      const next = tabs[(at + (e.key === "ArrowRight" ? 1 : tabs.length - 1)) % tabs.length];
      next.focus();
      select(next.dataset[key]);
      e.preventDefault();
    });
  }

  for (const tab of document.querySelectorAll("#tabs button")) tab.addEventListener("click", () => selectTab(tab.dataset.tab));
  for (const tab of document.querySelectorAll("#pane-tabs button")) tab.addEventListener("click", () => selectPane(tab.dataset.pane));
  tabKeys($("tabs"), selectTab, "tab");
  tabKeys($("pane-tabs"), selectPane, "pane");
  for (const t of document.querySelectorAll("#pane-tabs button")) t.tabIndex = t.getAttribute("aria-selected") === "true" ? 0 : -1;
  // The pane a narrow screen would show for element, or null outside the panes.
  function paneOf(element) {
    if (!(element instanceof Element)) return null;
    if (element.closest("#errors-pane")) return "errors";
    if (element.closest("#left")) return "editor";
    if (element.closest("#middle")) return "listing";
    if (element.closest("#right")) return !$("tab-grammar").hidden ? "grammar" : $("tab-tokens").hidden ? "tree" : "tokens";
    if (element.closest("#compare")) return "compare";
    return null;
  }

  // The browser drops the focus of an element that leaves the screen before
  // the page hears of the new width, so the last one focused is kept.
  let lastFocused = null;
  document.addEventListener("focusin", (e) => (lastFocused = e.target));

  narrow.addEventListener("change", () => {
    // Narrowed, an open compare view (compare.js) keeps the screen as its tab.
    // Otherwise the focus must not be lost with a pane gone from the screen:
    // its pane is shown and it is focused again; with the compare view, its tab takes the focus.
    if (narrow.matches && document.body.classList.contains("daxo-comparing")) selectPane("compare");
    const focused = document.activeElement;
    const lost = !focused || focused === document.body || focused.getClientRects().length === 0;
    if (narrow.matches && lost && lastFocused && lastFocused.isConnected) {
      const pane = paneOf(lastFocused);
      if (pane && document.body.dataset.pane !== "compare") selectPane(pane);
      if (lastFocused.getClientRects().length > 0) lastFocused.focus({ preventScroll: true });
      else document.querySelector(`#pane-tabs button[data-pane=${document.body.dataset.pane}]`).focus();
    }
    if (session.last) requestRun();
  });

  return { selectTab, selectPane };
}
