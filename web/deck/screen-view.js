// The desktop's screen in the page: its MJPEG stream read frame by frame into an
// image, taps and long presses as clicks, the wheel and two-finger drags as
// scrolling, typed text, and the frames a second that arrive.
import { readMjpeg } from "./mjpeg-reader.js";

const LONG_PRESS_MS = 500;
const MOVE_SLOP_PX = 10;
// Wheel pixels per scroll step the desktop takes (it turns one step into three clicks).
const WHEEL_PX_PER_STEP = 100;
const RETRY_MS = 1000;

export class ScreenView {
  constructor(link, { onClose }) {
    this.link = link;
    this.onClose = onClose;
    this.image = document.getElementById("screenImage");
    this.area = document.getElementById("screenArea");
    this.waiting = document.getElementById("screenWaiting");
    this.fps = document.getElementById("screenFps");
    this.frames = 0;
    this.streamUrl = "";
    this.touches = new Map();
    this.scrollCarry = { x: 0, y: 0 };
    document.getElementById("screenClose").addEventListener("click", () => this.onClose());
    document.getElementById("screenTextForm").addEventListener("submit", (event) => {
      event.preventDefault();
      const input = document.getElementById("screenText");
      if (input.value) this.link.send({ type: "remoteText", text: input.value });
      input.value = "";
    });
    this.reading = null; // the AbortController of the stream being read
    this.shownUrl = "";
    this.decoding = false;
    this.nextFrame = null;
    const settled = () => {
      this.decoding = false;
      if (this.nextFrame) this.show(this.nextFrame);
    };
    this.image.addEventListener("load", () => {
      this.waiting.hidden = true;
      settled();
    });
    this.image.addEventListener("error", () => {
      if (!this.shownUrl) this.waiting.hidden = false;
      settled();
    });
    this.watchPointer();
    this.area.addEventListener("wheel", (event) => {
      event.preventDefault();
      this.scroll(event.deltaX, event.deltaY);
    }, { passive: false });
    link.addEventListener("share", () => this.follow());
  }

  open() {
    this.frames = 0;
    this.fps.textContent = "0 fps";
    clearInterval(this.fpsTimer);
    this.fpsTimer = setInterval(() => {
      this.fps.textContent = `${this.frames} fps`;
      this.frames = 0;
    }, 1000);
    if (!this.link.sharing) this.link.send({ type: "requestScreenShare" });
    this.follow();
  }

  close() {
    clearInterval(this.fpsTimer);
    this.stopReading();
    this.streamUrl = "";
    this.link.send({ type: "stopScreenShare" });
  }

  // The stream of the share the desktop announced last, at no more than this screen's
  // pixels (the desktop scales the picture down before sending it); an https page reads
  // it over https (a browser reads nothing plain from a secure page), same certificate.
  follow() {
    const scheme = location.protocol === "https:" && this.link.shareTls ? "https" : "http";
    const ratio = window.devicePixelRatio || 1;
    const size = `${Math.round(screen.width * ratio)}x${Math.round(screen.height * ratio)}`;
    const url = this.link.sharing ? `${scheme}://${location.hostname}:${this.link.sharePort}/stream?size=${size}` : "";
    if (url === this.streamUrl) return;
    this.streamUrl = url;
    this.stopReading();
    this.waiting.hidden = false;
    if (url) this.read(url);
  }

  // Reads the stream until it is dropped; a stream that ends is asked for again.
  read(url) {
    const reading = new AbortController();
    this.reading = reading;
    readMjpeg(url, {
      signal: reading.signal,
      onFrame: (jpeg) => {
        this.frames++;
        this.show(jpeg);
      },
    }).catch(() => "failed").then(() => {
      if (this.reading !== reading) return; // dropped on purpose
      this.waiting.hidden = false;
      setTimeout(() => { if (this.reading === reading && this.streamUrl === url) this.read(url); }, RETRY_MS);
    });
  }

