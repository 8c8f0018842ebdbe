// The colours and symbols tiles are drawn with, as the phone app draws them.
const PALETTE = {
  coral: "#ff6b5a", blue: "#4f8cff", violet: "#8b5cf6", amber: "#ff9e0b", red: "#ef4444",
  orange: "#f97316", green: "#22c55e", pink: "#ec4899", ink: "#2a3450",
};
const TEAL = "#18d2c2";
const CORAL = "#ff6b5a";

// Slot palette of the neo-brutalism theme, indexed by position.
export const NEO_PALETTE = ["#ff90e8", "#ffc900", "#22a094", "#ff6b00", "#8250df", "#90ffa8", "#f44336", "#0052ff"];

export const THEMES = ["default", "neon", "minimal", "arcade", "cartoon", "neo_brutalism", "hologram", "streamdeck", "retro", "sketch", "emoji"];

const EMOJI = {
  apps: "📱", public: "🌍", terminal: "💻", play_arrow_rounded: "▶️", volume_up: "🔊", volume_down: "🔉",
  volume_off: "🔇", mic: "🎤", keyboard_command_key: "⌨️", bolt: "⚡", lightbulb: "💡", home: "🏠",
  star: "⭐", favorite: "❤️", rocket_launch: "🚀", videocam: "📷",
};

export function emojiFor(icon) { return EMOJI[icon] || "✨"; }

// A tile's colour text to its accent: a palette name, "#" with 6 or 8 hex digits
// (8: alpha first), "#" with 3 digits is read unchanged (so alpha 0); else teal.
export function accentFor(color) {
  if (typeof color !== "string") return TEAL;
  if (Object.hasOwn(PALETTE, color)) return PALETTE[color];
  const hex = color.startsWith("#") ? color.slice(1) : "";
  if (!/^[0-9a-fA-F]+$/.test(hex)) return TEAL;
  if (hex.length <= 6) {
    const value = parseInt(hex, 16);
    const alpha = hex.length === 6 ? 1 : 0;
    return `rgba(${(value >> 16) & 255}, ${(value >> 8) & 255}, ${value & 255}, ${alpha})`;
  }
  if (hex.length === 8) {
    const value = parseInt(hex, 16);
    return `rgba(${(value >> 16) & 255}, ${(value >> 8) & 255}, ${value & 255}, ${((value >>> 24) & 255) / 255})`;
  }
  return TEAL;
}

// The live state of the microphone, camera and recording kinds takes over the face.
export function faceOf(tile, liveData) {
  const face = { label: String(tile.label ?? ""), icon: String(tile.icon ?? ""), accent: accentFor(tile.color) };
  switch (tile.actionType) {
    case "muteMic": {
      const muted = liveData.muteMic === "true";
      return { ...face, label: muted ? "Unmute Mic" : "Mute Mic", icon: muted ? "micOff" : "mic" };
    }
    case "toggleCamera": {
      const on = liveData.toggleCamera !== "false";
      return { ...face, label: on ? "Camera Off" : "Camera On", icon: on ? "video" : "videoOff" };
    }
    case "toggleRecording": {
      const recording = liveData.toggleRecording === "true";
      return recording ? { ...face, label: "Stop Recording", icon: "stop", accent: CORAL } : { ...face, label: "Start Recording", icon: "video" };
    }
    default:
      return face;
  }
}

let glyphs = {};
// The desktop's table of icon names to font ligatures.
export async function loadGlyphs() {
  try {
    const answer = await fetch("/deck/icons.json");
    if (answer.ok) glyphs = await answer.json();
  } catch { /* drawn with the fallback symbol */ }
}
export function glyphFor(icon) { return Object.hasOwn(glyphs, icon) ? glyphs[icon] : "bolt"; }
