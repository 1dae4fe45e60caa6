'use strict';
// The badges and their counters (`achievements`) and the best sprint
// (`sprintRecord`) merged between devices: counters that only grow take the
// larger value, each device's own additions add up, badges are joined, and
// the panel's two repairs of its own numbers win over a copy from before them.

const SYNC_STREAK_BADGE = /^(streak|editStreak)\d+$/;
const SYNC_WORDS_BADGE = /^(words|day)\d/;

// The web app's own page, which is never one of a day's documents: its
// docKeys on the maker's site and on a development site (a page setting).
function syncWebAppKeys() {
  const origins = [siteOrigin(), siteOrigin(siteSetting('devOrigin'))].filter((o) => o !== '');
  return origins.flatMap((o) => [`url:${o}/app/`, `url:${o}/app/index.html`]);
}

// An incoming record cleaned: {stats, earned}, or null when it is none.
function syncCleanAch(record) {
  if (!syncIsObj(record)) return null;
  const stats = syncIsObj(record.stats) ? { ...record.stats } : {};
  for (const key of ['writeDays', 'editDays', 'flags', 'dayDocs']) {
    if (Object.hasOwn(stats, key) && !syncIsObj(stats[key])) delete stats[key];
  }
  const t = stats.today;
  if (Object.hasOwn(stats, 'today') && !(syncIsObj(t) && typeof t.date === 'string' && syncIsObj(t.docs))) delete stats.today;
  return { stats, earned: syncIsObj(record.earned) ? record.earned : {} };
}

// Per key the larger number; a key on one side only keeps its value.
function syncMergeMax(a, b) {
  const out = syncIsObj(a) ? { ...a } : {};
  for (const k of syncKeys(b)) {
    if (!Object.hasOwn(out, k) || (typeof b[k] === 'number' && !(typeof out[k] === 'number' && out[k] >= b[k]))) out[k] = b[k];
  }
  return out;
}

function syncGreater(a, b) {
  return syncCanon(a) >= syncCanon(b) ? a : b;
}

function syncWithoutWebApp(day, webKeys) {
  if (!syncIsObj(day)) return day;
  const out = { ...day, docs: { ...day.docs } };
  if (syncIsObj(day.net)) out.net = { ...day.net };
  for (const key of webKeys) {
    delete out.docs[key];
    if (out.net) delete out.net[key];
  }
  return out;
}

// A day's words by document, two copies as one: the later date whole; on
// the same date the larger count per document and the later `net` entry.
function syncMergeToday(x, y, webKeys = syncWebAppKeys()) {
  const a = syncWithoutWebApp(x, webKeys);
  const b = syncWithoutWebApp(y, webKeys);
  if (!syncIsObj(a) || !syncIsObj(b)) return syncIsObj(a) ? a : b;
  if (a.date !== b.date) return String(a.date) > String(b.date) ? a : b;
  const out = { ...syncGreater(a, b), docs: syncMergeMax(a.docs, b.docs) };
  delete out.net;
  if (syncIsObj(a.net) || syncIsObj(b.net)) {
    const net = syncIsObj(a.net) ? { ...a.net } : {};
    for (const k of syncKeys(b.net)) {
      const mine = net[k];
      const theirs = b.net[k];
      if (!syncIsObj(theirs)) continue;
      const ta = syncIsObj(mine) ? syncNum(mine.at) : -Infinity;
      const tb = syncNum(theirs.at);
      if (!syncIsObj(mine) || tb > ta || (tb === ta && syncCanon(theirs) > syncCanon(mine))) net[k] = theirs;
    }
    out.net = net;
  }
  return out;
}

// The last days' words by document, the newest 14 days.
function syncMergeDayDocs(a, b, webKeys = syncWebAppKeys()) {
  const entry = (map, day) => {
    const e = syncIsObj(map) ? map[day] : undefined;
    return syncIsObj(e) && syncIsObj(e.docs) ? { ...e, date: day } : undefined;
  };
  const days = [...new Set([...syncKeys(a), ...syncKeys(b)])].filter((d) => entry(a, d) || entry(b, d)).sort().slice(-DAY_DOCS_KEEP);
  const out = {};
  for (const day of days) {
    const m = syncMergeToday(entry(a, day), entry(b, day), webKeys);
    out[day] = { docs: m.docs };
    if (m.net !== undefined) out[day].net = m.net;
  }
  return out;
}

