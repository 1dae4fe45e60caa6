'use strict';
// RulesRecord, the whole "rules" storage area: the kept version file's text
// and its four parts' texts (or null), the last ids marked bad on this
// device, the highest live serial taken, and the time and channel of the
// last ask.

function rulesEmptyRecord() {
  return { version: null, parts: null, bad: [], newestLive: 0, checkedAt: 0, checkedFor: null };
}

// A stored record as the updater uses it; anything malformed reads as empty.
function rulesRecordFrom(stored) {
  const record = rulesEmptyRecord();
  if (!rulesIsTable(stored)) return record;
  if (Array.isArray(stored.bad)) record.bad = stored.bad.filter((id) => typeof id === 'string').slice(-RULES_BAD_KEPT);
  if (Number.isInteger(stored.newestLive) && stored.newestLive > 0) record.newestLive = stored.newestLive;
  if (Number.isFinite(stored.checkedAt) && stored.checkedAt > 0) record.checkedAt = stored.checkedAt;
  if (stored.checkedFor === 'live' || stored.checkedFor === 'test') record.checkedFor = stored.checkedFor;
  const parts = stored.parts;
  const partsOk = rulesIsTable(parts) && PROSE_RULES_PARTS.every((name) => typeof parts[name] === 'string');
  if (typeof stored.version === 'string' && partsOk) {
    record.version = stored.version;
    record.parts = Object.fromEntries(PROSE_RULES_PARTS.map((name) => [name, parts[name]]));
  }
  return record;
}

// `bad` with `id` added last (once), keeping the last RULES_BAD_KEPT.
function rulesMarkBad(bad, id) {
  return [...bad.filter((other) => other !== id), id].slice(-RULES_BAD_KEPT);
}

// The channel a kept version file was sealed for: "test" when its payload says so.
function rulesKeptChannel(versionText) {
  const file = rulesParse(versionText);
  const payload = rulesIsTable(file) && typeof file.signed === 'string' ? rulesParse(file.signed) : null;
  return rulesIsTable(payload) && payload.channel === 'test' ? 'test' : 'live';
}
