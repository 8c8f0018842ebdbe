// The rules the page keeps as the phone app does: the link's time-outs, when to try
// again after a drop, how long a run's outcome shows, the screen stream's bounds and
// the share's port. The desktop serves the values it runs by at /deck/constants.json;
// these stand in until they arrive, and for good when they never do.
export const constants = {
  runTimeoutMs: 12000,
  pairTimeoutMs: 8000,
  connectTimeoutMs: 6000,
  // After a drop: at once, then firstMs doubled with each try up to longestMs; each
  // wait spread by up to `spread` of it either way, never over longestMs.
  reconnect: { firstMs: 1000, longestMs: 30000, spread: 0.2 },
  resultShownMs: 1500,
  // A part that announces more ends the stream; bytes waiting for the end of a header
  // block may hold a whole skipped part, so their bound is a part's and a bit.
  mjpeg: { maxPartBytes: 32 * 1024 * 1024, maxHeaderBytes: 32 * 1024 * 1024 + 64 * 1024 },
  screenSharePort: 53118,
};

// Takes each served number where the page has a number; anything else is left as it is.
export function applyConstants(served, into = constants) {
  if (!served || typeof served !== "object") return;
  for (const [key, value] of Object.entries(into)) {
    if (typeof value === "number") {
      if (Number.isFinite(served[key])) into[key] = served[key];
    } else {
      applyConstants(served[key], value);
    }
  }
}

// Settles once the served values are in, or the page has given up on them.
export const constantsLoaded = fetch("/deck/constants.json")
  .then((answer) => (answer.ok ? answer.json() : null))
  .then((served) => applyConstants(served))
  .catch(() => {});
