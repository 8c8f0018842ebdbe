// One tile button: its themed face, run state, lock badge and press feedback.
import { applyFrame, emojiFor, faceOf, frameIn, liveValueOf, glyphFor, paint, slotColor, themeLook } from "./looks.js";
import { buzz } from "./haptics.js";

const STATE_WORDS = { running: "running", success: "done", failed: "failed", disabled: "offline" };

function span(className, text) {
  const element = document.createElement("span");
  element.className = className;
  if (text !== undefined) element.textContent = text;
  return element;
}

function symbol(icon, className = "icon tile-symbol") {
  const glyph = span(className, glyphFor(icon));
  glyph.setAttribute("aria-hidden", "true");
  return glyph;
}

// Base64 pictures only, typed by their first bytes; anything else is not drawn.
function pictureUrl(base64) {
  if (typeof base64 !== "string" || base64.length < 8 || !/^[A-Za-z0-9+/=\s]+$/.test(base64)) return null;
  const type = base64.startsWith("/9j/") ? "jpeg" : base64.startsWith("R0lGOD") ? "gif" : base64.startsWith("iVBOR") ? "png" : null;
  return type ? `data:image/${type};base64,${base64.replace(/\s+/g, "")}` : null;
}

function picture(url) {
  const image = document.createElement("img");
  image.className = "tile-picture";
  image.alt = "";
  image.src = url;
  image.draggable = false;
  return image;
}

function modulo(value, by) { return ((value % by) + by) % by; }

// The centre of the tile for its theme's layout and its state; `custom` is its own
// picture's URL.
function content(tile, face, layout, state, custom, liveData, appIcon) {
  const box = span("tile-content");
  if (state === "running") {
    box.append(span("tile-spinner"));
    return box;
  }
  if (state === "success" || state === "failed") {
    const mark = span("icon tile-mark", state === "success" ? "check" : "close");
    mark.setAttribute("aria-hidden", "true");
    box.append(mark);
    return box;
  }
  const config = tile.actionConfig && typeof tile.actionConfig === "object" ? tile.actionConfig : {};
  const app = tile.actionType === "openApp" && typeof config.appPath === "string" && config.appPath ? appIcon : null;
  if (layout === "streamDeck") {
    if (custom) {
      box.append(picture(custom));
      return box;
    }
    const live = liveValueOf(tile, liveData);
    if (live !== undefined && live !== "") {
      const column = span("tile-live");
      column.append(symbol(face.icon), span("tile-live-value", live));
      box.append(column);
    } else if (app) {
      box.append(picture(app));
    } else {
      box.append(symbol(face.icon));
    }
    box.append(span("tile-label", face.label));
    return box;
  }
  if (custom) box.append(picture(custom));
  else if (app) box.append(picture(app));
  else if (layout === "emoji") box.append(span("tile-emoji", emojiFor(face.icon)));
  else box.append(symbol(face.icon));
  return box;
}

// Builds the button; `onTap(tile)` runs on a completed tap while enabled.
export function tileButton(tile, { theme, state, offline, liveData, appIcon, feedback, onTap }) {
  const look = themeLook(theme);
  const layout = look && typeof look.layout === "string" ? look.layout : "symbol";
  const shownState = offline ? "disabled" : state || "default";
  const face = faceOf(tile, liveData);
  const button = document.createElement("button");
  button.type = "button";
  button.className = `tile layout-${layout}`;
  if (offline) button.classList.add("disabled");
  const position = Number.isInteger(tile.position) ? tile.position : 0;
  const ownColors = { "--accent": face.accent, "--neo": slotColor(position), "--neo-next": slotColor(position, 1) };
  for (const [name, value] of Object.entries(ownColors)) if (value) button.style.setProperty(name, value);
  if (look) button.style.setProperty("--symbol", paint(look.symbol));
  const config = tile.actionConfig && typeof tile.actionConfig === "object" ? tile.actionConfig : {};
  const custom = pictureUrl(config.customImageBase64);
  // The theme's frame, drawn again as a finger presses and lets go.
  const frame = (pressed) => (look ? frameIn(look, { state: shownState, pressed, picture: !!custom }) : null);
  const rest = frame(false);
  if (rest) applyFrame(button, rest);

  const parts = [face.label || "Tile"];
  if (STATE_WORDS[shownState]) parts.push(STATE_WORDS[shownState]);
  if (tile.requiresConfirmation) parts.push("asks first");
  button.setAttribute("aria-label", parts.join(", "));
  if (offline) button.setAttribute("aria-disabled", "true");
  button.dataset.tileId = String(tile.id);
  button.dataset.state = shownState;

  if (rest && typeof rest.gloss === "string" && rest.gloss !== "none") {
    button.append(span(`tile-gloss gloss-${rest.gloss}`));
  }
  if (rest && rest.pattern) {
    const pattern = span(`tile-pattern pattern-${modulo(position, 6)}`);
    pattern.style.backgroundColor = paint(rest.pattern.color);
    button.append(pattern);
  }
  button.append(content(tile, face, layout, shownState, custom, liveData, appIcon));
  if (tile.requiresConfirmation && shownState !== "running") {
    const lock = span("tile-lock");
    lock.append(symbol("lock", "icon"));
    button.append(lock);
  }

  const press = (on) => {
    button.classList.toggle("pressed", on);
    if (rest) applyFrame(button, frame(on));
  };
  const release = () => {
    if (!button.classList.contains("pressed")) return;
    press(false);
    if (feedback.haptics) buzz(8);
  };
  button.addEventListener("pointerdown", () => {
    if (offline) return;
    press(true);
    if (feedback.haptics) buzz(20);
  });
  button.addEventListener("pointerup", release);
  button.addEventListener("pointercancel", release);
  button.addEventListener("pointerleave", release);
  button.addEventListener("click", () => {
    if (!offline) onTap(tile);
  });
  return button;
}
