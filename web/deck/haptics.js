// Haptic taps where the browser offers vibration; silently nothing elsewhere.
export function buzz(milliseconds) {
  if (typeof navigator.vibrate !== "function") return;
  try { navigator.vibrate(milliseconds); } catch { /* not allowed before a gesture */ }
}
