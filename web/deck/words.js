// What the page calls the desktop, as the phone app does: "Mac" only for a Mac (the
// desktop says what it runs in "hello"), else "computer", or the computer's own name
// where a name reads better ("Type on Vm").
export function desktopWords(os, name) {
  if (typeof os === "string" && os.toLowerCase() === "mac") {
    return { mac: true, noun: "Mac", called: "Mac", the: "the Mac", screen: "Mac screen" };
  }
  const trimmed = typeof name === "string" ? name.trim() : "";
  const placeholder = trimmed === "" || trimmed === "Mac" || trimmed === "My Mac";
  const called = placeholder ? "the computer" : trimmed;
  // `the`: where a sentence names it with an article for a Mac ("Couldn’t reach the Mac").
  return { mac: false, noun: "computer", called, the: called, screen: `${called}’s screen` };
}

// The first letter up, for a sentence that starts with the name.
export function capitalized(text) { return text ? text[0].toUpperCase() + text.slice(1) : text; }
