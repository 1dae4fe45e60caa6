'use strict';
// The panel page's own grammar engine gets its data files here. Three seconds
// after the panel opens, the page reads every file the engine needs but the
// spell list from the program's own origin and hands them to the engine,
// which takes the large dictionary in slices between the page's other work. A
// read that fails is logged and counted once, and tried again the next time a
// check on the page needs Grammar. The Spell check's list is read on the page
// only when the Spell check asks for it (`grammarPageWantsSpell`), the same
// way. Also the notices the data's licences ask the panel to show.

const GRAMMAR_PAGE_DELAY_MS = 3000;
// The engine's key of the spell list among its files.
const GRAMMAR_PAGE_SPELL_KEY = 'spellWords';

// ---- pure ----

// [key, file] of the engine's files the page reads at start: all but the spell list.
function grammarPageFiles(files) {
  return Object.entries(files && typeof files === 'object' ? files : {})
    .filter(([key, file]) => key !== GRAMMAR_PAGE_SPELL_KEY && typeof file === 'string' && file !== '');
}

// A failed read as the log and the count name it: the reason in full, and a
// short one ("rules 404").
function grammarPageFailure(key, file, why) {
  const error = new Error(`${file}: ${why}`);
  error.short = `${key} ${String(why).replace(/^status /, '')}`;
  return error;
}

// A file's text as the engine takes it: a JSON file parsed, any other as text.
function grammarPageContent(key, file, text) {
  if (!file.endsWith('.json')) return text;
  try {
    return JSON.parse(text);
  } catch (e) {
    throw grammarPageFailure(key, file, 'not JSON');
  }
}

// The notice files of one part of the engine's data ("grammar" or "spell"),
// from the engine's list of notices.
function grammarPageNoticeFiles(notices, part) {
  const all = Array.isArray(notices) ? notices : Object.values(notices && typeof notices === 'object' ? notices : {});
  return all.filter((file) => typeof file === 'string' && file.startsWith(`${part}/`));
}

// ---- the reader ----

// engine: the grammar engine (FILES, initSoon, ready, spellReady);
// read(file) -> promise of the file's text, rejecting with an Error;
// useSpell(text): the engine takes the spell list (a promise when it takes it
// in slices; throws or rejects on a bad text);
// clock: {setTimeout}; onFailure(error): a failure not met before (each
// reason is told once).
function makeGrammarPageData({ engine, read, useSpell, clock, onFailure }) {
  const data = { scheduled: false, due: false, reading: null, spellReading: null, told: new Set() };
  const isReady = (member) => {
    const v = engine[member];
    return typeof v === 'function' ? v.call(engine) === true : v === true;
  };
  const tell = (error) => {
    const reason = error && typeof error.message === 'string' ? error.message : String(error);
    if (data.told.has(reason)) return;
    data.told.add(reason);
    onFailure(error);
  };
  // One file's content, or a rejection naming the file.
  const readOne = (key, file) => Promise.resolve().then(() => read(file)).then(
    (text) => grammarPageContent(key, file, text),
    (e) => {
      throw e && e.short ? e : grammarPageFailure(key, file, e && e.message ? e.message : String(e));
    },
  );

  // Runs `work` (reading and handing over) unless the engine's `member` says
  // it is ready; needs that come while it runs share it. True once ready.
  function readOnce(slot, member, work) {
    if (isReady(member)) return Promise.resolve(true);
    if (data[slot]) return data[slot];
    data[slot] = Promise.resolve().then(work).then(() => {
      data[slot] = null;
      return isReady(member);
    }, (error) => {
      data[slot] = null;
      tell(error);
      return false;
    });
    return data[slot];
  }

  function readGrammar() {
    data.due = true;
    return readOnce('reading', 'ready', () => Promise.all(grammarPageFiles(engine.FILES)
      .map(([key, file]) => readOne(key, file).then((content) => [key, content])))
      .then((pairs) => engine.initSoon(Object.fromEntries(pairs))));
  }

  return {
    // Where the grammar files are: "waiting" (not read yet), "reading", "ready" or "failed".
    status() {
      if (isReady('ready')) return 'ready';
      if (data.reading) return 'reading';
      return data.due ? 'failed' : 'waiting';
    },
    // The panel opened: the files are read once, 3 s from now.
    start() {
      if (data.scheduled) return;
      data.scheduled = true;
      clock.setTimeout(() => {
        readGrammar();
      }, GRAMMAR_PAGE_DELAY_MS);
    },
    // A check on the page needs Grammar: a read that failed is tried again.
    // Before the first read is due nothing is read early.
    need() {
      if (!data.due) return Promise.resolve(false);
      return readGrammar();
    },
    // The Spell check may read its list on this page: read it once (again after a failure).
    wantSpell() {
      const file = engine.FILES && engine.FILES[GRAMMAR_PAGE_SPELL_KEY];
      if (typeof file !== 'string') return Promise.resolve(false);
      return readOnce('spellReading', 'spellReady', () => readOne(GRAMMAR_PAGE_SPELL_KEY, file).then((text) => useSpell(text)));
    },
  };
}

