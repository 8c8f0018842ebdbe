// The link to the desktop: one WebSocket to the host that served this page, the
// pairing and resume handshake, run requests with their answers, and coming back by
// itself when the socket drops.
import { loadPairing, savePairing, forgetPairing } from "./pairing-store.js";
import { deviceName, deviceRecord } from "./device.js";
import { constants } from "./constants.js";
import { classifyLinkFailure } from "./link-problem.js";
import { capitalized, desktopWords } from "./words.js";

const EXPIRED = "Pairing expired. Enter a new code.";

// At once, then 1, 2, 4, 8, 16 and every 30 seconds, each ±20 % (constants.reconnect).
export function reconnectDelayMs(attempt) {
  if (attempt <= 0) return 0;
  const { firstMs, longestMs, spread } = constants.reconnect;
  const base = Math.min(longestMs, firstMs * 2 ** (attempt - 1));
  return Math.min(longestMs, base * (1 - spread + Math.random() * 2 * spread));
}

let lastRequestMicros = 0;
// Microseconds since the epoch, as text; never the same twice in one page.
function requestId() {
  lastRequestMicros = Math.max(lastRequestMicros + 1, Date.now() * 1000);
  return String(lastRequestMicros);
}

// The tile as "run" sends it: the desktop runs its own copy, so the picture stays here.
function withoutPicture(tile) {
  const { customImageBase64: _picture, ...config } = tile.actionConfig ?? {};
  return { ...tile, actionConfig: config };
}

export class Link extends EventTarget {
  constructor(url) {
    super();
    this.url = url;
    this.socket = null;
    // "idle", "connecting", "needCode", "pairing", "connected", "reconnecting", "unreachable",
    // "paused" (the user disconnected; the pairing stays for "Reconnect")
    this.state = "idle";
    this.paired = false;
    const saved = loadPairing();
    this.macName = typeof saved.desktopName === "string" && saved.desktopName ? saved.desktopName : "Mac";
    // What the desktop runs ("mac", "linux"), as it said in "hello"; null before it said.
    this.desktopOs = typeof saved.desktopOs === "string" ? saved.desktopOs : null;
    this.nextTryAt = 0; // when the next try after a drop is due (Date.now() time); 0 for none
    this.decks = [];
    this.activeDeckId = "";
    this.liveData = {};
    this.sharePort = 0;
    this.shareTls = false; // the stream also answers TLS with the desktop's certificate
    this.sharing = false;
    this.pendingCode = null;
    this.triedPrevious = false;
    this.attempt = 0;
    this.retryTimer = 0;
    this.waiters = new Map();
    this.pairTimer = 0;
    // Why the last socket did not open ("noAnswer", "turnedAway"), or null.
    this.problem = null;
    // The desktop's name as it last greeted this page ("" before it ever did).
    this.greetedName = loadPairing().desktopName || "";
  }

  get up() { return this.state === "connected"; }
  get hasToken() { return Boolean(loadPairing().token); }
  // What the texts call the desktop (words.js).
  get words() { return desktopWords(this.desktopOs, this.macName); }

  // A way back without a code: the deck stays while the link is down.
  get holdsPairing() { return this.paired || this.hasToken; }

  start() { this.open(); }

  // Pairs with a six-digit code; the answer arrives as a "paired" or "pairFailed" event.
  pair(code) {
    this.pendingCode = code;
    this.setState("pairing");
    if (this.socket && this.socket.readyState === WebSocket.OPEN && this.greeted) this.sendPair();
    else this.open();
  }

  // Ends the link and keeps the pairing: no tries of its own until reconnect().
  disconnect() {
    clearTimeout(this.retryTimer);
    this.nextTryAt = 0;
    this.close();
    this.sharing = false;
    this.setState(this.holdsPairing ? "paused" : "needCode");
  }

  // Drops the link and the token: the next link needs a code.
  forget() {
    forgetPairing();
    this.paired = false;
    clearTimeout(this.retryTimer);
    this.nextTryAt = 0;
    this.close();
    this.sharing = false;
    this.setState("needCode");
  }

  // Tries at once ("Reconnect", "Try now").
  reconnect() {
    this.attempt = 0;
    clearTimeout(this.retryTimer);
    this.nextTryAt = 0;
    this.open();
  }

  // This browser took a new name: a linked desktop hears it at once, another on the
  // next link (the name goes with every "pair" and "resume").
  rename() {
    if (this.up) this.send({ type: "renameDevice", name: deviceName() });
  }

