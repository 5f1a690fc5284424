// Light or dark colours: the system's (prefers-color-scheme), unless the
// toggle chose the other, which is kept; light on paper. style.css holds the
// colours under data-theme.
import { loadChoices, saveChoice } from "./storage.js";

export function makeTheme(button) {
  const dark = window.matchMedia("(prefers-color-scheme: dark)");
  const print = window.matchMedia("print");
  // Kept only where it differs from the system's: "dark", "light" or none.
  let chosen = loadChoices().theme;
  const system = () => (dark.matches ? "dark" : "light");

  function apply() {
    const theme = print.matches ? "light" : chosen || system();
    document.documentElement.dataset.theme = theme;
    button.setAttribute("aria-pressed", String(theme === "dark"));
  }

  button.addEventListener("click", () => {
    const next = document.documentElement.dataset.theme === "dark" ? "light" : "dark";
    chosen = next === system() ? undefined : next;
    saveChoice("theme", chosen);
    apply();
  });
  dark.addEventListener("change", apply);
  print.addEventListener("change", apply);
  apply();
}
