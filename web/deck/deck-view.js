// The deck pages: one page per deck side by side (swiped, snapped), eight slots each,
// page markers, the status dot, and an upward fling that opens the sheet.
import { tileButton } from "./tile-view.js";

const SLOTS = 8;
const FLING_PX_PER_S = 300;

export class DeckView {
  constructor(link, { onRun, onOpenSheet, feedback }) {
    this.link = link;
    this.onRun = onRun;
    this.onOpenSheet = onOpenSheet;
    this.feedback = feedback;
    this.tileStates = new Map();
    this.appIcons = new Map(); // appPath → data URL, or null while asked / when none
    this.currentDeckId = "";
    this.pages = document.getElementById("pages");
    this.markers = document.getElementById("markers");
    this.pageName = document.getElementById("pageName");
    this.dot = document.getElementById("statusDot");
    this.dot.addEventListener("click", () => this.onOpenSheet());
    this.pages.addEventListener("scroll", () => this.followScroll(), { passive: true });
    this.watchFling();
    document.addEventListener("keydown", (event) => this.turnPageByKey(event));
    new ResizeObserver(() => this.showCurrent()).observe(this.pages);
    link.addEventListener("appIcon", (event) => {
      const { appPath, bytes } = event.detail;
      this.appIcons.set(appPath, bytes && /^[A-Za-z0-9+/=]+$/.test(bytes) ? `data:image/png;base64,${bytes}` : null);
      this.render();
    });
  }

  setTileState(tileId, state) {
    if (state === "default") this.tileStates.delete(tileId);
    else this.tileStates.set(tileId, state);
    this.render();
  }

  // Shows the deck's page (a "forceDeck", a page-switching tile, the first decks).
  moveTo(deckId) {
    if (!this.link.decks.some((d) => d.id === deckId)) return;
    this.currentDeckId = deckId;
    this.showCurrent();
    this.renderMarkers();
  }

  // Redraws from the link's decks; the page shown stays where it is.
  render() {
    const decks = this.link.decks;
    if (this.pages.children.length === decks.length) this.followScroll();
    if (!decks.some((d) => d.id === this.currentDeckId)) this.currentDeckId = decks.length ? decks[0].id : "";
    const offline = !this.link.up;
    // Buttons are drawn anew; keyboard focus stays on the tile it was on.
    const focused = document.activeElement?.dataset?.tileId;
    this.dot.classList.toggle("up", !offline);
    this.dot.setAttribute("aria-label", offline ? "Not connected. Open the menu" : "Connected. Open the menu");
    this.pages.replaceChildren(...decks.map((deck, index) => this.page(deck, index, decks.length, offline)));
    this.renderMarkers();
    this.showCurrent();
    if (focused) this.pages.querySelector(`[data-tile-id="${CSS.escape(focused)}"]`)?.focus({ preventScroll: true });
  }

  page(deck, index, count, offline) {
    const page = document.createElement("div");
    page.className = "page";
    page.dataset.deckId = deck.id;
    page.setAttribute("role", "group");
    page.setAttribute("aria-roledescription", "page");
    page.setAttribute("aria-label", `${deck.name ?? "Deck"}, page ${index + 1} of ${count}`);
    const tiles = (Array.isArray(deck.tiles) ? deck.tiles : [])
      .filter((t) => t && typeof t === "object" && t.id != null)
      .sort((a, b) => (a.position ?? 0) - (b.position ?? 0));
    for (let slot = 0; slot < SLOTS; slot++) {
      const cell = document.createElement("div");
      cell.className = "slot";
      const tile = tiles.find((t) => (t.position ?? 0) === slot);
      if (tile) cell.append(this.tile(tile, deck.theme, offline));
      else {
        const empty = document.createElement("div");
        empty.className = "empty-slot";
        cell.append(empty);
      }
      page.append(cell);
    }
    if (!tiles.some((t) => Number.isInteger(t.position ?? 0) && (t.position ?? 0) >= 0 && (t.position ?? 0) < SLOTS)) {
      const hint = document.createElement("p");
      hint.className = "empty-page";
      hint.textContent = `No tiles on this page yet. Add them in Orvane on your ${this.link.words.noun}: drag an action onto the phone there.`;
      page.append(hint);
    }
    return page;
  }

  tile(tile, theme, offline) {
    const appPath = tile.actionType === "openApp" && tile.actionConfig ? tile.actionConfig.appPath : null;
    if (typeof appPath === "string" && appPath && !this.appIcons.has(appPath) && this.link.up) {
      this.appIcons.set(appPath, null);
      this.link.requestIcon(appPath);
    }
    return tileButton(tile, {
      theme: typeof theme === "string" ? theme : "default",
      state: this.tileStates.get(tile.id),
      offline,
      liveData: this.link.liveData,
      appIcon: typeof appPath === "string" ? this.appIcons.get(appPath) : null,
      feedback: this.feedback,
      onTap: this.onRun,
    });
  }

  // The page's name with its markers (the markers only with more than one page).
  renderMarkers() {
    const decks = this.link.decks;
    const index = decks.findIndex((d) => d.id === this.currentDeckId);
    const current = decks[index];
    this.pageName.textContent = current ? String(current.name ?? "") : "";
    this.pageName.setAttribute("aria-label", current && decks.length > 1
      ? `Page ${index + 1} of ${decks.length}: ${this.pageName.textContent}` : `Page: ${this.pageName.textContent}`);
    this.markers.replaceChildren();
    if (decks.length < 2) return;
    for (const deck of decks) {
      const marker = document.createElement("span");
      marker.className = deck.id === this.currentDeckId ? "marker active" : "marker";
      this.markers.append(marker);
    }
  }

  showCurrent() {
    const index = this.link.decks.findIndex((d) => d.id === this.currentDeckId);
    if (index >= 0) this.pages.scrollTo({ left: index * this.pages.clientWidth, behavior: "instant" });
  }

  // The page nearest to the scroll position is the current deck, at once: a redraw
  // right after a swipe must not send the pages back to the deck shown before it.
  followScroll() {
    const width = this.pages.clientWidth || 1;
    const deck = this.link.decks[Math.round(this.pages.scrollLeft / width)];
    if (deck && deck.id !== this.currentDeckId) {
      this.currentDeckId = deck.id;
      this.renderMarkers();
    }
  }

  // The arrow keys turn the page (a keyboard's swipe) and take the focus to the new
  // page's first tile; not while a dialog or a text box has the keys.
  turnPageByKey(event) {
    const step = event.key === "ArrowRight" ? 1 : event.key === "ArrowLeft" ? -1 : 0;
    if (!step || !this.pages.offsetParent || document.querySelector("dialog[open]")) return;
    if (event.target.closest?.("input, textarea, [contenteditable]")) return;
    const decks = this.link.decks;
    const index = decks.findIndex((d) => d.id === this.currentDeckId) + step;
    event.preventDefault(); // the pages do not scroll by themselves either
    if (index < 0 || index >= decks.length) return;
    this.moveTo(decks[index].id);
    this.pages.children[index]?.querySelector(".tile")?.focus({ preventScroll: true });
  }

  watchFling() {
    let start = null;
    this.pages.addEventListener("pointerdown", (event) => { start = { y: event.clientY, t: event.timeStamp }; });
    this.pages.addEventListener("pointerup", (event) => {
      if (!start) return;
      const rise = start.y - event.clientY;
      const seconds = Math.max(0.001, (event.timeStamp - start.t) / 1000);
      start = null;
      if (rise > 40 && rise / seconds > FLING_PX_PER_S) this.onOpenSheet();
    });
  }
}
