'use strict';
// Open time: a minute with a tracked document in front in its editor.

const SHIM_OPEN_MINUTE_MS = 30000;

let shimFrontAsking = false; // an open-minute question is out

// A minute with a tracked document in front in its editor counts as open time.
async function shimNoteOpenMinute() {
  if (shimFrontAsking || typeof noteWritingTime !== 'function') return;
  const paths = shimDocs.filter((d) => !d.missing).map((d) => d.path);
  if (paths.length === 0) return;
  shimFrontAsking = true;
  try {
    const front = await shimInvoke('front_document', { paths });
    const d = shimDocs.find((x) => x.path === front);
    if (d) shimCallPanel(() => noteWritingTime('open', shimDocKeyOf(d)));
  } catch {
    // nothing in front, or nothing to tell: no minute
  } finally {
    shimFrontAsking = false;
  }
}

// Every 30 s for the whole run; a slow answer is never asked over.
function shimOpenMinuteTick() {
  shimNoteOpenMinute();
  setTimeout(shimOpenMinuteTick, SHIM_OPEN_MINUTE_MS);
}
