// What this browser remembers of the desktop it paired with, in localStorage: the
// desktop's id and name, the newest resume token and the one it last came back with.
const KEY = "orvane.deck.pairing";

export function loadPairing() {
  try {
    const saved = JSON.parse(localStorage.getItem(KEY) || "{}");
    return saved && typeof saved === "object" ? saved : {};
  } catch {
    return {};
  }
}

export function savePairing(pairing) {
  try { localStorage.setItem(KEY, JSON.stringify(pairing)); } catch { /* storage off: pair each time */ }
}

export function forgetPairing() {
  try { localStorage.removeItem(KEY); } catch { /* nothing kept */ }
}
