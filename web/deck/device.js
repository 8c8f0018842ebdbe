// The device record this browser pairs as: named after the browser and its system
// ("Chrome on Android"), so the desktop's device list tells it from the phone app,
// unless the user gave it a name of its own.
function browserName(agent) {
  if (/Edg\//.test(agent)) return "Edge";
  if (/OPR\//.test(agent)) return "Opera";
  if (/SamsungBrowser\//.test(agent)) return "Samsung Internet";
  if (/Firefox\/|FxiOS\//.test(agent)) return "Firefox";
  if (/Chrome\/|CriOS\//.test(agent)) return "Chrome";
  if (/Safari\//.test(agent)) return "Safari";
  return "Browser";
}

function systemName(agent) {
  if (/Android/.test(agent)) return "Android";
  if (/iPhone/.test(agent)) return "iPhone";
  if (/iPad/.test(agent)) return "iPad";
  if (/CrOS/.test(agent)) return "ChromeOS";
  if (/Windows/.test(agent)) return "Windows";
  if (/Mac OS X|Macintosh/.test(agent)) return "macOS";
  if (/Linux/.test(agent)) return "Linux";
  return "the web";
}

function randomHex(length) {
  const bytes = new Uint8Array(Math.ceil(length / 2));
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("").slice(0, length);
}

// The name the user gave this browser, kept in its storage; "" for none.
const NAME_KEY = "orvane.deck.name";
export function chosenName() {
  try { return (localStorage.getItem(NAME_KEY) || "").trim(); } catch { return ""; }
}
export function chooseName(name) {
  const trimmed = String(name ?? "").trim().slice(0, 64);
  try {
    if (trimmed && trimmed !== ownName()) localStorage.setItem(NAME_KEY, trimmed);
    else localStorage.removeItem(NAME_KEY);
  } catch { /* storage off: the browser's own name */ }
}

// "Chrome on Android", whichever browser and system it is.
export function ownName(agent = navigator.userAgent) { return `${browserName(agent)} on ${systemName(agent)}`; }

// The name this page pairs as: the user's, else the browser's own.
export function deviceName(agent = navigator.userAgent) { return chosenName() || ownName(agent); }

export function deviceRecord(agent = navigator.userAgent) {
  const system = systemName(agent);
  return {
    id: `dev_${randomHex(8)}`,
    name: deviceName(agent),
    model: "Web browser",
    os: system,
    platform: "phone",
  };
}
