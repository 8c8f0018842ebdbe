// Keeps the screen on while a deck is shown, where the browser offers a wake lock
// (it does on secure pages only: https, or this desktop reached as localhost).
let sentinel = null;
let wanted = false;

async function acquire() {
  if (!wanted || sentinel || !("wakeLock" in navigator) || document.visibilityState !== "visible") return;
  try {
    sentinel = await navigator.wakeLock.request("screen");
    sentinel.addEventListener("release", () => { sentinel = null; });
  } catch { sentinel = null; }
}

export function keepScreenOn(on) {
  wanted = on;
  if (on) acquire();
  else if (sentinel) sentinel.release().catch(() => {});
}

// The browser lets go of the lock when the page is hidden; take it again on return.
document.addEventListener("visibilitychange", acquire);
