'use strict';
// The panel's storage areas (local and sync), kept in memory as their
// values' texts and saved to the native side's files by the keys changed,
// one save at a time per area.

const SHIM_SAVE_RETRY_MS = 5000;
const SHIM_SAVE_RETRIES = 12;
// After SHIM_SAVE_RETRIES quick tries, a change still unsaved (a full disk)
// is tried again at this slower pace until it is saved.
const SHIM_SAVE_RETRY_SLOW_MS = 60000;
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
    name, store: shimKeyedTexts(), loaded: null, broken: false, incoming: 0,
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

// The native side reads the file and says where each key's value lies in
// its text, so the values are taken as texts without being decoded.
async function shimLoadArea(area) {
  let read;
  try {
    read = await shimInvoke('ext_storage_read', { area: area.name });
  } catch (e) {
    shimMarkBroken(area, e);
    return;
  }
  if (shimIsObject(read) && read.text === '') {
    shimSetStorageError(area.name, SHIM_EMPTY_AREA_MESSAGE);
  } else if (shimIsObject(read) && typeof read.text === 'string' && Array.isArray(read.members)) {
    for (const [key, from, to] of read.members) area.store.keep(key, read.text.slice(from, to));
  } else if (area.name === 'local') {
    // Nothing saved yet: the program's first start on this computer. The
    // mark goes out with the first save.
    area.store.put('rulesFirstAsk', 'true');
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

// Each save carries only the keys changed since the last one; the native
// side keeps the rest and writes the area whole.
async function shimSaveLoop(area) {
  while (area.dirty) {
    area.dirty = false;
    const changes = area.store.takeChanges();
    if (Object.keys(changes.set).length === 0 && changes.remove.length === 0) continue;
    try {
      await shimInvoke('ext_storage_update', { area: area.name, ...changes });
    } catch (e) {
      area.store.giveBack(changes);
      area.saveFailed = true;
      shimSetStorageError(area.name, shimSaveFailureText(e));
      // Quick tries first, then slower ones for as long as it takes.
      area.retries += 1;
      area.retryTimer = setTimeout(() => {
        area.retryTimer = null;
        shimPersist(area);
      }, area.retries <= SHIM_SAVE_RETRIES ? SHIM_SAVE_RETRY_MS : SHIM_SAVE_RETRY_SLOW_MS);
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
  const { store } = area;
  if (keys === undefined || keys === null) return store.valuesOf(store.keys());
  if (typeof keys === 'string' || Array.isArray(keys)) return store.valuesOf([].concat(keys).map(String));
  if (typeof keys !== 'object') return {};
  // A key not stored answers the asked default, copied as a stored value would be.
  return store.valuesOf(Object.keys(keys), (key) => JSON.stringify(keys[key]));
}

function shimAreaSet(area, items) {
  return shimChangeArea(area, () => shimSetItems(area, items));
}

function shimSetItems(area, items) {
  const { store } = area;
  const changes = {};
  let any = false;
  for (const key of Object.keys(shimIsObject(items) ? items : {})) {
    const text = items[key] === undefined ? undefined : JSON.stringify(items[key]);
    if (text === undefined) continue;
    const present = store.has(key);
    if (present && store.text(key) === text) continue;
    changes[key] = present ? { oldValue: JSON.parse(store.text(key)), newValue: JSON.parse(text) } : { newValue: JSON.parse(text) };
    store.put(key, text);
    any = true;
  }
  if (any) shimChanged(area, changes);
}

function shimAreaRemove(area, keys) {
  return shimChangeArea(area, () => shimRemoveKeys(area, keys));
}

function shimRemoveKeys(area, keys) {
  const { store } = area;
  const changes = {};
  let any = false;
  for (const key of typeof keys === 'string' || Array.isArray(keys) ? [].concat(keys) : []) {
    if (!store.has(key)) continue;
    changes[key] = { oldValue: JSON.parse(store.text(key)) };
    store.drop(key);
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
    clear: (callback) => shimReply(area.loaded.then(() => shimAreaRemove(area, area.store.keys())), callback),
    getBytesInUse(keys, callback) {
      const bytes = Promise.resolve(area.store.jsonLength());
      return shimReply(bytes, typeof keys === 'function' ? keys : callback);
    },
  });
}