function syncSeal(record) {
  const ids = syncKeys(record.earned).filter((id) => SYNC_WORDS_BADGE.test(id)).sort();
  return `${syncNum(record.stats.bestDayWords)}|${ids.join(',')}`;
}

function syncNamesWebApp(stats, webKeys) {
  const names = (day) => syncIsObj(day) && syncIsObj(day.docs) && webKeys.some((k) => Object.hasOwn(day.docs, k));
  if (names(stats.today)) return true;
  return syncKeys(stats.dayDocs).some((d) => names(stats.dayDocs[d]));
}

function syncWebRepaired(record, webKeys) {
  const s = record.stats;
  return syncNum(s.ovrinFix) >= 2 && s.ovrinSeal === syncSeal(record) && !syncNamesWebApp(s, webKeys);
}

// One stats key present on both sides.
function syncMergeStat(key, x, y, webKeys) {
  if (key === 'flags') {
    const out = {};
    for (const k of new Set([...syncKeys(x), ...syncKeys(y)])) {
      out[k] = x[k] === true || y[k] === true ? true : syncGreater(x[k], y[k]);
    }
    return out;
  }
  if (key === 'today') return syncMergeToday(x, y, webKeys);
  if (key === 'dayDocs') return syncMergeDayDocs(x, y, webKeys);
  if (key === 'byDevice' && syncIsObj(x) && syncIsObj(y)) {
    const out = { ...x };
    for (const d of syncKeys(y)) out[d] = Object.hasOwn(out, d) ? syncMergeMax(out[d], y[d]) : y[d];
    return out;
  }
  if ((key === 'countBase' || key === 'days') && syncIsObj(x) && syncIsObj(y)) return syncMergeMax(x, y);
  if ((key === 'writeDays' || key === 'editDays') && syncIsObj(x) && syncIsObj(y)) {
    const out = { ...x };
    for (const d of syncKeys(y)) out[d] = Object.hasOwn(out, d) ? syncGreater(out[d], y[d]) : y[d];
    return out;
  }
  if (typeof x === 'number' && typeof y === 'number') return Math.max(x, y);
  if (typeof x === 'string' && typeof y === 'string') return x > y ? x : y;
  if (x === null || y === null) return x === null ? y : x;
  return syncGreater(x, y);
}

