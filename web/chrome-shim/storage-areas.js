'use strict';
// The panel's storage areas (local and sync), kept in memory and saved to
// the native side's files, one save at a time per area.

const SHIM_SAVE_RETRY_MS = 5000;
const SHIM_SAVE_RETRIES = 12;
const SHIM_AREA_NAMES = ['local', 'sync'];
// A setting of the program, handed to the page by the shell.
const SHIM_SUPPORT_EMAIL = (window.__QB_SHELL__ && window.__QB_SHELL__.settings && window.__QB_SHELL__.settings.supportEmail)
  || 'support@quillbrook.invalid';
const SHIM_EMPTY_AREA_MESSAGE =
  'Quillbrook’s saved data was empty (a save cut short?), so it starts afresh from here.';

// The two areas, made at start.
let shimLocal = null;
let shimSync = null;

const shimStorageChanged = shimEventSource();
const shimAreas = [];
const shimSavedWaiters = [];

function shimStorageArea(name) {
  const area = {
    name, data: shimEmptyMap(), loaded: null, broken: false, incoming: 0,
    writing: false, dirty: false, saveFailed: false, retries: 0, retryTimer: null,
  };
  area.loaded = shimLoadArea(area);
  shimAreas.push(area);
  return area;
}

// Once no area has a save running or waiting: whether every change made
// so far is in its file (a page reload reads the files afresh).
function shimAnswerSavedWaiters() {
  if (!shimAreas.every((area) => area.broken || (!area.writing && !area.dirty))) return;
  const saved = shimAreas.every((area) => !area.saveFailed && !(area.broken && area.dirty));
  for (const resolve of shimSavedWaiters.splice(0)) resolve(saved);
}

async function shimStorageSaved() {
  await Promise.all(shimAreas.map((area) => area.loaded));
  return new Promise((resolve) => {
    shimSavedWaiters.push(resolve);
    shimAnswerSavedWaiters();
  });
}

function shimMarkBroken(area, error) {
  area.broken = true;
  shimSetStorageError(area.name,
    `Couldn’t read Quillbrook’s saved data (${shimErrorText(error)}), so nothing is saved over it: please email ${SHIM_SUPPORT_EMAIL}`);
}

async function shimLoadArea(area) {
  let text;
  try {
    text = await shimInvoke('ext_storage_load', { area: area.name });
  } catch (e) {
    shimMarkBroken(area, e);
    return;
  }
  if (text === '') {
    shimSetStorageError(area.name, SHIM_EMPTY_AREA_MESSAGE);
  } else if (typeof text === 'string') {
    let parsed;
    try {
      parsed = JSON.parse(text);
    } catch (e) {
      shimMarkBroken(area, e);
      return;
    }
    // Anything but an object cannot hold the area's keys, and saving the
    // empty area over it would lose it.
    if (!shimIsObject(parsed)) shimMarkBroken(area, 'not a JSON object');
    else area.data = Object.assign(shimEmptyMap(), parsed);
  } else if (area.name === 'local') {
    // Nothing saved yet: the program's first start on this computer.
    area.data.rulesFirstAsk = true;
  }
}

// At most one save runs per area; a change during it is carried by one more.
function shimPersist(area) {
  // A broken area keeps its changes in memory only (they stay dirty).
  area.dirty = true;
  if (area.broken || area.writing) return;
  clearTimeout(area.retryTimer);
  area.retryTimer = null;
  area.writing = true;
  shimSaveOnceIn(area);
}

// The save starts once the changes already asked for are in (each waits
// one turn of promises for its area), so the panel's several writes for
// one count (its record, its session, a record beaten) go out as one save,
// and still ahead of anything the panel asks next.
function shimSaveOnceIn(area) {
  Promise.resolve().then(() => {
    if (area.incoming > 0) shimSaveOnceIn(area);
    else shimSaveLoop(area);
  });
}

// Runs one change of an area once it is loaded, counted as on its way until then.
async function shimChangeArea(area, change) {
  area.incoming += 1;
  try {
    await area.loaded;
  } finally {
    area.incoming -= 1;
  }
  change();
}

async function shimSaveLoop(area) {
  while (area.dirty) {
    area.dirty = false;
    try {
      await shimInvoke('ext_storage_save', { area: area.name, json: JSON.stringify(area.data) });
    } catch (e) {
      area.saveFailed = true;
      shimSetStorageError(area.name, `Couldn’t save: ${shimErrorText(e)}`);
      if (area.retries < SHIM_SAVE_RETRIES) {
        area.retries += 1;
        area.retryTimer = setTimeout(() => {
          area.retryTimer = null;
          shimPersist(area);
        }, SHIM_SAVE_RETRY_MS);
      }
      break;
    }
    area.retries = 0;
    area.saveFailed = false;
    if (shimStorageErrors[area.name]) {
      delete shimStorageErrors[area.name];
      shimRenderBar();
    }
  }
  area.writing = false;
  shimAnswerSavedWaiters();
}

// The change event comes on a later turn, so the writer finishes first.
function shimChanged(area, changes) {
  shimPersist(area);
  shimLater(() => shimStorageChanged.fire(changes, area.name));
}

async function shimAreaGet(area, keys) {
  await area.loaded;
  const result = shimEmptyMap();
  if (keys === undefined || keys === null) {
    Object.assign(result, area.data);
  } else if (typeof keys === 'string' || Array.isArray(keys)) {
    for (const key of [].concat(keys)) if (shimHas(area.data, key)) result[key] = area.data[key];
  } else if (typeof keys === 'object') {
    for (const key of Object.keys(keys)) result[key] = shimHas(area.data, key) ? area.data[key] : keys[key];
  }
  return shimJsonCopy(result);
}

function shimAreaSet(area, items) {
  return shimChangeArea(area, () => shimSetItems(area, items));
}

function shimSetItems(area, items) {
  const changes = {};
  let any = false;
  for (const key of Object.keys(shimIsObject(items) ? items : {})) {
    const text = items[key] === undefined ? undefined : JSON.stringify(items[key]);
    if (text === undefined) continue;
    const present = shimHas(area.data, key);
    if (present && JSON.stringify(area.data[key]) === text) continue;
    changes[key] = present ? { oldValue: area.data[key], newValue: JSON.parse(text) } : { newValue: JSON.parse(text) };
    area.data[key] = JSON.parse(text);
    any = true;
  }
  if (any) shimChanged(area, changes);
}

function shimAreaRemove(area, keys) {
  return shimChangeArea(area, () => shimRemoveKeys(area, keys));
}

function shimRemoveKeys(area, keys) {
  const changes = {};
  let any = false;
  for (const key of typeof keys === 'string' || Array.isArray(keys) ? [].concat(keys) : []) {
    if (!shimHas(area.data, key)) continue;
    changes[key] = { oldValue: area.data[key] };
    delete area.data[key];
    any = true;
  }
  if (any) shimChanged(area, changes);
}

function shimAreaApi(area) {
  return shimWithFallback({
    get(keys, callback) {
      if (typeof keys === 'function') return shimReply(shimAreaGet(area, undefined), keys);
      return shimReply(shimAreaGet(area, keys), callback);
    },
    set: (items, callback) => shimReply(shimAreaSet(area, items), callback),
    remove: (keys, callback) => shimReply(shimAreaRemove(area, keys), callback),
    clear: (callback) => shimReply(area.loaded.then(() => shimAreaRemove(area, Object.keys(area.data))), callback),
    getBytesInUse(keys, callback) {
      const bytes = Promise.resolve(JSON.stringify(area.data).length);
      return shimReply(bytes, typeof keys === 'function' ? keys : callback);
    },
  });
}
