'use strict';
// The bridge between the panel page and the native side: it stands in for the
// browser-extension interface the panel is written against (storage, tabs,
// scripting, runtime, alarms) and maps every call onto native commands and events.

// Every tracked document is shown to the panel as a tab under this address.
const SHIM_TAB_ORIGIN = 'https://documents.quillbrook.invalid';

// The pseudo tab address of a document: the origin, its kind ("missing" while
// it has none) and its whole path as one URI component.
function tabUrl(d) {
  return `${SHIM_TAB_ORIGIN}/${d.kind || 'missing'}/${encodeURIComponent(d.path)}`;
}

// The document path behind a pseudo tab address, or null for any other address.
function pathFromTabUrl(address) {
  const prefix = SHIM_TAB_ORIGIN + '/';
  if (typeof address !== 'string' || !address.startsWith(prefix)) return null;
  const m = /^[a-z]+\/([^/?#]+)$/.exec(address.slice(prefix.length));
  if (!m) return null;
  try {
    return decodeURIComponent(m[1]);
  } catch {
    return null;
  }
}

// A path the native side refused as untracked (as right after it followed a
// moved document) reads to the panel as a document its editor has not open.
function notTrackedAsNotOpen(name, answer) {
  if (answer === 'not-tracked') return 'not-open';
  if (answer !== null && typeof answer === 'object' && answer.error === 'not-tracked') {
    return { ...answer, error: 'not-open' };
  }
  if (name === 'word_script' && typeof answer === 'string' && answer.includes('not-tracked')) {
    let parsed;
    try {
      parsed = JSON.parse(answer);
    } catch {
      return answer;
    }
    if (parsed !== null && typeof parsed === 'object' && parsed.error === 'not-tracked') {
      return JSON.stringify({ ...parsed, error: 'not-open' });
    }
  }
  return answer;
}

(() => {
  const SAVE_RETRY_MS = 5000;
  const SAVE_RETRIES = 12;
  const TAB_ID = 1;
  const WINDOW_ID = 1;
  const RUNTIME_ID = 'quillbrook-desktop';
  const NEW_DOCUMENT_MAX_WORDS = 2000;
  const SAVE_FILE_CHUNK = 32768;
  const LONGEST_TIMER_MS = 2 ** 31 - 1;
  const MINUTE_MS = 60000;
  const AREA_NAMES = ['local', 'sync'];
  // A setting of the program, handed to the page by the shell.
  const SUPPORT_EMAIL = (window.__QB_SHELL__ && window.__QB_SHELL__.settings && window.__QB_SHELL__.settings.supportEmail)
    || 'support@quillbrook.invalid';
  const DRIVE_APPDATA_SCOPE = 'https://www.googleapis.com/auth/drive.appdata';
  const DRIVE_PREFIXES = ['https://www.googleapis.com/drive/v3/', 'https://www.googleapis.com/upload/drive/v3/'];
  const EMPTY_AREA_MESSAGE =
    'Quillbrook’s saved data was empty (a save cut short?), so it starts afresh from here.';

  // ---- small helpers ----

  const has = (object, key) => Object.prototype.hasOwnProperty.call(object, key);
  const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
  const isNumber = (v) => typeof v === 'number' && Number.isFinite(v);
  const later = (fn, ...args) => setTimeout(() => fn(...args), 0);
  // Storage maps have no prototype, so no key ("__proto__" included) is special.
  const emptyMap = () => Object.create(null);
  const jsonCopy = (v) => JSON.parse(JSON.stringify(v));

  function errorText(error) {
    if (typeof error === 'string') return error;
    if (error && typeof error.message === 'string') return error.message;
    return String(error);
  }

  // Chrome's two styles at once: the trailing callback gets the answer (or
  // nothing on failure) on a later turn, and the promise is returned.
  function reply(promise, callback) {
    if (typeof callback === 'function') promise.then((v) => later(callback, v), () => later(callback));
    return promise;
  }

  // Calls into the panel's own scripts never break the bridge's handling.
  function callPanel(fn) {
    try {
      const result = fn();
      if (result && typeof result.catch === 'function') result.catch((e) => console.error(e));
    } catch (e) {
      console.error(e);
    }
  }

  // ---- commands and events ----

  const shell = window.__QB_SHELL__;
  const shellInvoke = shell ? shell.invoke : () => Promise.reject('Quillbrook’s native side is not there');
  const shellListen = shell ? shell.listen : () => Promise.resolve(() => {});

  function invoke(name, args) {
    return new Promise((resolve) => resolve(shellInvoke(name, args)))
      .then((answer) => notTrackedAsNotOpen(name, answer));
  }

  function listen(event, handler) {
    return shellListen(event, (message) => handler(message ? message.payload : undefined));
  }

  // ---- event sources ----

  function eventSource() {
    const listeners = [];
    const source = {
      lastReturns: [],
      addListener(fn) {
        if (typeof fn === 'function' && !listeners.includes(fn)) listeners.push(fn);
      },
      removeListener(fn) {
        const at = listeners.indexOf(fn);
        if (at >= 0) listeners.splice(at, 1);
      },
      hasListener: (fn) => listeners.includes(fn),
      fire(...args) {
        source.lastReturns = [];
        for (const fn of listeners.slice()) {
          try {
            source.lastReturns.push(fn(...args));
          } catch (e) {
            console.error(e);
          }
        }
        return source.lastReturns;
      },
    };
    return source;
  }

  // ---- the do-nothing object ----

  // Stands in for everything the desktop has no use for: any property is
  // itself again, it is never taken for a promise, and a call answers nothing.
  const ignore = () => {};
  const doNothing = new Proxy(() => {}, {
    get(target, prop) {
      if (prop === 'then' || typeof prop === 'symbol') return undefined;
      return prop === 'addListener' ? ignore : doNothing;
    },
    apply(target, thisArg, args) {
      const callback = args.find((a) => typeof a === 'function');
      if (callback) later(() => callback());
      return Promise.resolve(undefined);
    },
  });

  function withFallback(members) {
    return new Proxy(members, { get: (target, prop) => (prop in target ? target[prop] : doNothing[prop]) });
  }

  // ---- the document bar ----

  let docs = [];
  let doc = null;
  let lastError = null;
  let listProblem = null; // why the saved list of documents could not be read
  const storageErrors = emptyMap();
  let keepOnTop = true;
  let askNew = true;
  let addOpen = false;
  let suggestions = null; // what suggest_documents answered, or null while it is asked
  let suggestSeq = 0; // only the newest question's answer is shown
  let asking = []; // new documents to ask about, oldest first
  let msOffer = null; // {doc, manuscripts, picked (a manuscript id, '' for a new one), name, seq}
  let offerSeq = 0;
  let updateReady = null; // the version installed and waiting for a restart
  let updateNote = null; // what a check for updates from the tray found
  let moveOffer = null; // {canUpdate} while the move into Applications is offered
  let movingApp = false;
  let setup = null; // the first start's setup: {step, app, ask, said}

  function barState() {
    // A document tracked another way (Add, a drop) is not asked about.
    asking = asking.filter((d) => !docs.some((t) => t.path === d.path));
    return {
      docs, doc, keepOnTop, askNew, addOpen, suggestions, asking, msOffer,
      updateReady, updateNote, moveOffer, movingApp, setup,
      // The saved list's trouble shows when nothing more pressing does.
      error: docBarErrorText(AREA_NAMES.map((name) => storageErrors[name]), lastError ?? listProblem, doc),
    };
  }

  let drawingBar = false;

  // A failure while drawing is logged, never shown in the bar it failed to
  // draw: that would draw again, fail again, and never stop.
  function renderBar() {
    const body = typeof document !== 'undefined' ? document.body : null;
    if (!body || typeof drawDocBar !== 'function' || drawingBar) return;
    drawingBar = true;
    try {
      drawDocBar(body, barState(), barActions);
    } catch (e) {
      logLine('bar: ' + consoleText(e));
    } finally {
      drawingBar = false;
    }
  }

  // A bar button's command; its failure shows in the error line.
  function barCommand(name, args) {
    return invoke(name, args).catch((e) => {
      showError(e);
      return undefined;
    });
  }

  function toggleAddPanel() {
    addOpen = !addOpen;
    if (addOpen) {
      suggestions = null;
      const seq = ++suggestSeq;
      invoke('suggest_documents').then((found) => Array.isArray(found) ? found : [], () => []).then((found) => {
        if (seq !== suggestSeq) return;
        suggestions = found.filter((d) => isObject(d) && typeof d.path === 'string');
        renderBar();
      });
    }
    renderBar();
  }

  function closeAddPanel() {
    addOpen = false;
    suggestSeq += 1;
    renderBar();
  }

  function noteNewDocument(d) {
    if (!isObject(d) || typeof d.path !== 'string') return;
    if (asking.some((q) => q.path === d.path) || docs.some((t) => t.path === d.path)) return;
    asking.push(d);
    renderBar();
  }

  // After a new document was tracked from the question: put it in a manuscript?
  async function offerManuscript(d) {
    const manuscripts = getManuscripts(await areaGet(local, ['manuscripts']));
    offerSeq += 1;
    msOffer = { doc: d, manuscripts, picked: manuscripts.length > 0 ? manuscripts[0].id : '', name: d.name, seq: offerSeq };
    renderBar();
  }

  async function addToManuscript() {
    const offer = msOffer;
    if (!offer) return;
    const picked = offer.manuscripts.find((m) => m.id === offer.picked);
    // A picked manuscript that went meanwhile is made again under its name.
    const target = picked ? { id: picked.id, name: picked.name } : { name: offer.name };
    const stored = await areaGet(local, ['manuscripts']);
    const list = addDocToManuscript(stored.manuscripts, docKeyOf(offer.doc), target, newManuscriptId());
    await areaSet(local, { manuscripts: list });
    if (msOffer === offer) msOffer = null;
    renderBar();
  }

  const barActions = {
    choose(path) {
      invoke('set_active_document', { path }).catch((e) => {
        showError(e);
        renderBar(); // the picker goes back to the document shown
      });
    },
    open: () => doc && barCommand('open_document', { path: doc.path }),
    remove: () => doc && barCommand('remove_document', { path: doc.path }),
    // The button follows the window's state, which comes back as an event.
    onTop: () => barCommand('set_keep_on_top', { on: !keepOnTop }),
    toggleAdd: toggleAddPanel,
    chooseFile() {
      closeAddPanel();
      barCommand('add_document');
    },
    trackSuggestion(path) {
      closeAddPanel();
      barCommand('track_document', { path });
    },
    openSuggestion(path) {
      closeAddPanel();
      barCommand('open_document', { path });
    },
    askNewDocuments(on) {
      askNew = on;
      barCommand('set_ask_new_documents', { on });
    },
    openFilesSettings: () => barCommand('open_files_settings'),
    async trackNew() {
      const asked = asking.shift();
      renderBar();
      if (!asked) return;
      let stored;
      try {
        stored = await invoke('track_document', { path: asked.path });
        await loadDocuments();
      } catch (e) {
        showError(e);
        return;
      }
      // The list's own path and kind make the document's key.
      const tracked = docs.find((d) => d.path === stored);
      if (tracked) await offerManuscript(tracked);
    },
    notNow() {
      asking.shift();
      renderBar();
    },
    neverAsk() {
      asking = [];
      askNew = false;
      renderBar();
      barCommand('set_ask_new_documents', { on: false });
    },
    offerPick(id) {
      if (!msOffer) return;
      msOffer.picked = id;
      renderBar();
    },
    offerName(text) {
      if (msOffer) msOffer.name = text;
    },
    addToManuscript: () => addToManuscript().catch(showError),
    noThanks() {
      msOffer = null;
      renderBar();
    },
    restartToUpdate: () => barCommand('restart_to_update'),
    dismissUpdateNote() {
      updateNote = null;
      renderBar();
    },
    moveApp() {
      movingApp = true;
      renderBar();
      // On success the program quits and opens again from Applications.
      invoke('move_to_applications').catch((e) => {
        movingApp = false;
        showError(e);
      });
    },
    moveLater() {
      moveOffer = null;
      renderBar();
    },
    moveNever() {
      moveOffer = null;
      renderBar();
      barCommand('set_ask_move', { on: false });
    },
    setupPick(editor) {
      trackFeature('setup_pick', editor.app);
      // Where the program controls no editor there is nothing to allow.
      if (!CONTROLS_EDITORS) return setupEnd(true);
      setup = { step: 'allow', app: editor.app, ask: editor.ask, said: null };
      renderBar();
    },
    setupElsewhere() {
      trackFeature('setup_pick', 'Elsewhere');
      setupEnd(true);
    },
    setupNotNow() {
      trackFeature('setup_skip', 'pick');
      setupEnd(false);
    },
    setupLater() {
      trackFeature('setup_skip', 'allow');
      setupEnd(true);
    },
    setupAskWord,
    setupAskAccessibility,
    setupCheckAccessibility,
  };

  // ---- the first start's setup ----

  // A setting of the program: whether it can control the writer's editors here.
  const CONTROLS_EDITORS = !(shell && shell.settings && shell.settings.controlsEditors === false);

  function trackFeature(name, label) {
    if (typeof window.quillbrookTrack === 'function') callPanel(() => window.quillbrookTrack(name, label));
  }

  async function setupAskWord() {
    let error;
    try {
      error = setupWordError(await invoke('word_script', { request: JSON.stringify({ action: 'probe', path: '' }) }));
    } catch (e) {
      error = setupWordError(undefined, errorText(e));
    }
    if (!setup) return;
    const outcome = setupWordOutcome(error);
    trackFeature(...outcome.count);
    if (outcome.end) return setupEnd(true);
    setup = { ...setup, said: outcome.said };
    renderBar();
  }

  async function setupAskAccessibility() {
    const allowed = await invoke('accessibility_ask').catch(() => false);
    if (!setup) return;
    if (allowed === true) {
      trackFeature('setup_allowed', setup.app);
      return setupEnd(true);
    }
    setup = { ...setup, step: 'check' };
    renderBar();
  }

  async function setupCheckAccessibility() {
    const allowed = await invoke('accessibility_allowed').catch(() => false);
    if (!setup) return;
    if (allowed === true) trackFeature('setup_allowed', setup.app);
    else trackFeature('setup_refused', setup.app + 'Accessibility');
    setupEnd(true);
  }

  function setupEnd(addBook) {
    setup = null;
    invoke('setup_done').catch(ignore);
    renderBar();
    if (addBook && docs.length === 0 && !addOpen) toggleAddPanel();
  }

  const LOG_LINE_MAX = 2000;

  // A text cut to 2,000 UTF-16 units, never through a character's two halves
  // (half a character makes the whole request malformed, and the line is lost).
  function cutLine(text) {
    if (text.length <= LOG_LINE_MAX) return text;
    const cut = text.slice(0, LOG_LINE_MAX);
    const last = cut.charCodeAt(cut.length - 1);
    return last >= 0xd800 && last <= 0xdbff ? cut.slice(0, -1) : cut;
  }

  // How one argument of console.error is written to the log.
  function consoleText(value) {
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

  function logLine(line) {
    invoke('log_line', { line }).catch(ignore);
  }

  function showError(error) {
    lastError = errorText(error);
    renderBar();
    logLine('error: ' + lastError);
  }

  function clearError() {
    if (lastError === null) return;
    lastError = null;
    renderBar();
  }

  function setStorageError(name, text) {
    storageErrors[name] = text;
    renderBar();
  }

  // ---- storage areas ----

  const storageChanged = eventSource();
  const areas = [];
  const savedWaiters = [];

  function storageArea(name) {
    const area = {
      name, data: emptyMap(), loaded: null, broken: false, incoming: 0,
      writing: false, dirty: false, saveFailed: false, retries: 0, retryTimer: null,
    };
    area.loaded = loadArea(area);
    areas.push(area);
    return area;
  }

  // Once no area has a save running or waiting: whether every change made
  // so far is in its file (a page reload reads the files afresh).
  function answerSavedWaiters() {
    if (!areas.every((area) => area.broken || (!area.writing && !area.dirty))) return;
    const saved = areas.every((area) => !area.saveFailed && !(area.broken && area.dirty));
    for (const resolve of savedWaiters.splice(0)) resolve(saved);
  }

  async function storageSaved() {
    await Promise.all(areas.map((area) => area.loaded));
    return new Promise((resolve) => {
      savedWaiters.push(resolve);
      answerSavedWaiters();
    });
  }

  function markBroken(area, error) {
    area.broken = true;
    setStorageError(area.name,
      `Couldn’t read Quillbrook’s saved data (${errorText(error)}), so nothing is saved over it: please email ${SUPPORT_EMAIL}`);
  }

  async function loadArea(area) {
    let text;
    try {
      text = await invoke('ext_storage_load', { area: area.name });
    } catch (e) {
      markBroken(area, e);
      return;
    }
    if (text === '') {
      setStorageError(area.name, EMPTY_AREA_MESSAGE);
    } else if (typeof text === 'string') {
      let parsed;
      try {
        parsed = JSON.parse(text);
      } catch (e) {
        markBroken(area, e);
        return;
      }
      // Anything but an object cannot hold the area's keys, and saving the
      // empty area over it would lose it.
      if (!isObject(parsed)) markBroken(area, 'not a JSON object');
      else area.data = Object.assign(emptyMap(), parsed);
    } else if (area.name === 'local') {
      // Nothing saved yet: the program's first start on this computer.
      area.data.rulesFirstAsk = true;
    }
  }

  // At most one save runs per area; a change during it is carried by one more.
  function persist(area) {
    // A broken area keeps its changes in memory only (they stay dirty).
    area.dirty = true;
    if (area.broken || area.writing) return;
    clearTimeout(area.retryTimer);
    area.retryTimer = null;
    area.writing = true;
    saveOnceIn(area);
  }

  // The save starts once the changes already asked for are in (each waits
  // one turn of promises for its area), so the panel's several writes for
  // one count (its record, its session, a record beaten) go out as one save,
  // and still ahead of anything the panel asks next.
  function saveOnceIn(area) {
    Promise.resolve().then(() => {
      if (area.incoming > 0) saveOnceIn(area);
      else saveLoop(area);
    });
  }

  // Runs one change of an area once it is loaded, counted as on its way until then.
  async function changeArea(area, change) {
    area.incoming += 1;
    try {
      await area.loaded;
    } finally {
      area.incoming -= 1;
    }
    change();
  }

  async function saveLoop(area) {
    while (area.dirty) {
      area.dirty = false;
      try {
        await invoke('ext_storage_save', { area: area.name, json: JSON.stringify(area.data) });
      } catch (e) {
        area.saveFailed = true;
        setStorageError(area.name, `Couldn’t save: ${errorText(e)}`);
        if (area.retries < SAVE_RETRIES) {
          area.retries += 1;
          area.retryTimer = setTimeout(() => {
            area.retryTimer = null;
            persist(area);
          }, SAVE_RETRY_MS);
        }
        break;
      }
      area.retries = 0;
      area.saveFailed = false;
      if (storageErrors[area.name]) {
        delete storageErrors[area.name];
        renderBar();
      }
    }
    area.writing = false;
    answerSavedWaiters();
  }

  // The change event comes on a later turn, so the writer finishes first.
  function changed(area, changes) {
    persist(area);
    later(() => storageChanged.fire(changes, area.name));
  }

  async function areaGet(area, keys) {
    await area.loaded;
    const result = emptyMap();
    if (keys === undefined || keys === null) {
      Object.assign(result, area.data);
    } else if (typeof keys === 'string' || Array.isArray(keys)) {
      for (const key of [].concat(keys)) if (has(area.data, key)) result[key] = area.data[key];
    } else if (typeof keys === 'object') {
      for (const key of Object.keys(keys)) result[key] = has(area.data, key) ? area.data[key] : keys[key];
    }
    return jsonCopy(result);
  }

  function areaSet(area, items) {
    return changeArea(area, () => setItems(area, items));
  }

  function setItems(area, items) {
    const changes = {};
    let any = false;
    for (const key of Object.keys(isObject(items) ? items : {})) {
      const text = items[key] === undefined ? undefined : JSON.stringify(items[key]);
      if (text === undefined) continue;
      const present = has(area.data, key);
      if (present && JSON.stringify(area.data[key]) === text) continue;
      changes[key] = present ? { oldValue: area.data[key], newValue: JSON.parse(text) } : { newValue: JSON.parse(text) };
      area.data[key] = JSON.parse(text);
      any = true;
    }
    if (any) changed(area, changes);
  }

  function areaRemove(area, keys) {
    return changeArea(area, () => removeKeys(area, keys));
  }

  function removeKeys(area, keys) {
    const changes = {};
    let any = false;
    for (const key of typeof keys === 'string' || Array.isArray(keys) ? [].concat(keys) : []) {
      if (!has(area.data, key)) continue;
      changes[key] = { oldValue: area.data[key] };
      delete area.data[key];
      any = true;
    }
    if (any) changed(area, changes);
  }

  function areaApi(area) {
    return withFallback({
      get(keys, callback) {
        if (typeof keys === 'function') return reply(areaGet(area, undefined), keys);
        return reply(areaGet(area, keys), callback);
      },
      set: (items, callback) => reply(areaSet(area, items), callback),
      remove: (keys, callback) => reply(areaRemove(area, keys), callback),
      clear: (callback) => reply(area.loaded.then(() => areaRemove(area, Object.keys(area.data))), callback),
      getBytesInUse(keys, callback) {
        const bytes = Promise.resolve(JSON.stringify(area.data).length);
        return reply(bytes, typeof keys === 'function' ? keys : callback);
      },
    });
  }

  // ---- alarms on the page's timers ----

  const alarms = new Map();
  const onAlarm = eventSource();

  function alarmCopy(record) {
    const copy = { name: record.name, scheduledTime: record.scheduledTime };
    if (record.periodInMinutes !== undefined) copy.periodInMinutes = record.periodInMinutes;
    return copy;
  }

  // A wait longer than one timer can hold is taken in several.
  function armAlarm(entry) {
    const wait = Math.min(LONGEST_TIMER_MS, Math.max(0, entry.record.scheduledTime - Date.now()));
    entry.timer = setTimeout(() => alarmDue(entry), wait);
  }

  function alarmDue(entry) {
    const record = entry.record;
    if (alarms.get(record.name) !== entry) return;
    if (Date.now() < record.scheduledTime) {
      armAlarm(entry);
      return;
    }
    if (isNumber(record.periodInMinutes) && record.periodInMinutes > 0) {
      record.scheduledTime = Date.now() + record.periodInMinutes * MINUTE_MS;
      armAlarm(entry);
    } else {
      alarms.delete(record.name);
    }
    onAlarm.fire(alarmCopy(record));
  }

  function alarmClear(name) {
    const entry = alarms.get(name);
    if (!entry) return false;
    clearTimeout(entry.timer);
    alarms.delete(name);
    return true;
  }

  function alarmCreate(name, info) {
    const options = isObject(info) ? info : {};
    alarmClear(name);
    const minutes = isNumber(options.delayInMinutes) ? options.delayInMinutes
      : isNumber(options.periodInMinutes) ? options.periodInMinutes : 0;
    const record = { name, scheduledTime: Date.now() + minutes * MINUTE_MS };
    if (options.periodInMinutes !== undefined) record.periodInMinutes = options.periodInMinutes;
    const entry = { record, timer: null };
    alarms.set(name, entry);
    armAlarm(entry);
  }

  const alarmsShim = withFallback({
    create(name, info, callback) {
      if (typeof name !== 'string') return alarmsShim.create('', name, info);
      alarmCreate(name, info);
      return reply(Promise.resolve(), callback);
    },
    get(name, callback) {
      if (typeof name === 'function') return alarmsShim.get('', name);
      const entry = alarms.get(name);
      return reply(Promise.resolve(entry ? alarmCopy(entry.record) : undefined), callback);
    },
    getAll: (callback) => reply(Promise.resolve([...alarms.values()].map((e) => alarmCopy(e.record))), callback),
    clear(name, callback) {
      if (typeof name === 'function') return alarmsShim.clear('', name);
      return reply(Promise.resolve(alarmClear(name)), callback);
    },
    onAlarm,
  });

  // ---- the shown document ----

  let markReady;
  const ready = new Promise((resolve) => { markReady = resolve; });
  let docSaves = 0;
  let shownSaved = false; // the shown document was saved since it became the shown one
  let countBefore = null;
  let moving = Promise.resolve();

  const docKeyOf = (d) => getDocKeyForTab(tabUrl(d));
  const recordKeyOf = (d) => trackingKey(docKeyOf(d));
  const countedText = (files, options) => outlineText(outlineParagraphs(files, options));
  const countsOf = (paragraphs, marks) => notedCountsOfLines(outlineLines(paragraphs), marks);

  function currentTab() {
    if (!doc) return undefined;
    return { id: TAB_ID, windowId: WINDOW_ID, active: true, status: 'complete', url: tabUrl(doc), title: doc.name };
  }

  // A Scrivener project counted the old way, with its inline annotations.
  function annotatedTotal(files) {
    if (!files || files.kind !== 'scrivener') return null;
    return countManuscriptWords(countedText(files, { keepAnnotations: true }));
  }

  // Reads the document shown now by its own path: the native side's active
  // document may already be another one (a background change switched it),
  // and its text must never be counted under this one's record.
  async function readShownDocument() {
    await ready;
    const d = doc;
    if (!d) throw 'No document is shown';
    let shown;
    try {
      const files = await invoke('read_document', { path: d.path });
      shown = { url: tabUrl(d), name: files.name, kind: files.kind, files, paragraphs: outlineParagraphs(files) };
    } catch (e) {
      showError(e);
      throw e;
    }
    clearError();
    return shown;
  }

  // The panel's scans of its tab, answered from the shown document's paragraphs.
  const SCANS = {
    scrapeWordCountInPage(shown, marks) {
      const counts = countsOf(shown.paragraphs, marks);
      // url: the tab the count belongs to, so the panel files it under no other.
      const result = {
        total: counts.total, title: shown.name, totalOldRule: null, selectedWords: null,
        selectionUnreadable: true, noteCounts: { raw: counts.raw, noted: counts.noted }, url: shown.url,
      };
      if (shown.kind === 'scrivener') {
        result.countShift = { key: 'scrivAnnotationsOut', before: annotatedTotal(shown.files) };
      }
      return result;
    },
    scrapeFullTextInPage: (shown) => outlineText(shown.paragraphs),
    scrapeBlocksInPage: (shown) => outlineBlocks(shown.paragraphs),
    scrapeHeadingsInPage: (shown, mapping) => outlineHeadings(shown.paragraphs, mapping || {}),
  };

  async function executeScript(injection) {
    const func = injection ? injection.func : undefined;
    const name = typeof func === 'function' ? func.name : '';
    if (!has(SCANS, name)) return [{ frameId: 0, result: true }];
    const shown = await readShownDocument();
    const args = Array.isArray(injection.args) ? injection.args : [];
    return [{ frameId: 0, result: SCANS[name](shown, ...args) }];
  }

  async function createTab(properties) {
    const url = properties && typeof properties.url === 'string' ? properties.url : '';
    if (!url) return;
    const path = pathFromTabUrl(url);
    try {
      if (path !== null) await invoke('open_document', { path });
      else await invoke('open_external', { url });
    } catch (e) {
      showError(e);
    }
  }

  const isToday = (ms, today) => isNumber(ms) && localDateStr(new Date(ms)) === today;

  async function readNotesSetting() {
    const { noteMarks } = await areaGet(local, ['noteMarks']);
    return cleanNoteMarks(noteMarks);
  }

  // A document created and changed today with few words: all of it is today's
  // writing, so its day starts at 0 before anything first counts it.
  async function startNewDocumentsAtZero(list) {
    const today = localDateStr();
    const fresh = list.filter((d) => !d.missing && d.kind && isToday(d.created, today) && isToday(d.modified, today));
    if (fresh.length === 0) return;
    const stored = await areaGet(local, fresh.map(recordKeyOf));
    const marks = await readNotesSetting();
    const items = {};
    for (const d of fresh) {
      const key = recordKeyOf(d);
      if (has(stored, key)) continue;
      let total;
      try {
        total = countsOf(outlineParagraphs(await invoke('read_document', { path: d.path })), marks).total;
      } catch {
        continue;
      }
      if (total > NEW_DOCUMENT_MAX_WORDS) continue;
      const record = { mode: 'write', writeStartDate: today, writeStartValue: 0, history: {}, countRuleV2: true };
      if (marks.on) record.notesSig = notesSig(marks);
      items[key] = record;
    }
    await areaSet(local, items);
  }

  async function loadDocuments() {
    const answer = await invoke('documents');
    const list = isObject(answer) && Array.isArray(answer.documents) ? answer.documents : [];
    docs = list.filter((d) => isObject(d) && typeof d.path === 'string');
    doc = docs.find((d) => d.path === answer.active) || null;
    listProblem = isObject(answer) && typeof answer.problem === 'string' ? answer.problem : null;
    await startNewDocumentsAtZero(docs);
    renderBar();
  }

  // Today's start moves by a change to what is counted, once.
  function shiftStartOf(record, delta, total, today) {
    const history = isObject(record.history) ? record.history : {};
    if (delta === 0 || Object.keys(history).length === 0) return;
    if (record.writeStartDate === today && isNumber(record.writeStartValue)) {
      record.writeStartValue += delta;
    } else if (priorDayIn(history, today) !== '') {
      record.writeStartDate = today;
      record.writeStartValue = baselineFromHistory(history, today, total) + delta;
      record.writeStartFrom = priorDayIn(history, today);
    }
  }

  // The total as stored: a number, its text, or the text the panel shows ("5,300").
  function storedTotal(value) {
    if (isNumber(value)) return value;
    if (typeof value !== 'string') return undefined;
    const text = value.trim();
    if (!/^\d{1,3}(?:[,.\u00a0\u202f' ]\d{3})*$|^\d+$/.test(text)) return undefined;
    return Number(text.replace(/\D/g, ''));
  }

  // Counts a document that is not shown into its own record by the panel's
  // rules; answers whether its count moved (someone is writing in it).
  async function recordInBackground(d) {
    if (d.missing) return false;
    let files;
    try {
      files = await invoke('read_document', { path: d.path });
    } catch {
      return false;
    }
    try {
      const docKey = docKeyOf(d);
      const key = trackingKey(docKey);
      const stored = (await areaGet(local, [key]))[key];
      const record = isObject(stored) ? stored : {};
      const marks = await readNotesSetting();
      const counts = countsOf(outlineParagraphs(files), marks);
      const total = counts.total;
      const before = storedTotal(record.lastKnownTotal);
      const today = localDateStr();
      let moved = false;
      const shifts = isObject(record.countShifts) ? record.countShifts : {};
      if (d.kind === 'scrivener' && !shifts.scrivAnnotationsOut) {
        record.countShifts = { ...shifts, scrivAnnotationsOut: true };
        shiftStartOf(record, counts.raw - annotatedTotal(files), total, today);
        moved = true;
      }
      if (applyNoteMarks(record, marks, counts, today)) moved = true;
      if (recordTotal(record, total, today, { jumps: true })) moved = true;
      if (d.name && record.docTitle !== d.name) {
        record.docTitle = d.name;
        moved = true;
      }
      if (!moved) return false;
      record.lastKnownTotal = String(total);
      record.countRuleV2 = true;
      if (!record.mode) record.mode = 'write';
      await areaSet(local, { [key]: record });
      if (before === undefined || before === total) return false;
      countBefore = { key: docKey, total: before, at: Date.now() };
      return true;
    } catch (e) {
      console.error(e);
      return false;
    }
  }

  function movedInManuscript(manuscript, oldKey, newKey) {
    if (!isObject(manuscript) || !Array.isArray(manuscript.docKeys) || !manuscript.docKeys.includes(oldKey)) {
      return manuscript;
    }
    const docKeys = [];
    for (const k of manuscript.docKeys) {
      const key = k === oldKey ? newKey : k;
      if (!docKeys.includes(key)) docKeys.push(key);
    }
    return { ...manuscript, docKeys };
  }

  // A document the native side followed to a new place keeps its history there.
  async function moveHistory(moved) {
    if (!moved || typeof moved.from !== 'string' || typeof moved.to !== 'string') return;
    const oldKey = docKeyOf({ path: moved.from, kind: moved.kind });
    const newKey = docKeyOf({ path: moved.to, kind: moved.kind });
    if (oldKey === newKey) return;
    const oldRecord = trackingKey(oldKey);
    const newRecord = trackingKey(newKey);
    const stored = await areaGet(local, [oldRecord, newRecord, 'manuscripts', 'lastTrackedDocKey']);
    const items = {};
    const copy = has(stored, oldRecord) && !has(stored, newRecord);
    if (copy) items[newRecord] = stored[oldRecord];
    if (Array.isArray(stored.manuscripts)) {
      items.manuscripts = stored.manuscripts.map((m) => movedInManuscript(m, oldKey, newKey));
    }
    if (stored.lastTrackedDocKey === oldKey) items.lastTrackedDocKey = newKey;
    await areaSet(local, items);
    if (copy) await areaRemove(local, [oldRecord]);
  }

  const tabs = withFallback({
    query: (queryInfo, callback) => reply(ready.then(() => (doc ? [currentTab()] : [])), callback),
    get: (tabId, callback) => reply(ready.then(currentTab), callback),
    create: (properties, callback) => reply(createTab(properties), callback),
    sendMessage: doNothing,
    onUpdated: eventSource(),
    onActivated: eventSource(),
    onRemoved: eventSource(),
  });

  const fireActivated = () => tabs.onActivated.fire({ tabId: TAB_ID, windowId: WINDOW_ID });

  async function onDocumentChanged(change) {
    const path = change ? change.path : undefined;
    if (typeof path !== 'string') return;
    await ready;
    // A save is this host's only sign of writing.
    if (typeof challengeNoteActivity === 'function') callPanel(() => challengeNoteActivity('typing'));
    const d = docs.find((x) => x.path === path);
    if (!d) return;
    if (typeof noteWritingTime === 'function') callPanel(() => noteWritingTime('typing', docKeyOf(d)));
    if (doc && doc.path === path) {
      docSaves += 1;
      shownSaved = true;
      fireActivated();
      return;
    }
    if (!(await recordInBackground(d))) return;
    try {
      await invoke('set_active_document', { path });
    } catch (e) {
      showError(e);
    }
  }

  async function onDocumentsChanged() {
    await ready;
    await moving;
    const before = doc;
    const shownBefore = doc ? doc.path : null;
    lastError = null;
    try {
      await loadDocuments();
    } catch (e) {
      showError(e);
      return;
    }
    // The panel's count of a save of the document it leaves may be overtaken
    // by the switch and dropped: that document is recorded in the background,
    // now that the panel no longer holds its record.
    if (before && shownSaved && (!doc || doc.path !== shownBefore)) {
      shownSaved = false;
      const left = docs.find((d) => d.path === shownBefore);
      if (left) recordInBackground(left);
    }
    if (!doc) return;
    const tab = currentTab();
    if (doc.path !== shownBefore) tabs.onUpdated.fire(TAB_ID, { status: 'complete', url: tab.url }, tab);
    fireActivated();
  }

  // ---- the emulated interface ----

  const runtime = withFallback({
    id: RUNTIME_ID,
    lastError: undefined,
    getURL: (path) => path,
    getManifest: () => ({ version: 'desktop' }),
    onMessage: eventSource(),
    onInstalled: eventSource(),
    onStartup: eventSource(),
    // The panel's messages to its background script.
    sendMessage: (message, callback) => reply(handleMessage(message), callback),
  });

  const local = storageArea('local');
  const sync = storageArea('sync');

  window.__quilmoDesktop = true;
  window.chrome = withFallback({
    storage: withFallback({ local: areaApi(local), sync: areaApi(sync), onChanged: storageChanged }),
    tabs,
    scripting: withFallback({
      executeScript: (injection, callback) => reply(executeScript(injection), callback),
      insertCSS: doNothing,
      removeCSS: doNothing,
    }),
    runtime,
    identity: withFallback({ getAuthToken: (details, callback) => reply(Promise.resolve(undefined), callback) }),
    alarms: alarmsShim,
  });

  // ---- hooks for cloud sync and downloads ----

  window.quilmoGoogleToken = async ({ interactive = false, scopes = [] } = {}) => {
    if (![].concat(scopes).every((s) => s === DRIVE_APPDATA_SCOPE)) throw 'Only Google Drive sync signs in here';
    return invoke('google_token', { interactive: interactive === true });
  };
  window.quilmoForgetGoogleToken = () => invoke('google_forget_token').catch(ignore);
  window.__quilmoSignOut = () => invoke('google_sign_out').catch(ignore);
  window.__quilmoGoogleAccount = () => invoke('google_account');

  window.__quilmoFetch = async (url, { method = 'GET', headers = {}, body } = {}) => {
    const address = String(url);
    const text = body === undefined || body === null ? null : String(body);
    let answer;
    if (DRIVE_PREFIXES.some((prefix) => address.startsWith(prefix))) {
      const auth = headers && typeof headers.Authorization === 'string' ? headers.Authorization : '';
      const token = auth.startsWith('Bearer ') ? auth.slice('Bearer '.length) : auth;
      answer = await invoke('drive_request', { method, url: address, token, body: text });
    } else {
      answer = await invoke('cloud_request', { method, url: address, headers, body: text });
    }
    const status = answer.status;
    return { ok: status >= 200 && status <= 299, status, text: () => Promise.resolve(answer.body) };
  };

  window.quilmoCloudCode = async ({ place, interactive, url } = {}) => {
    // A sign-in in the background would open the browser out of nowhere.
    if (!interactive) throw 'Sign-in needed';
    return invoke('cloud_sign_in', { url: url('__STATE__'), service: place === 'dropbox' ? 'Dropbox' : 'OneDrive' });
  };

  // The web view saves no clicked download, so the panel's files go through the
  // native Save dialog; answers false when the writer cancelled it.
  window.__quilmoSaveFile = async (name, blob) => {
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let binary = '';
    for (let at = 0; at < bytes.length; at += SAVE_FILE_CHUNK) {
      binary += String.fromCharCode.apply(null, bytes.subarray(at, at + SAVE_FILE_CHUNK));
    }
    return (await invoke('save_file', { name: String(name), data: btoa(binary) })) === true;
  };

  // A line for the program's log, from the panel's own diagnostics.
  window.__quilmoLog = (line) => logLine(String(line));

  // ---- hooks for the panel's document reads ----

  window.__quilmoReadDocText = async (address) => {
    const path = pathFromTabUrl(address);
    if (path === null) return null;
    return countedText(await invoke('read_document', { path }));
  };

  window.__quilmoDocComments = async (address) => {
    const path = address ? pathFromTabUrl(address) : doc && doc.path;
    if (!path) return [];
    return outlineComments(await invoke('read_document', { path }));
  };

  window.__quilmoDocSaves = () => docSaves;

  // The docKeys of every tracked document, found or missing.
  window.__quilmoTrackedDocKeys = () => docs.map(docKeyOf);

  // Resolves true once every storage change made so far is saved, false
  // when a save failed (the bar says why).
  window.__quilmoStorageSaved = storageSaved;

  // Read once: the sprint takes its start in a document it just switched to.
  window.__quilmoCountBefore = (docKey, since) => {
    const taken = countBefore;
    countBefore = null;
    if (!taken || taken.key !== docKey || taken.at < (isNumber(since) ? since : 0)) return null;
    return taken.total;
  };

  // ---- reminders and the sprint's end ----

  // The panel's reminders and a running sprint become native alarms; a due
  // alarm comes back as the `alarm` event and may become a notification.
  const SPRINT_END_SLACK = 2000; // a sprint stopped this close to its end ran its time
  const SPRINT_NOTIFY_LATE = 600000; // a program started long after a sprint stays quiet
  const SPRINT_SAVE_GRACE = 25000; // the panel's own finish, after the editor's save, comes first
  const SAVE_KINDS = ['docx', 'scrivener', 'pages', 'vellum', 'odt'];
  const ALARM_KEYS = ['writingReminders', 'manuscripts', 'sprintState'];
  // The start of the last sprint notified, kept so a restart never notifies it again.
  const SPRINT_NOTIFIED_KEY = 'sprintNotified';
  const sprintsNotified = new Set();

  // Focus Mode pauses reminders.
  let focusOn = false; // Focus Mode, which comes with editor integration
  const focusModeOn = () => focusOn;

  // Alarm names come from stored data: one log line each, whatever they hold.
  const logSafe = (text) => String(text).replace(/[\u0000-\u001f\u007f]/g,
    (c) => (c === '\n' ? '\\n' : `\\u{${c.charCodeAt(0).toString(16)}}`));

  async function scheduleAlarms() {
    try {
      const store = await areaGet(local, null);
      await invoke('set_alarms', { alarms: reminderAlarms(store, Date.now()) });
    } catch (e) {
      showError(e);
    }
  }

  async function notify(body) {
    try {
      await invoke('notify', { body });
      return { status: 'sent' };
    } catch (e) {
      return { status: 'failed', error: errorText(e) };
    }
  }

  // Today's count of the shown document, else its last known one.
  function shownTotal(record) {
    const history = isObject(record) && isObject(record.history) ? record.history : {};
    const today = history[localDateStr()];
    if (isNumber(today)) return today;
    const last = isObject(record) ? storedTotal(record.lastKnownTotal) : undefined;
    return last === undefined ? 0 : last;
  }

  async function sprintDone(sprint, end) {
    const start = sprint.startTimestamp;
    if (sprintsNotified.has(start) || Date.now() > end + SPRINT_NOTIFY_LATE) return;
    sprintsNotified.add(start);
    const docKey = doc ? docKeyOf(doc) : null;
    const recordKey = docKey ? trackingKey(docKey) : null;
    const stored = await areaGet(local, recordKey ? [SPRINT_NOTIFIED_KEY, recordKey] : [SPRINT_NOTIFIED_KEY]);
    if (stored[SPRINT_NOTIFIED_KEY] === start) return;
    await areaSet(local, { [SPRINT_NOTIFIED_KEY]: start });
    await notify(sprintDoneMessage(sprint, shownTotal(recordKey ? stored[recordKey] : undefined), docKey));
  }

  const runningSprint = (sprint) => isObject(sprint) && sprint.running === true;
  const sprintEnd = (sprint) => Number(sprint.startTimestamp) + Number(sprint.durationMs);

  function onSprintAlarm(name, sprint) {
    const running = runningSprint(sprint);
    logLine(`${logSafe(name)}: sprint ${running ? `running since ${sprint.startTimestamp}` : 'not running'}`);
    if (!running || name !== `sprint|${sprint.startTimestamp}`) return;
    const done = () => sprintDone(sprint, sprintEnd(sprint)).catch((e) => console.error(e));
    if (doc && SAVE_KINDS.includes(doc.kind)) setTimeout(done, SPRINT_SAVE_GRACE);
    else done();
    // The panel finishes the sprint at its next look at the clock; its
    // change of state sets the alarms again.
    fireActivated();
  }

  async function onAlarmEvent(name) {
    if (typeof name !== 'string') return;
    await ready;
    const store = await areaGet(local, null);
    if (name.startsWith('sprint|')) {
      onSprintAlarm(name, store.sprintState);
      return;
    }
    if (focusModeOn()) {
      logLine(`${logSafe(name)}: quiet during Focus Mode`);
    } else {
      const result = reminderCheck(name, store, localDateStr(), false);
      logLine(`${logSafe(name)}: ${result.status}`);
      if (result.status === 'send') await notify(result.message);
    }
    // A reminder comes back the next day.
    await scheduleAlarms();
  }

  async function testReminder() {
    if (focusModeOn()) return { status: 'focus-mode' };
    const store = await areaGet(local, null);
    const result = reminderCheck('reminder|test', store, localDateStr(), true);
    logLine(`test reminder: ${result.status}`);
    if (result.status !== 'send') return { status: result.status };
    return notify(result.message);
  }

  function onLocalChanged(changes) {
    if (ALARM_KEYS.some((key) => has(changes, key))) ready.then(scheduleAlarms);
    const sprint = changes.sprintState;
    const ended = sprint && runningSprint(sprint.oldValue) && (sprint.newValue === undefined || sprint.newValue === null);
    // A sprint the panel finished after running its time.
    if (ended && Date.now() >= sprintEnd(sprint.oldValue) - SPRINT_END_SLACK) {
      sprintDone(sprint.oldValue, sprintEnd(sprint.oldValue)).catch((e) => console.error(e));
    }
  }

  storageChanged.addListener((changes, areaName) => {
    if (areaName === 'local') onLocalChanged(changes);
  });

  // ---- messages, dialogs, errors and the window ----

  const OPEN_MINUTE_MS = 30000;
  const OPENED_SCHEMES = ['https:', 'http:', 'mailto:'];
  let frontAsking = false; // an open-minute question is out

  // The panel's runtime messages pass to its listeners: when one answers
  // true, the answer is what it gives sendResponse later; else none.
  function toListeners(message) {
    return new Promise((resolve) => {
      const returns = runtime.onMessage.fire(message, { id: RUNTIME_ID }, resolve);
      if (!returns.includes(true)) resolve(undefined);
    });
  }

  function startFocusMode() {
    if (focusOn) return;
    if (!doc) {
      showError('Add a project or document first.');
      return;
    }
    if (doc.missing) {
      showError(`Couldn\u2019t find ${doc.path}.`);
      return;
    }
    focusOn = true;
    invoke('enter_focus').catch((e) => {
      focusOn = false;
      showError(e);
    });
  }

  async function handleMessage(message) {
    const type = isObject(message) ? message.type : undefined;
    if (type === 'QUILMO_TEST_REMINDER') return testReminder();
    if (type === 'QUILMO_SHARE_OPEN') openAddress(message.url);
    else if (type === 'QUILMO_TOGGLE_FOCUS_MODE') startFocusMode();
    return toListeners(message);
  }

  // An address on the web or to write to, with its scheme in any case, goes
  // to the system's handler with the scheme lower-cased (the handler opens
  // only those); any other (a file, a script, this program's own) opens nothing.
  function openAddress(url) {
    const address = typeof url === 'string' ? url : String(url);
    const colon = address.indexOf(':');
    const scheme = colon < 0 ? '' : address.slice(0, colon + 1).toLowerCase();
    if (!OPENED_SCHEMES.includes(scheme)) return;
    invoke('open_external', { url: scheme + address.slice(colon + 1) }).catch(showError);
  }

  window.open = (url) => {
    openAddress(url);
    return null;
  };

  // A promise of the writer's answer in the program's own dialog: every
  // caller awaits it.
  window.confirm = (text) => invoke('plugin:dialog|message', {
    message: String(text), title: 'Quillbrook', kind: 'info', buttons: 'OkCancel',
  }).then((answer) => answer === 'Ok' || answer === 'OK', (e) => {
    logLine('confirm: ' + errorText(e));
    return false;
  });

  // The panel closes itself after a change of shape in a browser; here it is the one window.
  window.close = () => {};

  const pageConsoleError = console.error.bind(console);
  console.error = (...args) => {
    pageConsoleError(...args);
    logLine('console.error: ' + cutLine(args.map(consoleText).join(' ')));
  };

  if (typeof window.addEventListener === 'function') {
    window.addEventListener('error', (event) => showError('Error: ' + (event && event.message ? event.message : 'unknown')));
    window.addEventListener('unhandledrejection', (event) => {
      const reason = event ? event.reason : undefined;
      showError('Error: ' + (reason && typeof reason.message === 'string' ? reason.message : errorText(reason)));
    });
  }

  // The writer switched between popup and sidebar in Settings: the window takes the shape now.
  storageChanged.addListener((changes, areaName) => {
    if (areaName !== 'local' || !has(changes, 'interfaceMode')) return;
    const mode = changes.interfaceMode.newValue;
    if (typeof mode === 'string') invoke('set_interface_mode', { mode }).catch(showError);
  });

  // A minute with a tracked document in front in its editor counts as open time.
  async function noteOpenMinute() {
    if (frontAsking || typeof noteWritingTime !== 'function') return;
    const paths = docs.filter((d) => !d.missing).map((d) => d.path);
    if (paths.length === 0) return;
    frontAsking = true;
    try {
      const front = await invoke('front_document', { paths });
      const d = docs.find((x) => x.path === front);
      if (d) callPanel(() => noteWritingTime('open', docKeyOf(d)));
    } catch {
      // nothing in front, or nothing to tell: no minute
    } finally {
      frontAsking = false;
    }
  }

  // Every 30 s for the whole run; a slow answer is never asked over.
  function openMinuteTick() {
    noteOpenMinute();
    setTimeout(openMinuteTick, OPEN_MINUTE_MS);
  }

  // Back in view: anything missed meanwhile (a new day), and a soft sync.
  if (typeof document !== 'undefined' && typeof document.addEventListener === 'function') {
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState !== 'visible') return;
      if (doc) fireActivated();
      toListeners({ type: 'QUILMO_SYNC_NOW', soft: true });
    });
  }

  // ---- start ----

  invoke('system_locale').then((locale) => {
    if (typeof locale === 'string' && locale) window.__quilmoLocale = locale;
  }, ignore);
  invoke('ask_new_documents').then((on) => {
    if (typeof on !== 'boolean') return;
    askNew = on;
    renderBar();
  }, ignore);
  invoke('update_ready').then((version) => {
    if (typeof version !== 'string' || !version) return;
    updateReady = version;
    renderBar();
  }, ignore);
  invoke('move_offer').then((offer) => {
    if (!isObject(offer)) return;
    moveOffer = { canUpdate: offer.canUpdate === true };
    renderBar();
  }, ignore);
  invoke('setup_pending').then((pending) => {
    if (pending !== true) return;
    setup = { step: 'pick', app: null, ask: null, said: null };
    renderBar();
  }, ignore);
  invoke('keep_on_top').then((on) => {
    if (typeof on !== 'boolean') return;
    keepOnTop = on;
    renderBar();
  }, ignore);

  listen('document-changed', (change) => onDocumentChanged(change).catch((e) => console.error(e)));
  listen('documents-changed', () => onDocumentsChanged().catch((e) => console.error(e)));
  listen('document-moved', (moved) => {
    moving = moving.then(() => moveHistory(moved)).catch(showError);
  });
  listen('track-refused', (text) => showError(text));
  listen('alarm', (name) => onAlarmEvent(name).catch((e) => console.error(e)));
  listen('new-document', noteNewDocument);
  listen('update-ready', (version) => {
    if (typeof version !== 'string') return;
    updateReady = version;
    updateNote = null;
    renderBar();
  });
  listen('update-status', (text) => {
    if (typeof text !== 'string') return;
    updateNote = text;
    renderBar();
  });
  listen('keep-on-top-changed', (on) => {
    keepOnTop = on === true;
    renderBar();
  });

  async function startDocuments() {
    try {
      await loadDocuments();
    } catch (e) {
      showError(e);
    }
    markReady();
    scheduleAlarms();
    setTimeout(openMinuteTick, OPEN_MINUTE_MS);
    // Anything written while the program was closed counts on the day it is first seen.
    const shownPath = doc ? doc.path : null;
    const others = docs.filter((d) => d.path !== shownPath);
    (async () => {
      for (const d of others) await recordInBackground(d);
    })();
    runtime.onStartup.fire();
  }

  // The page's content may have loaded already, and then its event never comes again.
  if (typeof document !== 'undefined' && document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', () => startDocuments(), { once: true });
  } else {
    later(startDocuments);
  }
})();
