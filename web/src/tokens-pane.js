// The tokens table. It draws the rows in view only, so a long program costs
// no more than a short one; spacer rows keep the scroll height. The rows are
// kept and only their cells' texts change, and the pane's scroll place and
// height are kept from its events, so that drawing the table after a
// keystroke forces no layout of the page. The table has the keyboard's focus
// as a whole and names its active row (aria-activedescendant).
import { ROWS_LIMIT } from "./limits.js";
import { rowText } from "./tables.js";
import { $ } from "./ui.js";

// Each row is this high (px), as style.css makes it.
const TOKEN_ROW_HEIGHT = 18;

// session.last: the run shown; positions and editor as made by makePositions and makeEditor.
export function makeTokensPane(session, { positions, editor }) {
  const { tokenRange } = positions;
  const { pointAt, selectRange } = editor;
  const tokensScroll = $("tokens-scroll");
  const tokensPane = { top: 0, height: 0, head: 0 };
  const tokenRows = [];
  const tokensBody = document.createElement("tbody");
  const spacerAbove = spacer();
  const spacerBelow = spacer();
  tokensBody.append(spacerAbove, spacerBelow);
  $("tokens").tBodies[0].replaceWith(tokensBody);
  let activeToken = -1; // the row the keyboard is on
  let currentToken = -1; // the token under the editor's cursor (or the stepper's), -1 for none

  function showTokens() {
    const last = session.last;
    const n = last.tokens.count;
    const tooMany = n > ROWS_LIMIT;
    $("tokens-note").textContent = tooMany ? `${n} tokens: too many to list here (the listing's trace has them all).` : `${n} tokens`;
    if ($("tab-tokens").hidden) return;
    const shownRows = tooMany ? 0 : n;
    $("tokens").setAttribute("aria-rowcount", String(shownRows + 1));
    const first = Math.min(shownRows, Math.max(0, Math.floor(tokensPane.top / TOKEN_ROW_HEIGHT) - 5));
    const count = Math.ceil(tokensPane.height / TOKEN_ROW_HEIGHT) + 10;
    const end = Math.min(shownRows, first + count);
    while (tokenRows.length < end - first) {
      const tr = document.createElement("tr");
      for (let c = 0; c < 4; c++) tr.append(document.createElement("td"));
      tokenRows.push(tr);
    }
    while (tokenRows.length > end - first) tokenRows.pop().remove();
    const t = last.tokens;
    tokenRows.forEach((tr, k) => {
      const i = first + k;
      if (!tr.isConnected) spacerBelow.before(tr);
      tr.dataset.token = i;
      tr.id = "token-" + i;
      tr.setAttribute("aria-rowindex", String(i + 2));
      const mark = (i === currentToken ? "current" : "") + (i === activeToken ? " active" : "");
      if (tr.className !== mark) tr.className = mark;
      const cells = [String(i), `${t.line[i]}:${t.column[i]}`, t.kindNames[t.kind[i]], rowText(t, i)];
      for (let c = 0; c < 4; c++) {
        const td = tr.cells[c];
        if (td.textContent !== cells[c]) td.textContent = cells[c];
      }
    });
    setSpacer(spacerAbove, first);
    setSpacer(spacerBelow, shownRows - end);
    if (activeToken >= first && activeToken < end) $("tokens").setAttribute("aria-activedescendant", "token-" + activeToken);
    else $("tokens").removeAttribute("aria-activedescendant");
  }

  function spacer() {
    const tr = document.createElement("tr");
    tr.className = "spacer";
    tr.setAttribute("aria-hidden", "true");
    return tr;
  }

  function setSpacer(tr, rows) {
    const height = rows * TOKEN_ROW_HEIGHT + "px";
    if (tr.style.height !== height) tr.style.height = height;
  }

  tokensScroll.addEventListener(
    "scroll",
    (e) => {
      tokensPane.top = e.target.scrollTop;
      if (session.last) showTokens();
    },
    { passive: true },
  );
  new ResizeObserver(() => {
    tokensPane.top = tokensScroll.scrollTop;
    tokensPane.height = tokensScroll.clientHeight;
    tokensPane.head = $("tokens").tHead.offsetHeight;
    if (session.last) showTokens();
  }).observe(tokensScroll);
  $("tokens").addEventListener("mouseover", (e) => {
    const tr = e.target.closest("tr[data-token]");
    pointAt(tr && session.last ? tokenRange(session.last.tokens.start[Number(tr.dataset.token)]) : null);
  });
  $("tokens").addEventListener("mouseleave", () => pointAt(null));
  $("tokens").addEventListener("click", (e) => {
    const tr = e.target.closest("tr[data-token]");
    if (!tr || !session.last) return;
    activeToken = Number(tr.dataset.token);
    selectRange(tokenRange(session.last.tokens.start[activeToken]));
  });
  $("tokens").addEventListener("focus", () => {
    const last = session.last;
    if (last && activeToken < 0 && last.tokens.count > 0) moveToToken(currentToken >= 0 ? currentToken : 0);
  });
  $("tokens").addEventListener("keydown", (e) => {
    const last = session.last;
    if (!last || last.tokens.count === 0) return;
    const n = last.tokens.count;
    const page = Math.max(1, Math.floor((tokensPane.height - tokensPane.head) / TOKEN_ROW_HEIGHT) - 1);
    const at = Math.max(0, activeToken);
    const moves = { ArrowDown: at + 1, ArrowUp: at - 1, PageDown: at + page, PageUp: at - page, Home: 0, End: n - 1 };
    if (e.key in moves) moveToToken(Math.max(0, Math.min(n - 1, moves[e.key])));
    else if (e.key === "Enter" || e.key === " ") selectRange(tokenRange(last.tokens.start[at]), true);
    else return;
    e.preventDefault();
  });

  function moveToToken(i) {
    activeToken = i;
    revealToken(i);
  }

  // Keeps token i in view of the table and draws it.
  function revealToken(i) {
    if ($("tab-tokens").hidden || i < 0) return;
    const top = i * TOKEN_ROW_HEIGHT;
    const { top: scrolled, height, head } = tokensPane;
    if (top < scrolled || top + TOKEN_ROW_HEIGHT > scrolled + height - head) {
      tokensScroll.scrollTop = Math.max(0, top - height / 2);
      tokensPane.top = tokensScroll.scrollTop;
    }
    showTokens();
  }

  return {
    show: showTokens,
    current: () => currentToken,
    // Marks token i (-1: none) as the current one and keeps it in view.
    markCurrent(i) {
      currentToken = i;
      revealToken(i);
    },
  };
}