  stopReading() {
    this.reading?.abort();
    this.reading = null;
    this.nextFrame = null;
    if (this.shownUrl) URL.revokeObjectURL(this.shownUrl);
    this.shownUrl = "";
    this.image.removeAttribute("src");
  }

  // One picture decodes at a time; a frame that arrives meanwhile waits, and a newer
  // one takes its place, so a slow phone drops frames instead of falling behind.
  show(jpeg) {
    if (this.decoding) {
      this.nextFrame = jpeg;
      return;
    }
    this.nextFrame = null;
    this.decoding = true;
    const previous = this.shownUrl;
    this.shownUrl = URL.createObjectURL(jpeg);
    this.image.src = this.shownUrl;
    if (previous) URL.revokeObjectURL(previous);
  }

  // A point on the element as fractions of the picture (letterboxed), edges included;
  // null off the picture (the black bars beside it) and before the first frame.
  fractionAt(clientX, clientY) {
    const box = this.image.getBoundingClientRect();
    const width = this.image.naturalWidth;
    const height = this.image.naturalHeight;
    if (!width || !height) return null;
    const scale = Math.min(box.width / width, box.height / height) || 1;
    const left = box.left + (box.width - width * scale) / 2;
    const top = box.top + (box.height - height * scale) / 2;
    const x = (clientX - left) / (width * scale);
    const y = (clientY - top) / (height * scale);
    return x >= 0 && x <= 1 && y >= 0 && y <= 1 ? { x, y } : null;
  }

  // A tap off the picture is on nothing of the desktop's: it sends nothing.
  click(clientX, clientY, button) {
    const at = this.fractionAt(clientX, clientY);
    if (at) this.link.send({ type: "remoteClick", x: at.x, y: at.y, button });
  }

  // Browser wheel pixels (down is positive) to the desktop's steps (down is negative).
  scroll(dx, dy) {
    this.scrollCarry.x += dx;
    this.scrollCarry.y += dy;
    const stepX = Math.trunc(this.scrollCarry.x / WHEEL_PX_PER_STEP);
    const stepY = Math.trunc(this.scrollCarry.y / WHEEL_PX_PER_STEP);
    if (!stepX && !stepY) return;
    this.scrollCarry.x -= stepX * WHEEL_PX_PER_STEP;
    this.scrollCarry.y -= stepY * WHEEL_PX_PER_STEP;
    this.link.send({ type: "remoteScroll", dx: -stepX, dy: -stepY });
  }

  watchPointer() {
    let press = null;
    const cancelPress = () => {
      if (press) clearTimeout(press.timer);
      press = null;
    };
    this.area.addEventListener("pointerdown", (event) => {
      if (event.target.closest("form")) return;
      this.touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
      if (this.touches.size > 1) {
        cancelPress(); // two fingers scroll, they do not click
        return;
      }
      if (event.button !== 0 && event.button !== 2) return;
      const at = { x: event.clientX, y: event.clientY };
      press = { ...at, long: false, timer: setTimeout(() => {
        if (!press) return;
        press.long = true;
        this.click(at.x, at.y, 1);
      }, LONG_PRESS_MS) };
    });
    this.area.addEventListener("pointermove", (event) => {
      const last = this.touches.get(event.pointerId);
      if (!last) return;
      if (this.touches.size === 2) {
        // Both fingers move the page: half of each finger's motion, as the wheel would.
        this.scroll((last.x - event.clientX) / 2, (last.y - event.clientY) / 2);
      }
      this.touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
      if (press && Math.hypot(event.clientX - press.x, event.clientY - press.y) > MOVE_SLOP_PX) cancelPress();
    });
    const end = (event) => {
      this.touches.delete(event.pointerId);
      if (!press || event.type !== "pointerup") return cancelPress();
      const short = !press.long;
      const at = { x: press.x, y: press.y };
      cancelPress();
      if (short) this.click(at.x, at.y, event.button === 2 ? 1 : 0);
    };
    this.area.addEventListener("pointerup", end);
    this.area.addEventListener("pointercancel", end);
    this.area.addEventListener("contextmenu", (event) => event.preventDefault());
  }
}
