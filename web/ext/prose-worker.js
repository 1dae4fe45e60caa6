'use strict';
// The checks worker: a copy of the checks that answers the panel's jobs one
// at a time, so the panel keeps answering while a long book is checked. It
// loads the word rule, the checks' data, the checks and the grammar engine
// from the program's own origin, each with this script's version query; the
// data and the engine are loaded when they exist (until then the checks that
// need them are not available). Messages: {id, type, ...} -> {id, result} or
// {id, error}; a result in which checks could not run names them
// ({id, result, unavailable: [check ids]}); type "rules" answers nothing.

const proseWorkerState = { bookParts: null };

function proseWorkerLoad(script, needed) {
  try {
    importScripts(script + self.location.search);
    return true;
  } catch (e) {
    if (needed) throw e;
    return false;
  }
}

// The answer to one message, or null for none.
function proseWorkerAnswer(msg) {
  if (!msg || typeof msg !== 'object') return null;
  const hasText = typeof msg.text === 'string';
  if (msg.grammar && hasText) proseCallIf('grammarLinesAdd', msg.grammar, msg.text);
  if (msg.type === 'rules') {
    proseUseJobRules(msg, proseWorkerState);
    return null;
  }
  try {
    const result = proseRunJob(msg, proseWorkerState);
    const reply = { id: msg.id, result };
    // Checks that could not run here: the panel may run the job itself.
    const unavailable = proseUnavailableChecks(result);
    if (unavailable.length > 0) reply.unavailable = unavailable;
    // Every paragraph's Grammar run known: the panel gets it, and is never made twice.
    const cover = proseFunction('grammarLinesCover');
    const known = proseFunction('grammarLinesKnown');
    if (hasText && msg.type !== 'smoke' && cover && known && cover(msg.text)) reply.grammarLines = known(msg.text).found;
    return reply;
  } catch (e) {
    return { id: msg.id, error: e && typeof e === 'object' && 'message' in e ? String(e.message) : String(e) };
  }
}

function proseWorkerStart() {
  for (const [script, needed] of [
    ['stats.js', true], ['util.js', true], ['prose-data-en.js', false], ['prose-analysis.js', true], ['grammar-engine.js', false],
  ]) proseWorkerLoad(script, needed);
  self.onmessage = (event) => {
    const reply = proseWorkerAnswer(event.data);
    if (reply) self.postMessage(reply);
  };
}

if (typeof importScripts === 'function') proseWorkerStart();