// This device's record (which may carry syncedAt) and the file's cleaned
// record as one, without syncedAt; null when neither is there.
function syncMergeAch(a, b) {
  if (!syncIsObj(a) && !syncIsObj(b)) return null;
  if (!syncIsObj(a)) return { stats: b.stats, earned: b.earned };
  const { syncedAt: _mergedAt, ...mine } = a;
  if (!syncIsObj(b)) return mine;
  const webKeys = syncWebAppKeys();
  const ra = { stats: syncIsObj(mine.stats) ? mine.stats : {}, earned: syncIsObj(mine.earned) ? mine.earned : {} };
  const rb = { stats: b.stats, earned: b.earned };
  const sa = ra.stats;
  const sb = rb.stats;
  const stats = {};
  for (const key of new Set([...syncKeys(sa), ...syncKeys(sb)])) {
    if (!Object.hasOwn(sb, key)) stats[key] = sa[key];
    else if (!Object.hasOwn(sa, key)) stats[key] = sb[key];
    else stats[key] = syncMergeStat(key, sa[key], sb[key], webKeys);
  }
  // The older of two days' records is kept by document in the last days.
  if (syncIsObj(sa.today) && syncIsObj(sb.today) && sa.today.date !== sb.today.date) {
    const older = String(sa.today.date) < String(sb.today.date) ? sa.today : sb.today;
    const held = { docs: older.docs };
    if (older.net !== undefined) held.net = older.net;
    stats.dayDocs = syncMergeDayDocs(stats.dayDocs, { [older.date]: held }, webKeys);
  }
  const folded = typeof stats.foldedUntil === 'string' ? stats.foldedUntil : null;
  if (folded && syncIsObj(stats.dayDocs)) {
    stats.dayDocs = Object.fromEntries(Object.entries(stats.dayDocs).filter(([d]) => d > folded));
  }

  const webA = syncWebRepaired(ra, webKeys);
  const webB = syncWebRepaired(rb, webKeys);
  if (webA !== webB) {
    const r = (webA ? ra : rb).stats;
    if (syncIsObj(stats.days)) {
      const days = { ...stats.days };
      const own = syncIsObj(r.days) ? r.days : {};
      for (const day of syncKeys(r.ovrinFixDays)) {
        if (Object.hasOwn(own, day)) days[day] = own[day];
        else if (Object.hasOwn(days, day)) days[day] = Math.min(syncNum(days[day]), syncNum(r.ovrinFixDays[day]));
      }
      stats.days = days;
    }
    stats.bestDayWords = syncNum(r.bestDayWords);
    stats.lifetimeWords = syncNum(r.lifetimeWords);
  }

  if (syncIsObj(stats.days)) {
    if (folded) stats.days = Object.fromEntries(Object.entries(stats.days).filter(([d]) => d > folded));
    if (typeof stats.lifetimeBase === 'number') {
      const sum = Object.values(stats.days).reduce((n, v) => n + syncNum(v), 0);
      stats.lifetimeWords = Math.max(syncNum(stats.lifetimeWords), stats.lifetimeBase + sum);
    }
  }

  if (syncIsObj(stats.byDevice) && syncIsObj(stats.countBase)) {
    for (const c of ADDED_COUNTERS) {
      let added = 0;
      for (const d of syncKeys(stats.byDevice)) added += syncIsObj(stats.byDevice[d]) ? syncNum(stats.byDevice[d][c]) : 0;
      const count = Math.max(syncNum(stats[c]), syncNum(stats.countBase[c]) + added);
      // A counter nobody has added to stays unset, as a copy taken whole has it.
      if (count !== 0 || Object.hasOwn(stats, c)) stats[c] = count;
    }
  }

  const streakA = syncNum(sa.streakFix) >= 1;
  const streakB = syncNum(sb.streakFix) >= 1;
  if (streakA !== streakB) {
    const r = streakA ? sa : sb;
    stats.maxStreak = syncNum(r.maxStreak);
    stats.maxEditStreak = syncNum(r.maxEditStreak);
    for (const k of ['streakCount', 'lastWriteDate', 'editStreakCount']) delete stats[k];
  }

  const earned = {};
  for (const id of new Set([...syncKeys(ra.earned), ...syncKeys(rb.earned)])) {
    const x = ra.earned[id];
    const y = rb.earned[id];
    if (!syncIsObj(x) || !syncIsObj(y)) {
      earned[id] = syncIsObj(x) ? x : syncIsObj(y) ? y : syncGreater(x, y);
      continue;
    }
    const dx = typeof x.date === 'string' ? x.date : null;
    const dy = typeof y.date === 'string' ? y.date : null;
    const first = dx === null ? y : dy === null ? x : dx !== dy ? (dx < dy ? x : y) : syncGreater(x, y);
    earned[id] = { ...first, seen: x.seen === true || y.seen === true };
  }
  const dropOnly = (test, aRepaired, bRepaired) => {
    if (aRepaired === bRepaired) return;
    const repaired = aRepaired ? ra.earned : rb.earned;
    for (const id of Object.keys(earned)) if (test.test(id) && !Object.hasOwn(repaired, id)) delete earned[id];
  };
  dropOnly(SYNC_STREAK_BADGE, streakA, streakB);
  dropOnly(SYNC_WORDS_BADGE, webA, webB);

  const out = { stats, earned };
  if (webA || webB) {
    stats.ovrinFix = Math.max(2, syncNum(stats.ovrinFix));
    stats.ovrinSeal = syncSeal(out);
  }
  return out;
}

// Two best sprints: the more words; equal words, the greater canonical text.
function syncMergeSprint(a, b) {
  if (!syncIsObj(a) || !syncIsObj(b)) return syncIsObj(a) ? a : syncIsObj(b) ? b : null;
  if (syncNum(a.words) !== syncNum(b.words)) return syncNum(a.words) > syncNum(b.words) ? a : b;
  return syncGreater(a, b);
}
