'use strict';
// The synced settings: which they are, the shape a value from the file must
// have, and how the file's settings item merges into this device's.

const SYNC_SETTINGS_KEYS = Object.freeze([
  'trackWriting', 'trackEditing', 'trackTrend', 'writingReminders', 'challenge', 'sprintAutoFocus',
  'autoTickGreen', 'timeGoal', 'padPrefs', 'noteMarks', 'foldedCards',
]);

const SYNC_PAD_PREFS_MAX = 20000;
const SYNC_FOLDED_CARDS_MAX = 4000;

function syncIsBool(v) {
  return typeof v === 'boolean';
}

function syncFoldedCardsOk(v) {
  if (!syncIsObj(v)) return false;
  const lists = ['write', 'edit', 'plan'].map((tab) => v[tab]);
  if (!lists.every((list) => list === undefined || (Array.isArray(list) && list.every((s) => typeof s === 'string')))) return false;
  return JSON.stringify(v).length < SYNC_FOLDED_CARDS_MAX;
}

// The shape a setting's value must have to be taken from the file.
const SYNC_SETTING_OK = Object.freeze({
  trackWriting: syncIsBool,
  trackEditing: syncIsBool,
  trackTrend: syncIsBool,
  writingReminders: (v) => Array.isArray(v) && v.every(syncIsObj),
  challenge: syncIsObj,
  sprintAutoFocus: syncIsBool,
  autoTickGreen: syncIsBool,
  timeGoal: syncIsObj,
  padPrefs: (v) => syncIsObj(v) && JSON.stringify(v).length < SYNC_PAD_PREFS_MAX,
  noteMarks: syncIsObj,
  foldedCards: syncFoldedCardsOk,
});

// The file's value of a setting when it may be taken, else undefined.
function syncSettingFrom(v, key) {
  return syncIsObj(v) && Object.hasOwn(v, key) && SYNC_SETTING_OK[key](v[key]) ? v[key] : undefined;
}

// Merges the file's settings item `rs` into this device's settings (`local`,
// the whole area) and times (`meta`, changed in place). Answers the settings
// to write. Two devices merging each other's item end with the same values:
// on equal times the greater canonical text wins on both, and a setting that
// has no time on either side is taken when this device has no value for it.
function syncMergeSettings(local, meta, rs) {
  const writes = {};
  const ru = syncTime(rs.u);
  const lu = syncTime(meta.settingsU);
  const take = (key) => {
    const value = syncSettingFrom(rs.v, key);
    if (value !== undefined && !syncSame(value, local[key])) writes[key] = value;
  };
  if (syncIsObj(rs.t)) {
    const setU = syncIsObj(meta.setU) ? { ...meta.setU } : {};
    for (const key of SYNC_SETTINGS_KEYS) {
      const rt = syncTime(rs.t[key]);
      const lt = syncTime(setU[key]);
      let considered;
      if (rt !== 0 || lt !== 0) considered = rt > lt || (rt === lt && syncGreaterValue(rs.v, key, local));
      else considered = ru > lu || local[key] === undefined || (ru === lu && syncGreaterValue(rs.v, key, local));
      if (!considered) continue;
      take(key);
      if (rt !== 0) setU[key] = rt;
    }
    if (!syncSame(setU, syncIsObj(meta.setU) ? meta.setU : {})) meta.setU = setU;
  } else if (ru > lu) {
    for (const key of SYNC_SETTINGS_KEYS) take(key);
  }
  if (ru > lu) meta.settingsU = ru;
  return writes;
}

// Whether the file's value of a setting (when it may be taken) has the
// greater canonical text than this device's: the tie-break of equal times.
function syncGreaterValue(v, key, local) {
  const value = syncSettingFrom(v, key);
  return value !== undefined && syncCanon(value) > syncCanon(local[key]);
}
