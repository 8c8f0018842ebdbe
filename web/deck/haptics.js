// Haptic taps where the browser offers vibration; silently nothing elsewhere. Before the
// page has had a tap (the first touch-down of a tile), Chromium refuses and logs an
// intervention, so the call waits for the user's activation.
export function buzz(milliseconds) {
  if (typeof navigator.vibrate !== "function") return;
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
  try { navigator.vibrate(milliseconds); } catch { /* not allowed before a gesture */ }
}
