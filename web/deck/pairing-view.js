// The code entry: six boxes, the keypad (and the keyboard), the status line. Six
// digits go to the desktop at once; a refusal shows its text and clears the code.
const DIGITS = 6;

export class PairingView {
  constructor(link) {
    this.link = link;
    this.code = "";
    this.busy = false;
    this.view = document.getElementById("pairView");
    this.status = document.getElementById("pairStatus");
    this.row = document.getElementById("pinRow");
    this.keypad = document.getElementById("keypad");
    this.busyBox = document.getElementById("pairBusy");
    this.retry = document.getElementById("retryLink");
    this.problemBox = document.getElementById("linkProblem");
    document.getElementById("linkProblemOk").addEventListener("click", () => this.showProblem(null));
    this.back = document.getElementById("pairBack");
    this.onBack = () => {};
    this.back.addEventListener("click", () => this.onBack());
    this.keypad.addEventListener("click", (event) => {
      const key = event.target.closest("button");
      if (!key) return;
      if (key.dataset.digit) this.type(key.dataset.digit);
      else if (key.dataset.action === "backspace") this.backspace();
      else if (key.dataset.action === "clear") this.clear();
    });
    document.addEventListener("keydown", (event) => {
      if (this.view.hidden || event.ctrlKey || event.metaKey || event.altKey) return;
      if (/^[0-9]$/.test(event.key)) {
        this.type(event.key);
        event.preventDefault();
      } else if (event.key === "Backspace") {
        this.backspace();
        event.preventDefault();
      } else if (event.key === "Escape") {
        this.clear();
      }
    });
    this.retry.addEventListener("click", () => this.link.reconnect());
    this.render();
  }

  type(digit) {
    if (this.busy || this.code.length >= DIGITS) return;
    this.code += digit;
    this.render();
    if (this.code.length === DIGITS) this.submit();
  }

  backspace() {
    if (this.busy || !this.code) return;
    this.code = this.code.slice(0, -1);
    this.render();
  }

  clear() {
    if (this.busy) return;
    this.code = "";
    this.render();
  }

  submit(code = this.code) {
    this.showProblem(null);
    this.code = code;
    this.setBusy(true);
    this.link.pair(code);
  }

  // The desktop's answer arrived (or none did): unlock, and start again on a refusal.
  settle() {
    this.code = "";
    this.setBusy(false);
  }

  setBusy(busy) {
    this.busy = busy;
    this.render();
  }

  render() {
    this.row.replaceChildren();
    for (let i = 0; i < DIGITS; i++) {
      const box = document.createElement("span");
      const filled = i < this.code.length;
      box.className = `pin-box${filled ? "" : " empty"}${i === this.code.length ? " next" : ""}`;
      box.textContent = filled ? this.code[i] : "•";
      box.setAttribute("aria-hidden", "true");
      this.row.append(box);
    }
    this.row.setAttribute("aria-label", `Pairing code, ${this.code.length} of ${DIGITS} digits entered`);
    this.keypad.hidden = this.busy;
    this.row.hidden = this.busy;
    this.busyBox.hidden = !this.busy;
    this.status.hidden = this.busy;
  }

  // Why the link would not open and what to do ({ title, reason, step }); null hides it.
  showProblem(text) {
    this.problemBox.hidden = !text;
    if (!text) return;
    document.getElementById("linkProblemTitle").textContent = text.title;
    document.getElementById("linkProblemReason").textContent = text.reason;
    document.getElementById("linkProblemStep").textContent = text.step;
    document.getElementById("linkProblemOk").focus();
  }
  // "Back to the deck": offered while a pairing held stays in place of a new one.
  showBack(on) { this.back.hidden = !on; }

  // The status line: what the page knows of the desktop and the link.
  showStatus(text, warning = false) {
    this.status.textContent = text;
    this.status.classList.toggle("warning", warning);
    this.retry.hidden = !warning;
  }
}