  send(message) {
    if (!this.socket || this.socket.readyState !== WebSocket.OPEN) return false;
    this.socket.send(JSON.stringify(message));
    return true;
  }

  // Runs a tile; answers { status, message } ("offline" when the link is down).
  run(tile) {
    if (!this.up) return Promise.resolve({ status: "offline", message: `Offline — ${this.words.called} unreachable` });
    const id = requestId();
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        this.waiters.delete(id);
        resolve({ status: "failed", message: `Timed out waiting for ${this.words.the}` });
      }, constants.runTimeoutMs);
      this.waiters.set(id, (answer) => { clearTimeout(timer); resolve(answer); });
      if (!this.send({ type: "run", requestId: id, tile: withoutPicture(tile) })) {
        clearTimeout(timer);
        this.waiters.delete(id);
        resolve({ status: "offline", message: `Offline — ${this.words.called} unreachable` });
      }
    });
  }

  requestIcon(appPath) {
    this.send({ type: "getAppIcon", requestId: `${requestId()}_icon`, appPath });
  }

  // --- socket ---

  open() {
    this.close();
    clearTimeout(this.retryTimer);
    this.nextTryAt = 0;
    this.greeted = false;
    if (this.state !== "pairing") this.setState(this.paired ? "reconnecting" : "connecting");
    let socket;
    try {
      socket = new WebSocket(this.url);
    } catch {
      this.lost();
      return;
    }
    this.socket = socket;
    const attempt = { opened: false, timedOut: false };
    const openTimer = setTimeout(() => {
      if (socket.readyState === WebSocket.OPEN) return;
      attempt.timedOut = true;
      socket.close();
    }, constants.connectTimeoutMs);
    socket.onopen = () => {
      attempt.opened = true;
      this.problem = null;
      clearTimeout(openTimer);
    };
    socket.onmessage = (event) => this.receive(event.data);
    socket.onclose = () => {
      clearTimeout(openTimer);
      if (this.socket !== socket) return;
      this.problem = classifyLinkFailure(attempt);
      this.lost();
    };
  }

  close() {
    clearTimeout(this.pairTimer);
    if (!this.socket) return;
    const socket = this.socket;
    this.socket = null;
    socket.onclose = socket.onmessage = socket.onopen = null;
    socket.close();
  }

  lost() {
    this.socket = null;
    clearTimeout(this.pairTimer);
    const wasGreeted = this.greeted;
    this.greeted = false;
    this.sharing = false;
    if (this.state === "pairing") {
      this.pendingCode = null;
      this.setState(wasGreeted ? "needCode" : "unreachable");
      const { the } = this.words;
      this.emit("pairFailed", {
        error: wasGreeted ? `${capitalized(the)} didn’t respond. Check the code and Wi-Fi.` : `Couldn’t reach ${the} at ${location.host}`,
        problem: wasGreeted ? null : this.problem,
      });
      return;
    }
    if (this.paired || this.hasToken) {
      // A paired page keeps trying, and so does one that holds a token.
      const wait = reconnectDelayMs(++this.attempt);
      this.nextTryAt = Date.now() + wait;
      this.retryTimer = setTimeout(() => {
        this.nextTryAt = 0;
        this.open();
      }, wait);
      this.setState(wasGreeted ? "reconnecting" : "unreachable");
      this.emit("retry");
      return;
    }
    // Unpaired: nothing to come back to; a code opens a new socket.
    this.setState(wasGreeted ? "needCode" : "unreachable");
  }

  receive(text) {
    if (typeof text !== "string" || text.length > 16 * 1024 * 1024) return;
    let message;
    try { message = JSON.parse(text); } catch { return; }
    if (!message || typeof message !== "object" || Array.isArray(message)) return;
    const handler = this.handlers[message.type];
    if (handler) handler.call(this, message);
  }

  setState(state) {
    if (state === this.state) return;
    this.state = state;
    this.emit("state", { state });
  }

  emit(type, detail = {}) { this.dispatchEvent(new CustomEvent(type, { detail })); }

  sendPair() {
    const code = this.pendingCode;
    this.pendingCode = null;
    this.resuming = false;
    this.send({ type: "pair", code, device: deviceRecord() });
    this.armPairTimer();
  }

  sendResume(token) {
    this.resuming = true;
    this.resumingWith = token;
    this.send({ type: "resume", token, device: deviceRecord() });
    this.armPairTimer();
  }

  armPairTimer() {
    clearTimeout(this.pairTimer);
    this.pairTimer = setTimeout(() => {
      if (this.paired) return;
      this.close();
      this.setState("needCode");
      this.emit("pairFailed", { error: `${capitalized(this.words.the)} didn’t respond. Check the code and Wi-Fi.` });
    }, constants.pairTimeoutMs);
  }

  settlePaired(message) {
    const saved = loadPairing();
    const token = typeof message.token === "string" ? message.token : null;
    savePairing({
      desktopId: this.desktopId || saved.desktopId || "",
      desktopName: this.macName,
      desktopOs: this.desktopOs,
      token: token || (this.resuming ? this.resumingWith : null),
      // The token this page last came back with, offered once should the newest be refused.
      previousToken: this.resuming ? this.resumingWith : null,
    });
    this.paired = true;
    this.attempt = 0;
    this.triedPrevious = false;
    this.setState("connected");
    this.emit("paired", { resumed: this.resuming });
    this.send({ type: "requestSync" });
  }

  settleRefused(message) {
    const error = message.error == null ? "" : String(message.error);
    if (!this.resuming) {
      // A new pairing tried on a live link leaves that link as it was.
      this.setState(this.paired ? "connected" : "needCode");
      this.emit("pairFailed", { error });
      return;
    }
    const saved = loadPairing();
    if (!this.triedPrevious && saved.previousToken && saved.previousToken !== this.resumingWith) {
      this.triedPrevious = true;
      this.sendResume(saved.previousToken);
      return;
    }
    forgetPairing();
    this.paired = false;
    this.setState("needCode");
    this.emit("pairFailed", { error: error || EXPIRED, expired: true });
  }
}

