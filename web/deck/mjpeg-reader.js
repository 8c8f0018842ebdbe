// Reads the desktop's MJPEG stream with fetch and hands over each JPEG frame, cut out
// by its Content-Length as the phone app does. An image element would show the stream
// too, but browsers tell a page nothing of the frames after the first; reading it
// ourselves gives the frame rate and the end of the stream.
import { constants } from "./constants.js";

const CONTENT_LENGTH = /content-length:\s*(\d+)/i;
const HEADER_END_BYTES = 4; // CR LF CR LF
const LATIN1 = new TextDecoder("latin1");

function indexOfHeaderEnd(bytes, from) {
  for (let i = Math.max(0, from); i + 3 < bytes.length; i++) {
    if (bytes[i] === 13 && bytes[i + 1] === 10 && bytes[i + 2] === 13 && bytes[i + 3] === 10) return i;
  }
  return -1;
}

function concatenated(chunks, length) {
  if (chunks.length === 1) return chunks[0];
  const out = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}

// Calls onFrame(Blob) for every frame; resolves with the reason the stream ended.
export async function readMjpeg(url, { signal, onFrame }) {
  const response = await fetch(url, { signal, cache: "no-store", credentials: "omit" });
  if (!response.ok || !response.body) throw new Error(`Stream answered ${response.status}`);
  const reader = response.body.getReader();
  let chunks = []; // what arrived since the last cut
  let queued = 0;
  let expected = -1; // the length of the frame being read; -1 while a header block is due
  let searchFrom = 0;
  for (;;) {
    const { value, done } = await reader.read();
    if (done) return "ended";
    chunks.push(value);
    queued += value.length;
    // A frame still arriving is joined once, when it is whole, not again on every chunk.
    if (expected >= 0 && queued < expected) continue;
    let buffer = concatenated(chunks, queued);
    for (;;) {
      if (expected < 0) {
        const end = indexOfHeaderEnd(buffer, searchFrom);
        if (end < 0) {
          if (buffer.length > constants.mjpeg.maxHeaderBytes) throw new Error("Stream error: header too long");
          searchFrom = Math.max(0, buffer.length - HEADER_END_BYTES);
          break;
        }
        const header = LATIN1.decode(buffer.subarray(0, end));
        buffer = buffer.subarray(end + HEADER_END_BYTES);
        searchFrom = 0;
        const match = CONTENT_LENGTH.exec(header);
        if (!match) continue; // the boundary's own block, or a part without a length: skipped
        expected = Number(match[1]);
        if (expected > constants.mjpeg.maxPartBytes) throw new Error("Stream error: frame too large");
      }
      if (buffer.length < expected) break;
      onFrame(new Blob([buffer.slice(0, expected)], { type: "image/jpeg" }));
      buffer = buffer.subarray(expected);
      expected = -1;
    }
    chunks = buffer.length ? [buffer] : [];
    queued = buffer.length;
  }
}
