// The page's small helpers: finding an element, the status line, buttons
// made on the fly and downloads.

export const $ = (id) => document.getElementById(id);

export function setStatus(text, bad = false) {
  const s = $("status");
  s.textContent = text;
  s.classList.toggle("bad", bad);
}

export function megabytes(n) {
  return (n / (1024 * 1024)).toFixed(1) + " MiB";
}

export function downloadButton(text, id, onClick) {
  const button = document.createElement("button");
  button.type = "button";
  button.id = id;
  button.textContent = text;
  button.addEventListener("click", onClick);
  return button;
}

export function download(bytes, fileName, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = fileName;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}
