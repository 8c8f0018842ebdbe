// The colours, symbols and theme frames tiles are drawn with. The desktop serves
// them from the phone app's own tables (/deck/looks.json, /deck/icons.json), so the
// page keeps no copy; until they are in, or without them, every tile is drawn in
// the default look of themes.css.
let looks = {};
let glyphs = {};

function objectOr(value, fallback = {}) {
  return value !== null && typeof value === "object" && !Array.isArray(value) ? value : fallback;
}
function entry(table, key) { return Object.hasOwn(objectOr(table), key) ? table[key] : undefined; }

async function fetchTable(path) {
  try {
    const answer = await fetch(path);
    if (answer.ok) return objectOr(await answer.json());
  } catch { /* drawn in the default look */ }
  return {};
}

// Fetches both tables; the caller draws again once they are in.
export async function loadLooks() {
  [looks, glyphs] = await Promise.all([fetchTable("/deck/looks.json"), fetchTable("/deck/icons.json")]);
}

export function glyphFor(icon) { return typeof entry(glyphs, icon) === "string" ? glyphs[icon] : "bolt"; }

export function emojiFor(icon) {
  const emoji = entry(looks.emoji, icon);
  return typeof emoji === "string" ? emoji : String(looks.emojiFallback ?? "");
}

// A tile's colour text to its accent: a named colour, "#" with 6 or 8 hex digits
// (8: alpha first), "#" with 3 digits is read unchanged (so alpha 0); else the
// default accent (none without the tables: the style sheet's).
export function accentFor(color) {
  const fallback = typeof looks.defaultAccent === "string" ? looks.defaultAccent : null;
  if (typeof color !== "string") return fallback;
  const named = entry(looks.colors, color);
  if (typeof named === "string") return named;
  const hex = color.startsWith("#") ? color.slice(1) : "";
  if (!/^[0-9a-fA-F]+$/.test(hex)) return fallback;
  if (hex.length <= 6) {
    const value = parseInt(hex, 16);
    const alpha = hex.length === 6 ? 1 : 0;
    return `rgba(${(value >> 16) & 255}, ${(value >> 8) & 255}, ${value & 255}, ${alpha})`;
  }
  if (hex.length === 8) {
    const value = parseInt(hex, 16);
    return `rgba(${(value >> 16) & 255}, ${(value >> 8) & 255}, ${value & 255}, ${((value >>> 24) & 255) / 255})`;
  }
  return fallback;
}

// A plugin's live value for its tile: kept under the tile's own id, as every tile of
// a plugin has a state of its own.
export function liveValueOf(tile, liveData) {
  return tile.actionType === "plugin" ? liveData[`plugin:${tile.id}`] : liveData[tile.actionType];
}

// The live state of a toggle kind takes over the face; a plugin may set its tile's
// label and icon.
export function faceOf(tile, liveData) {
  const face = { label: String(tile.label ?? ""), icon: String(tile.icon ?? ""), accent: accentFor(tile.color) };
  if (tile.actionType === "plugin") {
    const label = liveData[`plugin:${tile.id}:label`];
    const icon = liveData[`plugin:${tile.id}:icon`];
    if (typeof label === "string" && label) face.label = label;
    if (typeof icon === "string" && icon) face.icon = icon;
    return face;
  }
  const toggle = objectOr(entry(looks.toggles, tile.actionType), null);
  if (!toggle) return face;
  const state = liveData[tile.actionType];
  const on = toggle.onUnlessFalse ? state !== "false" : state === "true";
  const shown = objectOr(on ? toggle.on : toggle.off);
  return {
    label: typeof shown.label === "string" ? shown.label : face.label,
    icon: typeof shown.icon === "string" ? shown.icon : face.icon,
    accent: typeof shown.accent === "string" ? shown.accent : face.accent,
  };
}

// The neo-brutalism colour of a slot (and, with `step`, of the slots after it).
export function slotColor(position, step = 0) {
  const colors = Array.isArray(looks.slotColors) ? looks.slotColors : [];
  if (!colors.length) return null;
  const at = (((position + step) % colors.length) + colors.length) % colors.length;
  return typeof colors[at] === "string" ? colors[at] : null;
}

// The look of a deck's theme ({layout, symbol, frame, states}; an unknown theme is
// drawn in the default one), or none without the tables.
export function themeLook(theme) {
  const themes = Array.isArray(looks.themes) ? looks.themes : [];
  return objectOr(entry(looks.looks, themes.includes(theme) ? theme : "default"), null);
}

// The frame in a state: the run's outcome or "disabled" laid over it, then the
// press, then the tile's own picture.
export function frameIn(look, { state, pressed, picture }) {
  const states = objectOr(look.states);
  return Object.assign({}, objectOr(look.frame), objectOr(entry(states, state)),
    pressed ? objectOr(states.pressed) : {}, picture ? objectOr(states.picture) : {});
}

const OWN = { accent: "var(--shown-accent)", slot: "var(--neo)", nextSlot: "var(--neo-next)" };

// A served colour as CSS: a colour text, or one of the tile's own at an alpha.
export function paint(color) {
  if (typeof color === "string") return color;
  const own = objectOr(color);
  const base = entry(OWN, own.own);
  if (!base) return "transparent";
  if (typeof own.alpha !== "number") return base;
  return `color-mix(in srgb, ${base} ${Math.round(own.alpha * 1000) / 10}%, transparent)`;
}

// Draws a frame's corners, fill, border (or bevel) and shadows on the tile.
export function applyFrame(element, frame) {
  const style = element.style;
  style.borderRadius = `${Number(frame.radius) || 0}px`;
  const gradient = Array.isArray(frame.gradient) ? frame.gradient : null;
  style.background = gradient ? `linear-gradient(135deg, ${paint(gradient[0])}, ${paint(gradient[1])})` : paint(frame.fill);
  const bevel = objectOr(frame.bevel, null);
  if (bevel) {
    const [light, dark] = [paint(bevel.topLeft), paint(bevel.bottomRight)];
    style.border = `${Number(bevel.width) || 0}px solid`;
    style.borderColor = `${light} ${dark} ${dark} ${light}`;
  } else {
    const width = Number(frame.borderWidth) || 0;
    style.border = width > 0 ? `${width}px solid ${paint(frame.borderColor)}` : "none";
  }
  const shadows = (Array.isArray(frame.shadows) ? frame.shadows : []).map(objectOr).map((s) =>
    `${Number(s.x) || 0}px ${Number(s.y) || 0}px ${Number(s.blur) || 0}px ${Number(s.spread) || 0}px ${paint(s.color)}`);
  style.boxShadow = shadows.length ? shadows.join(", ") : "none";
}
