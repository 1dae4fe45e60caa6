'use strict';
// Where a click on a chip or a quoted line leads (jump targets), the edits a
// Fix makes, and the finding shown in the bar found again after a fresh read.

// Whether a finding is a stop a click steps to: a run of openers once, a flat
// stretch once, every long sentence, a continuity slip but not its first place.
function jumpStop(checkId, finding) {
  const keys = Array.isArray(finding.keys) ? finding.keys : [];
  if (checkId === 'sentenceStarts') return finding.runStart === true;
  if (checkId === 'continuity') return finding.first !== true;
  if (checkId === 'rhythm') {
    if (keys.includes('#long')) return true;
    if (keys.includes('#flat')) return finding.runStart === true;
  }
  return true;
}

function proseRegExpEscape(s) {
  return s.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
}

function proseTargetOf(f, fields) {
  const target = { start: f.start, end: f.end, keys: Array.isArray(f.keys) ? f.keys.slice() : [] };
  for (const field of fields) if (f[field] !== undefined) target[field] = f[field];
  return target;
}

// The places a click leads to, in reading order.
function locateProseJumpTargets(text, checkId, target, ignores, opts) {
  const t = target || {};
  const o = opts || {};
  if (typeof t.needle === 'string') {
    const words = t.needle.replace(/\u2026\s*$/, '').split(/\s+/).filter(Boolean);
    if (words.length === 0) return [];
    // The writer's words as written: matched literally, any white space between.
    const re = new RegExp(words.map(proseRegExpEscape).join('\\s+'), 'g');
    const pieces = o.range ? proseRangePieces(text, o.range) : null;
    const targets = [];
    for (let m = re.exec(text); m !== null; m = re.exec(text)) {
      const start = m.index;
      if (!pieces || pieces.some((p) => start >= p.start && start < p.end)) targets.push({ start, end: start + m[0].length, keys: [] });
    }
    return targets;
  }
  const found = locateProseFindings(text, checkId, ignores, o).filter((f) => jumpStop(checkId, f));
  if (t.all) return found.map((f) => proseTargetOf(f, ['note', 'edit', 'line']));
  if (typeof t.key !== 'string') return [];
  return found.filter((f) => Array.isArray(f.keys) && f.keys.includes(t.key)).map((f) => proseTargetOf(f, ['fix', 'note', 'edit', 'line']));
}

// Per key, how many stops the findings hold.
function countProseJumpTargets(findings, checkId) {
  const counts = {};
  for (const f of findings || []) {
    if (!jumpStop(checkId, f)) continue;
    for (const key of Array.isArray(f.keys) ? f.keys : []) counts[key] = (counts[key] || 0) + 1;
  }
  return counts;
}

// The replacement typed in the found text's case, unless `exact`.
function proseInCase(found, replacement, exact) {
  if (exact || replacement === '') return replacement;
  if (found.length > 1 && found === found.toUpperCase() && found !== found.toLowerCase()) return replacement.toUpperCase();
  if (/^\p{Lu}/u.test(found)) return replacement[0].toUpperCase() + replacement.slice(1);
  return replacement;
}

// One target's edits for a Fix.
function proseTargetEdits(text, target, index, fix) {
  const edit = (start, end, value) => ({ start, end, with: value, target: index });
  if (proseIsNum(fix.verb)) {
    const e = target.edit;
    const choice = e && Array.isArray(e.choices) ? e.choices[fix.verb] : undefined;
    if (typeof choice !== 'string' || (typeof fix.with === 'string' && fix.with !== choice)) return [];
    return [edit(e.start, e.end, choice)];
  }
  if (target.fix && typeof target.fix.with === 'string') return [edit(target.fix.start, target.fix.end, target.fix.with)];
  if (fix.pair) {
    if (typeof fix.with !== 'string' || fix.with.length < 2 || target.end - target.start < 1) return [];
    return [edit(target.start, target.start + 1, fix.with[0]), edit(target.end - 1, target.end, fix.with[1])];
  }
  const found = text.slice(target.start, target.end);
  if (fix.map && typeof fix.map === 'object') {
    const key = Array.isArray(target.keys) ? target.keys[0] : undefined;
    if (typeof key === 'string' && Object.hasOwn(fix.map, key) && typeof fix.map[key] === 'string') {
      return [edit(target.start, target.end, fix.map[key])];
    }
    return [];
  }
  if (typeof fix.with === 'string' && fix.with !== '') return [edit(target.start, target.end, proseInCase(found, fix.with, fix.exact))];
  return [];
}

// The edits of a Fix over the given targets, in order; overlapping groups keep the first.
function replacementEdits(text, targets, fix) {
  const f = fix || {};
  if (Array.isArray(f.raw)) {
    return f.raw.map((r, i) => ({ r, i }))
      .filter(({ r }) => r && proseIsNum(r.start) && proseIsNum(r.end) && r.start >= 0 && r.end <= text.length
        && r.end >= r.start && text.slice(r.start, r.end) === r.from)
      .map(({ r, i }) => ({ start: r.start, end: r.end, with: r.with, target: i }));
  }
  const groups = [];
  (targets || []).forEach((target, index) => {
    const edits = proseTargetEdits(text, target, index, f).filter((e) => proseIsNum(e.start) && proseIsNum(e.end)
      && e.start >= 0 && e.end <= text.length && e.end >= e.start && text.slice(e.start, e.end) !== e.with);
    if (edits.length > 0) groups.push(edits);
  });
  groups.sort((a, b) => a[0].start - b[0].start);
  const kept = [];
  let reach = -1;
  for (const group of groups) {
    if (group[0].start < reach) continue;
    kept.push(...group);
    reach = Math.max(reach, ...group.map((e) => e.end));
  }
  return kept;
}

// The line (paragraph) holding an offset: {start, end, text}.
function proseLineAt(text, offset) {
  const start = text.lastIndexOf('\n', offset - 1) + 1;
  const newline = text.indexOf('\n', start);
  const end = newline < 0 ? text.length : newline;
  return { start, end, text: text.slice(start, end) };
}

// The shown finding (old target i) found again among the new targets, or null.
function sameFinding(oldText, oldTargets, i, newText, newTargets) {
  const old = Array.isArray(oldTargets) ? oldTargets[i] : undefined;
  const fresh = Array.isArray(newTargets) ? newTargets : [];
  if (!old) return null;
  if (oldText === newText) return fresh.find((t) => t.start === old.start && t.end === old.end) || null;
  const line = proseLineAt(oldText, old.start);
  if (!/\S/.test(line.text)) return null;
  const inLine = (t, l) => t.start >= l.start && t.start <= l.end;
  const index = oldTargets.filter((t, j) => inLine(t, line) && (t.start < old.start || (t.start === old.start && j < i))).length;
  const oldLines = oldText.split('\n');
  const lineNo = oldText.slice(0, line.start).split('\n').length - 1;
  let same = 0;
  for (let k = 0; k < lineNo; k++) if (oldLines[k] === line.text) same++;
  let start = 0;
  let seen = 0;
  let found = null;
  for (const candidate of newText.split('\n')) {
    if (candidate === line.text) {
      if (seen === same) {
        found = { start, end: start + candidate.length, text: candidate };
        break;
      }
      seen++;
    }
    start += candidate.length + 1;
  }
  if (!found) return null;
  const match = fresh.filter((t) => inLine(t, found))[index];
  if (!match) return null;
  return newText.slice(match.start, match.end) === oldText.slice(old.start, old.end) ? match : null;
}
