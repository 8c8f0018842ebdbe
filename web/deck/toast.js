// The one toast: a new one replaces the old at once; read out through its live region.
const SHOWN_MS = 2200;
let hideTimer = 0;

// kind: "success", "offline", "failed", "warning" or "" (plain).
export function toast(text, kind = "", icon = "") {
  const box = document.getElementById("toast");
  clearTimeout(hideTimer);
  box.className = "toast";
  box.replaceChildren();
  if (icon) {
    const glyph = document.createElement("span");
    glyph.className = "icon";
    glyph.setAttribute("aria-hidden", "true");
    glyph.textContent = icon;
    box.append(glyph);
  }
  const words = document.createElement("span");
  words.className = "toast-text";
  words.textContent = text;
  box.append(words);
  // Next frame, so a toast replacing another still animates in and is announced.
  requestAnimationFrame(() => {
    box.className = `toast shown ${kind}`.trim();
  });
  hideTimer = setTimeout(() => { box.className = "toast"; }, SHOWN_MS);
}

// The result toast of a run, by its status.
export function toastRun(answer) {
  if (answer.status === "success") toast(answer.message, "success", "check");
  else if (answer.status === "offline") toast(answer.message, "offline", "wifi_off");
  else toast(answer.message, "failed", "close");
}