// One function per message from the desktop.
Link.prototype.handlers = {
  hello(message) {
    const mac = message.mac && typeof message.mac === "object" ? message.mac : {};
    this.macName = mac.name == null ? "Mac" : String(mac.name);
    this.greetedName = this.macName;
    this.desktopId = mac.id == null ? "" : String(mac.id);
    this.desktopOs = typeof mac.os === "string" ? mac.os : null;
    this.greeted = true;
    this.emit("hello", { macName: this.macName });
    if (this.pendingCode) return this.sendPair();
    const saved = loadPairing();
    const same = saved.desktopId ? saved.desktopId === this.desktopId : saved.desktopName === this.macName;
    if (saved.token && same) return this.sendResume(saved.token);
    this.paired = false;
    this.setState("needCode");
  },
  pairResult(message) {
    clearTimeout(this.pairTimer);
    if (message.mac && typeof message.mac === "object" && message.mac.name != null) this.macName = String(message.mac.name);
    if (message.ok === true) this.settlePaired(message);
    else this.settleRefused(message);
  },
  deckSync(message) {
    if (!Array.isArray(message.decks)) return;
    this.decks = message.decks.filter((d) => d && typeof d === "object" && typeof d.id === "string");
    const active = message.activeDeckId == null ? "" : String(message.activeDeckId);
    if (active) this.activeDeckId = active;
    this.emit("decks", { activeDeckId: active });
  },
  forceDeck(message) {
    this.emit("forceDeck", { deckId: message.deckId == null ? "" : String(message.deckId) });
  },
  liveData(message) {
    if (!message.data || typeof message.data !== "object" || Array.isArray(message.data)) return;
    const data = {};
    for (const [key, value] of Object.entries(message.data)) data[key] = String(value);
    this.liveData = data;
    this.emit("liveData");
  },
  result(message) {
    const id = message.requestId == null ? "" : String(message.requestId);
    const waiter = this.waiters.get(id);
    if (!waiter) return;
    this.waiters.delete(id);
    waiter({
      status: message.status == null ? "failed" : String(message.status),
      message: message.message == null ? "" : String(message.message),
    });
  },
  appIconResult(message) {
    const bytes = typeof message.iconBytes === "string" ? message.iconBytes : null;
    this.emit("appIcon", { appPath: String(message.appPath ?? ""), bytes });
  },
  screenShareStarted(message) {
    const port = message.port ?? constants.screenSharePort;
    if (!Number.isInteger(port)) return;
    this.sharePort = port;
    this.shareTls = message.tls === true;
    this.sharing = true;
    this.emit("share");
  },
  screenShareStopped() {
    this.sharing = false;
    this.emit("share");
  },
  ping() { this.send({ type: "pong" }); },
};
