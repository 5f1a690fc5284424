// The program being run: the bytes as they came (from a link or a file) until
// the user edits, then the editor's text as UTF-8; and the names made from
// its name.
import DESCRIPTION from "daxo-description";

// The name of a program that was given none, and of the first example shown.
export const UNNAMED = "program" + DESCRIPTION.sourceEnding;
export const SAMPLE = "sample" + DESCRIPTION.sourceEnding;

export const program = { name: SAMPLE, bytes: new Uint8Array(0), fromBytes: true, utf8: true };

// What the status says of the program itself: that its bytes are run as they
// are, until an edit makes them the editor's text.
export function bytesNotice() {
  return program.fromBytes && !program.utf8 ? "The file is not valid UTF-8: it runs on its bytes until you edit it." : "";
}

// The name as the banner shows it: daxo completes a name with no ".".
function completedName(name) {
  return name.includes(".") ? name : name + DESCRIPTION.sourceEnding;
}

// The name of the program's downloads, before their own ending.
export function baseName() {
  const n = completedName(program.name);
  const last = n.split("/").pop() || "program";
  return last.endsWith(DESCRIPTION.sourceEnding) ? last.slice(0, -DESCRIPTION.sourceEnding.length) : last;
}
