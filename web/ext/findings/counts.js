'use strict';
// How many places each check can show in the checks' text, counted after the
// report is drawn in one job of the "slips" worker (or on the page): the
// report's eyes lose themselves when a check has none, and each chip gets its
// number of places. Counts are kept for one text and one key (the ignores as
// shown, the range, the characters' he/she/they and other names); a new text
// or key empties them, and an answer for another text or key is dropped.

let findingsMemo = null; // {text, key, counts: {check: n}, stops: {check: {key: n}}, asked: Set, pending: Set}

// The memo for this text and key: the same one, or a fresh one.
function findingsMemoFor(memo, text, key) {
  if (memo && memo.text === text && memo.key === key) return memo;
  return { text, key, counts: {}, stops: {}, asked: new Set(), pending: new Set() };
}

// Takes a counts job's answer ({n, stops} or null per job) into the memo. A
// check whose count failed counts as 1 (its eye stays) with no stops (its
// chips keep the report's counts). Answers the checks with nothing to show.
function takeFindingCounts(memo, ids, answer) {
  const none = [];
  ids.forEach((id, i) => {
    memo.pending.delete(id);
    const got = Array.isArray(answer) ? answer[i] : null;
    if (got && typeof got.n === 'number') {
      memo.counts[id] = got.n;
      memo.stops[id] = got.stops && typeof got.stops === 'object' ? got.stops : {};
      if (got.n === 0) none.push(id);
    } else {
      memo.counts[id] = 1;
    }
  });
  return none;
}

// The places a chip's click steps through, or null until counted.
function chipStopsIn(memo, check, key) {
  if (!memo || !Object.hasOwn(memo.stops, check)) return null;
  const n = memo.stops[check][key];
  return typeof n === 'number' ? n : 0;
}

// ---- the page ----

function findingsKeyNow() {
  const record = proseRecord();
  return JSON.stringify([proseIgnoresShown(), proseRangeKeyNow(), record.characterGenders || null,
    (record.characterLinks && record.characterLinks.aliases) || null]);
}

function findingsMemoNow() {
  const text = textForKeys();
  if (text === null) return null;
  findingsMemo = findingsMemoFor(findingsMemo, text, findingsKeyNow());
  return findingsMemo;
}

// Whether a check has anything to show: yes without the text or until counted.
function hasFindingsToShow(check) {
  const memo = findingsMemoNow();
  if (!memo) return true;
  if (Object.hasOwn(memo.counts, check)) return memo.counts[check] > 0;
  memo.asked.add(check);
  return true;
}

function chipStops(check, key) {
  return chipStopsIn(findingsMemoNow(), check, key);
}

function eyeState(check) {
  return { nothing: !hasFindingsToShow(check), on: highlightOn.has(check) };
}

// Counts, in one job, the checks asked while the report was drawn.
function countFindingsAway() {
  const memo = findingsMemoNow();
  if (!memo) return Promise.resolve();
  const ids = [...memo.asked].filter((id) => !Object.hasOwn(memo.counts, id) && !memo.pending.has(id));
  if (ids.length === 0) return Promise.resolve();
  for (const id of ids) memo.pending.add(id);
  const text = memo.text;
  const ignores = proseIgnoresShown();
  const jobs = ids.map((id) => ({ id, opts: proseOptsNow(id) }));
  const here = () => ({
    checksVersion: PROSE_CHECKS_VERSION,
    counts: jobs.map((job) => {
      try {
        const found = locateProseFindings(text, job.id, ignores, job.opts);
        return { n: found.length, stops: countProseJumpTargets(found, job.id) };
      } catch (e) {
        return null;
      }
    }),
  });
  const ours = (r) => proseVersionOk(r) && Array.isArray(r.counts) && r.counts.length === jobs.length;
  return proseAway('slips', { type: 'counts', text, jobs, ignores }, here, ours).then((answer) => {
    if (!answer) {
      for (const id of ids) memo.pending.delete(id);
      return;
    }
    const none = takeFindingCounts(memo, ids, answer.counts);
    if (findingsMemo !== memo) return;
    findingsCountsShown(ids);
    const off = none.filter((id) => highlightOn.has(id));
    for (const id of off) highlightOn.delete(id);
    if (off.length > 0) applyHighlights(false);
  }, () => {
    takeFindingCounts(memo, ids, null);
  });
}

// The counts filled in where they stand: each chip's number, each eye.
function findingsCountsShown(ids) {
  const area = document.getElementById('analysisResults');
  if (!area || !paShown) return;
  for (const id of ids) {
    for (const chip of area.querySelectorAll('.pa-chip[data-action="jump"]')) {
      if (chip.dataset.check !== id || chip.dataset.key === undefined) continue;
      const n = chipStops(id, chip.dataset.key);
      const number = chip.querySelector('.pa-n');
      if (number && typeof n === 'number') number.textContent = n > 0 ? paNum(n) : '';
    }
    for (const eye of area.querySelectorAll('.pa-eye')) {
      if (eye.dataset.check !== id) continue;
      const fresh = paEye(id, paShown);
      if (fresh) eye.replaceWith(paMake(fresh));
    }
  }
}

// After each draw of the report: count what it asked for.
function countShownFindings() {
  countFindingsAway();
}