// ---- on the page ----

let grammarPageData = null;

// The query the page's scripts carry, so the data is read with the same version.
function grammarPageQuery() {
  const script = typeof document !== 'undefined' ? document.querySelector('script[src*="grammar-engine.js"]') : null;
  return script ? new URL(script.src, document.baseURI).search : '';
}

// A file of the page's own origin (relative to the page) as text.
function grammarPageRead(file) {
  return fetch(file + grammarPageQuery()).then((response) => {
    if (!response.ok) throw new Error(`status ${response.status}`);
    return response.text();
  });
}

function grammarPageEngine() {
  return typeof QuillbrookGrammar !== 'undefined' && QuillbrookGrammar ? QuillbrookGrammar : null;
}

// The page's reader, made on first use; null without the engine.
function grammarPageReader() {
  if (grammarPageData) return grammarPageData;
  const engine = grammarPageEngine();
  if (!engine || typeof engine.initSoon !== 'function') return null;
  grammarPageData = makeGrammarPageData({
    engine,
    read: grammarPageRead,
    useSpell: (text) => engine.useSpellSoon(text),
    clock: { setTimeout: (f, ms) => setTimeout(f, ms) },
    onFailure: (error) => {
      const spell = String(error.message).startsWith('spell/');
      console.error(`${spell ? 'Spell check' : 'Grammar'} data could not be read: ${error.message}`);
      countError(spell ? 'spell_data_failed' : 'grammar_data_failed', error.short || 'read');
    },
  });
  return grammarPageData;
}

// The panel opened.
function grammarPageSoon() {
  const reader = grammarPageReader();
  if (reader) reader.start();
}

// A check on the page needs Grammar.
function grammarPageNeeds() {
  const reader = grammarPageReader();
  return reader ? reader.need() : Promise.resolve(false);
}

// Where the page's grammar files are ("waiting", "reading", "ready", "failed"; "none" without the engine).
function grammarPageStatus() {
  const reader = grammarPageReader();
  return reader ? reader.status() : 'none';
}

// Called by the Spell check (spellAllowHere) when it may read its list on this page.
function grammarPageWantsSpell() {
  const reader = grammarPageReader();
  return reader ? reader.wantSpell() : Promise.resolve(false);
}

// ---- the notices ----

const GRAMMAR_PAGE_NOTICE_TITLES = Object.freeze({ grammar: 'Grammar\u2019s rules: LanguageTool', spell: 'The Spell check\u2019s word list: SCOWL' });

// The notices of Grammar's rules or the Spell check's list, in the panel's dialog, as text.
async function grammarPageShowNotice(part) {
  const engine = grammarPageEngine();
  const files = grammarPageNoticeFiles(engine ? engine.NOTICE : null, part);
  const texts = await Promise.all(files.map((file) => grammarPageRead(file).then(
    (text) => ({ name: file.slice(file.lastIndexOf('/') + 1), text }),
    () => ({ name: file.slice(file.lastIndexOf('/') + 1), text: 'Couldn\u2019t read this notice.' }),
  )));
  showFindingsDialog({
    title: GRAMMAR_PAGE_NOTICE_TITLES[part] || 'Notice',
    texts,
    buttons: [closeButton(true)],
  });
}
