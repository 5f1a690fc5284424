// The page's bounds on what it draws.

// Trees up to this many boxes are drawn as you type; larger ones on request.
export const AUTO_DRAW_LIMIT = 1500;
// Items of the errors list (and underlines) shown at most.
export const ERRORS_SHOWN = 500;
// Past these sizes a view says so instead of drawing, and the download has it
// all. The listing pane shows the 13 MB listing of a 50,000-line program in
// about 0.5 s, the browser at 0.8 GB; the bound lies a little past it. The rows of
// the outline and the tokens table end before Chromium's limit on an
// element's height (about 33 million px), which a million rows approach.
export const LISTING_LIMIT = 16 * 1024 * 1024;
export const ROWS_LIMIT = 1000000;
