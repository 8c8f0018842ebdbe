// What the page can tell of a link that would not open, in plain words. A browser
// hides the socket's error: refused, reset, rejected and unreachable all end the same
// way, at once. What it does see is whether anything came back before its own time
// limit, so it says that much and no more.

// "noAnswer": nothing came back in time; "turnedAway": the attempt ended at once.
// Null for a link that opened (what happens after that has its own messages).
export function classifyLinkFailure({ opened, timedOut }) {
  if (opened) return null;
  return timedOut ? "noAnswer" : "turnedAway";
}

export function describeLinkProblem(kind, { name, host }) {
  const who = name || "the computer";
  const Who = name || "The computer";
  if (kind === "noAnswer") {
    return {
      title: `No answer from ${who} at ${host}`,
      reason: "Nothing came back: a firewall on the computer drops the link, or this network keeps devices apart.",
      step: "Check the computer's firewall (its Connection check names what to open), and use the same Wi-Fi, not a guest network.",
    };
  }
  if (kind === "turnedAway") {
    return {
      title: `${Who} at ${host} turned the link away`,
      reason: "The connection ended at once: Orvane may have stopped or moved to another port, or a firewall rejects it. A browser cannot tell which.",
      step: "Check that Orvane runs on the computer, then open the address its pairing view shows now.",
    };
  }
  return null;
}
