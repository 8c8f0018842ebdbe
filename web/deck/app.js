// The browser deck's start: the link to the desktop that served this page, the view
// it calls for (code entry, deck, screen), the sheet, the confirmation and the runs.
import { Link } from "./link.js";
import { PairingView } from "./pairing-view.js";
import { DeckView } from "./deck-view.js";
import { ScreenView } from "./screen-view.js";
import { toast, toastRun } from "./toast.js";
import { loadLooks } from "./looks.js";
import { keepScreenOn } from "./wake-lock.js";
import { buzz } from "./haptics.js";
import { constants } from "./constants.js";

// A code handed over in the address (#code=123456) pairs at once; it leaves the
// address so that a reload or a bookmark does not send it again.
function codeFromAddress() {
  const match = /(?:^#|&)code=(\d{6})(?:&|$)/.exec(location.hash);
  if (location.hash) history.replaceState(null, "", location.pathname + location.search);
  return match ? match[1] : null;
}

// A page served over https links over wss: the same certificate, the same encryption.
const link = new Link(`${location.protocol === "https:" ? "wss" : "ws"}://${location.host}`);
const feedback = { haptics: true };
const views = { pair: document.getElementById("pairView"), deck: document.getElementById("deckView"), screen: document.getElementById("screenView") };
let shown = "";
let deckMovedOnce = false; // the first decks after a pairing have chosen the page

const pairing = new PairingView(link);
const deck = new DeckView(link, { onRun: run, onOpenSheet: openSheet, feedback });
const screen = new ScreenView(link, { onClose: () => { screen.close(); show("deck"); } });

function show(name) {
  if (name === shown) return;
  shown = name;
  for (const [key, element] of Object.entries(views)) element.hidden = key !== name;
  keepScreenOn(name === "deck");
  if (name === "deck") deck.render();
}

// Which view the link's state calls for; the screen view stays until it is closed.
function followLink() {
  const state = link.state;
  if (link.paired || (link.hasToken && state !== "needCode")) {
    if (shown !== "screen") show("deck");
    deck.render();
    updateSheet();
    return;
  }
  show("pair");
  if (state === "unreachable") pairing.showStatus("Desktop unreachable", true);
  else if (state === "connecting" || state === "idle") pairing.showStatus("Connecting to Mac...");
  else if (state !== "pairing") pairing.showStatus(`Enter code shown on ${link.macName}`);
}

link.addEventListener("state", followLink);
link.addEventListener("hello", followLink);
link.addEventListener("paired", () => {
  pairing.settle();
  deck.tileStates.clear();
  deckMovedOnce = false;
});
link.addEventListener("pairFailed", (event) => {
  pairing.settle();
  const { error, expired } = event.detail;
  toast(error || "Pairing failed. Check the code and try again.", "warning", expired ? "lock_clock" : "close");
  if (expired) pairing.showStatus(error || "Pairing expired. Enter a new code.", true);
  followLink();
});

link.addEventListener("decks", (event) => {
  // The first decks after pairing open on the desktop's active one; later ones (a run
  // logged, an edit) leave the page where it is.
  if (!deckMovedOnce && event.detail.activeDeckId) {
    deckMovedOnce = true;
    deck.currentDeckId = event.detail.activeDeckId;
  }
  deck.render();
});
link.addEventListener("forceDeck", (event) => deck.moveTo(event.detail.deckId));
link.addEventListener("liveData", () => deck.render());
link.addEventListener("share", updateSheet);

// --- runs ---

const confirmDialog = document.getElementById("confirm");
function confirmRun(tile) {
  document.getElementById("confirmLabel").textContent = String(tile.label ?? "");
  const command = document.getElementById("confirmCommand");
  command.hidden = tile.actionType !== "shell";
  command.textContent = tile.actionType === "shell" ? String(tile.actionConfig?.command ?? "") : "";
  return new Promise((resolve) => {
    const finish = (answer) => {
      confirmDialog.onclose = null;
      if (confirmDialog.open) confirmDialog.close();
      resolve(answer);
    };
    document.getElementById("confirmRun").onclick = () => finish(true);
    document.getElementById("confirmCancel").onclick = () => finish(false);
    confirmDialog.onclose = () => finish(false); // Escape counts as no
    confirmDialog.showModal();
    document.getElementById("confirmCancel").focus();
  });
}

async function run(tile) {
  if (tile.requiresConfirmation && !(await confirmRun(tile))) return;
  if (feedback.haptics) buzz(10);
  if (!link.up) return toastRun({ status: "offline" });
  deck.setTileState(tile.id, "running");
  const answer = await link.run(tile);
  if (answer.status !== "offline") {
    deck.setTileState(tile.id, answer.status === "success" ? "success" : "failed");
    setTimeout(() => deck.setTileState(tile.id, "default"), constants.resultShownMs);
  }
  toastRun(answer);
  if (answer.status === "success" && tile.actionType === "switchPage") deck.moveTo(String(tile.actionConfig?.targetDeckId ?? ""));
}

// --- the bottom sheet ---

const sheet = document.getElementById("sheet");
function openSheet() {
  updateSheet();
  if (!sheet.open) sheet.showModal();
}

function updateSheet() {
  const up = link.up;
  document.getElementById("sheetMacName").textContent = link.macName;
  document.getElementById("sheetLink").classList.toggle("up", up);
  document.getElementById("sheetLinkText").textContent = up ? "Connected" : "Not connected";
  const live = link.sharing;
  document.getElementById("sheetScreenIcon").textContent = live ? "cast_connected" : "cast";
  document.getElementById("sheetScreenIcon").className = `icon ${live ? "teal" : "orange"}`;
  document.getElementById("sheetScreenTitle").textContent = live ? "View Mac Screen" : "Screen Share";
  document.getElementById("sheetScreenSubtitle").textContent = live
    ? "Live stream ready · tap to open"
    : up ? "Request screen sharing from Mac" : "Connect to Mac first";
  document.getElementById("sheetScreenBadge").hidden = !live;
  document.getElementById("sheetScreenChevron").hidden = live;
  document.getElementById("sheetScreen").disabled = !up;
  const linkButton = document.getElementById("sheetLinkButton");
  linkButton.textContent = up ? "Disconnect" : "Reconnect";
  linkButton.classList.toggle("reconnect", !up);
}

sheet.addEventListener("click", (event) => {
  if (event.target === sheet) sheet.close(); // a tap on the backdrop
});
document.getElementById("sheetPairNew").addEventListener("click", () => {
  sheet.close();
  link.disconnect();
  show("pair");
});
document.getElementById("sheetScreen").addEventListener("click", () => {
  sheet.close();
  show("screen");
  screen.open();
});
document.getElementById("sheetLinkButton").addEventListener("click", () => {
  sheet.close();
  if (link.up) {
    link.disconnect();
    show("pair");
  } else {
    link.reconnect();
  }
});

// --- start ---

if ("serviceWorker" in navigator) {
  navigator.serviceWorker.register("/deck/sw.js", { scope: "/deck" }).catch(() => {});
}

loadLooks().then(() => { if (shown === "deck") deck.render(); });
const code = codeFromAddress();
followLink();
if (code) pairing.submit(code);
else link.start();
