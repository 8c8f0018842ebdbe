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
import { describeLinkProblem } from "./link-problem.js";
import { chooseName, deviceName } from "./device.js";
import { capitalized } from "./words.js";

// A code handed over in the address (#code=123456) pairs at once; it leaves the
// address so that a reload or a bookmark does not send it again.
function codeFromAddress() {
  const match = /(?:^#|&)code=(\d{6})(?:&|$)/.exec(location.hash);
  if (location.hash) history.replaceState(null, "", location.pathname + location.search);
  return match ? match[1] : null;
}

const HAPTICS_KEY = "orvane.deck.haptics";
function storedHaptics() {
  try { return localStorage.getItem(HAPTICS_KEY) !== "off"; } catch { return true; }
}

// A page served over https links over wss: the same certificate, the same encryption.
const link = new Link(`${location.protocol === "https:" ? "wss" : "ws"}://${location.host}`);
const feedback = { haptics: storedHaptics() };
const views = { pair: document.getElementById("pairView"), deck: document.getElementById("deckView"), screen: document.getElementById("screenView") };
let shown = "";
let deckMovedOnce = false; // the first decks after a pairing have chosen the page
// "Pair a new …" was chosen: the keypad stays until a pairing or "Back".
let pairingAnew = false;

const pairing = new PairingView(link);
const deck = new DeckView(link, { onRun: run, onOpenSheet: openSheet, feedback });
const screen = new ScreenView(link, { onClose: () => { screen.close(); show("deck"); } });

function show(name) {
  if (name === shown) return;
  shown = name;
  document.body.dataset.view = name;
  for (const [key, element] of Object.entries(views)) element.hidden = key !== name;
  keepScreenOn(name === "deck");
  if (name === "deck") deck.render();
}

// The texts that name the desktop: "Mac" only for a Mac (words.js).
function nameTheDesktop() {
  const words = link.words;
  const text = (id, value) => { document.getElementById(id).textContent = value; };
  text("pairBusyText", `Connecting to ${words.called}...`);
  text("sheetPairTitle", `Pair a new ${words.noun}`);
  text("sheetForget", `Forget this ${words.noun}`);
  text("screenTitle", capitalized(words.screen));
  text("screenWaiting", `Waiting for ${words.screen}...`);
  text("screenTextLabel", `Text to type on ${words.called}`);
  views.screen.setAttribute("aria-label", capitalized(words.screen));
  document.getElementById("screenImage").alt = capitalized(words.screen);
  document.getElementById("screenText").placeholder = `Type on ${words.called}`;
  text("confirmDesktop", words.called);
  text("forgetTitle", `Forget ${words.called}?`);
  text("forgetDetail", `This phone will need a new code from ${words.called} to connect again.`);
}

// Which view the link's state calls for; the screen view stays until it is closed.
// While the page holds a pairing the deck stays, dimmed, through a lost link; the
// code entry comes only when the desktop ended the pairing or the user asks for it.
function followLink() {
  const state = link.state;
  nameTheDesktop();
  pairing.showBack(pairingAnew);
  if (!pairingAnew && link.holdsPairing && state !== "needCode") {
    if (shown !== "screen") show("deck");
    deck.render();
    updateBanner();
    updateSheet();
    return;
  }
  updateBanner();
  show("pair");
  if (state === "unreachable") pairing.showStatus("Desktop unreachable", true);
  else if (state === "connecting" || state === "idle") pairing.showStatus(`Connecting to ${link.words.called}...`);
  else if (state !== "pairing") pairing.showStatus(`Enter code shown on ${link.macName}`);
}

link.addEventListener("state", followLink);
link.addEventListener("hello", followLink);
link.addEventListener("retry", updateBanner);
link.addEventListener("paired", () => {
  pairing.settle();
  pairingAnew = false;
  deck.tileStates.clear();
  deckMovedOnce = false;
  followLink();
});
link.addEventListener("pairFailed", (event) => {
  pairing.settle();
  const { error, expired, problem } = event.detail;
  // The name is known only from a desktop that greeted this page before.
  if (problem) pairing.showProblem(describeLinkProblem(problem, { name: link.greetedName, host: location.host }));
  toast(error || "Pairing failed. Check the code and try again.", "warning", expired ? "lock_clock" : "close");
  followLink();
  if (expired) pairing.showStatus(error || "Pairing expired. Enter a new code.", true);
});
pairing.onBack = () => {
  pairingAnew = false;
  pairing.clear();
  followLink();
};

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

// --- the link banner: over the dimmed deck while the link is down ---

const banner = document.getElementById("linkBanner");
let bannerTimer = 0;
function updateBanner() {
  clearInterval(bannerTimer);
  const down = link.holdsPairing && !link.up && !pairingAnew && link.state !== "needCode";
  banner.hidden = !down;
  if (!down) return;
  const paused = link.state === "paused";
  const { called } = link.words;
  document.getElementById("linkBannerSpinner").hidden = paused;
  document.getElementById("linkBannerTitle").textContent = paused ? "Disconnected" : "Reconnecting…";
  document.getElementById("linkBannerAction").textContent = paused ? "Reconnect" : "Try now";
  const detail = document.getElementById("linkBannerDetail");
  const say = () => {
    if (paused) detail.textContent = `This phone keeps its pairing with ${called}.`;
    else if (link.nextTryAt > 0) {
      const seconds = Math.max(1, Math.ceil((link.nextTryAt - Date.now()) / 1000));
      detail.textContent = `${capitalized(called)} is out of reach. Next try in ${seconds} s`;
    } else detail.textContent = `Trying to reach ${called}…`;
  };
  say();
  if (!paused && link.nextTryAt > 0) bannerTimer = setInterval(say, 250);
}
document.getElementById("linkBannerAction").addEventListener("click", () => link.reconnect());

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
  if (!link.up) return toastRun({ status: "offline", message: `Offline — ${link.words.called} unreachable` });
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
const settingsPanel = document.getElementById("sheetSettingsPanel");
function showSettings(on) {
  settingsPanel.hidden = !on;
  document.getElementById("sheetMain").hidden = on;
  if (on) {
    document.getElementById("phoneName").value = deviceName();
    document.getElementById("hapticsSwitch").checked = feedback.haptics;
    document.getElementById("phoneName").focus();
  }
}

function openSheet() {
  showSettings(false);
  updateSheet();
  if (!sheet.open) sheet.showModal();
}

function updateSheet() {
  const up = link.up;
  const { called } = link.words;
  document.getElementById("sheetMacName").textContent = link.macName;
  document.getElementById("sheetLink").classList.toggle("up", up);
  document.getElementById("sheetLinkText").textContent = up ? "Connected" : "Not connected";
  const live = link.sharing;
  document.getElementById("sheetScreenIcon").textContent = live ? "cast_connected" : "cast";
  document.getElementById("sheetScreenIcon").className = `icon ${live ? "teal" : "orange"}`;
  document.getElementById("sheetScreenTitle").textContent = live
    ? (link.words.mac ? "View Mac Screen" : `View ${link.words.screen}`) : "Screen Share";
  document.getElementById("sheetScreenSubtitle").textContent = live
    ? "Live stream ready · tap to open"
    : up ? `Request screen sharing from ${called}` : `Connect to ${called} first`;
  document.getElementById("sheetScreenBadge").hidden = !live;
  document.getElementById("sheetScreenChevron").hidden = live;
  document.getElementById("sheetScreen").disabled = !up;
  document.getElementById("sheetSettingsSubtitle").textContent = deviceName();
  document.getElementById("sheetForget").hidden = !link.holdsPairing;
  const linkButton = document.getElementById("sheetLinkButton");
  linkButton.textContent = up ? "Disconnect" : "Reconnect";
  linkButton.classList.toggle("reconnect", !up);
}

sheet.addEventListener("click", (event) => {
  if (event.target === sheet) sheet.close(); // a tap on the backdrop
});
document.getElementById("sheetPairNew").addEventListener("click", () => {
  // The pairing held stays until a new one takes its place.
  sheet.close();
  pairingAnew = true;
  pairing.clear();
  followLink();
});
document.getElementById("sheetScreen").addEventListener("click", () => {
  sheet.close();
  show("screen");
  screen.open();
});
document.getElementById("sheetSettings").addEventListener("click", () => showSettings(true));
document.getElementById("settingsBack").addEventListener("click", () => settingsPanel.requestSubmit());
settingsPanel.addEventListener("submit", (event) => {
  event.preventDefault();
  const before = deviceName();
  chooseName(document.getElementById("phoneName").value);
  if (deviceName() !== before) link.rename();
  feedback.haptics = document.getElementById("hapticsSwitch").checked;
  try { localStorage.setItem(HAPTICS_KEY, feedback.haptics ? "on" : "off"); } catch { /* kept for this visit */ }
  showSettings(false);
  updateSheet();
});
document.getElementById("sheetLinkButton").addEventListener("click", () => {
  sheet.close();
  if (link.up) link.disconnect();
  else link.reconnect();
});

const forgetDialog = document.getElementById("forgetConfirm");
document.getElementById("sheetForget").addEventListener("click", () => {
  sheet.close();
  forgetDialog.showModal();
  document.getElementById("forgetCancel").focus();
});
document.getElementById("forgetCancel").addEventListener("click", () => forgetDialog.close());
document.getElementById("forgetYes").addEventListener("click", () => {
  forgetDialog.close();
  pairingAnew = false;
  pairing.clear();
  link.forget();
  link.start(); // the code entry greets the desktop again, so a code goes out at once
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
