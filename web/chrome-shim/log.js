'use strict';
// Lines for the program's log.

const SHIM_LOG_LINE_MAX = 2000;

// A text cut to 2,000 UTF-16 units, never through a character's two halves
// (half a character makes the whole request malformed, and the line is lost).
function shimCutLine(text) {
  if (text.length <= SHIM_LOG_LINE_MAX) return text;
  const cut = text.slice(0, SHIM_LOG_LINE_MAX);
  const last = cut.charCodeAt(cut.length - 1);
  return last >= 0xd800 && last <= 0xdbff ? cut.slice(0, -1) : cut;
}

// How one argument of console.error is written to the log.
function shimConsoleText(value) {
  if (value !== null && typeof value === 'object' && typeof value.stack === 'string') {
    return `${value.name || 'Error'}: ${value.message} ${value.stack}`;
  }
  if (typeof value === 'string') return value;
  try {
    const json = JSON.stringify(value);
    if (json !== undefined) return json;
  } catch {
    // a circular object, a BigInt: its plain text below
  }
  try {
    return String(value);
  } catch {
    return Object.prototype.toString.call(value);
  }
}

function shimLogLine(line) {
  shimInvoke('log_line', { line }).catch(shimIgnore);
}
