'use strict';
// Getting the data files into the engine: all at once from their contents
// (`init`), with the dictionary read in slices between the page's other work
// (`initSoon`), or read synchronously from the program's own address in a
// checks worker (`load`). The engine is never half-loaded: the data becomes
// current only whole, and a failed load keeps nothing but its reason.

const engineLoading = (() => {
  // The data files, by key, relative to the page.
  const FILES = Object.freeze({
    rules: 'grammar/rules-en.json',
    wordClasses: 'grammar/word-classes-en.json',
    dictionary: 'grammar/dictionary-en.txt',
    multiwords: 'grammar/multiwords-en.txt',
    aWords: 'grammar/a-words-en.txt',
    anWords: 'grammar/an-words-en.txt',
    synthSkip: 'grammar/synth-skip-en.txt',
    spellWords: 'spell/words-en.txt',
  });
  const JSON_FILES = new Set(['rules', 'wordClasses']);
  // The notices shipped beside the data, linked from the panel.
  const NOTICE = Object.freeze(['grammar/NOTICE.txt', 'grammar/LICENSE-LGPL-2.1.txt', 'spell/NOTICE.txt']);
  // Dictionary lines and multi-word phrases read per slice by initSoon.
  const SLICE_LINES = 8000;
  const SLICE_PHRASES = 2000;

  let failure = null;
  let soon = null;

  // The data made whole first, then the spell list's text (when given)
  // handed to the spell list, and only then the data made current.
  function becomeReady(files, made) {
    const data = engineData.build(files, made);
    if (typeof files.spellWords === 'string' && !engineSpellList.use(files.spellWords)) {
      const error = new Error(engineSpellList.spellFailure());
      error.reason = error.message;
      throw error;
    }
    engineData.set(data);
    failure = null;
  }

  // The files' contents (FILES keys: JSON files parsed, text files as text)
  // and, optionally, the dictionary already read (a Map). Ready on return;
  // throws on a dictionary or spell list that does not read.
  function init(files, parsedDictionary) {
    becomeReady(files, { dictionary: parsedDictionary });
  }

  // The same, the dictionary read SLICE_LINES lines at a time and the
  // multi-word list SLICE_PHRASES phrases at a time, each slice a task of its
  // own (`setTimeout`), so the page goes on with its other work in between.
  // Resolves true once ready; rejects with the reason (also kept as
  // `failure`) when a file does not read. A call while one runs shares it.
  function initSoon(files) {
    if (soon !== null) return soon;
    soon = new Promise((resolve, reject) => {
      let file = FILES.dictionary;
      let reader = null;
      let phrases = null;
      let multiwords;
      let taken = 0;
      // One slice of work; true when there is more.
      const work = () => {
        if (reader === null) reader = engineDataFormats.compactReader(files.dictionary || '');
        if (!reader.read(SLICE_LINES)) return true;
        file = FILES.multiwords;
        if (phrases === null) {
          phrases = engineDataFormats.readMultiwords(files.multiwords || '');
          multiwords = engineMultiwords.lookup([]);
          return true;
        }
        if (taken < phrases.length) {
          engineMultiwords.lookup(phrases.slice(taken, taken + SLICE_PHRASES), multiwords);
          taken += SLICE_PHRASES;
          return true;
        }
        file = null;
        becomeReady(files, { dictionary: reader.dictionary, tags: reader.tags, multiwords });
        return false;
      };
      const slice = () => {
        try {
          if (work()) {
            setTimeout(slice, 0);
            return;
          }
          soon = null;
          resolve(true);
        } catch (e) {
          failure = e.reason || (file ? `${file}: ${e.message}` : e.message);
          soon = null;
          reject(new Error(failure));
        }
      };
      setTimeout(slice, 0);
    });
    return soon;
  }

  // One file's text by synchronous request, or throws the reason.
  function fetchText(url) {
    const request = new XMLHttpRequest();
    request.open('GET', url, false);
    request.send();
    if (request.status !== 200) throw new Error(`status ${request.status}`);
    return request.responseText;
  }

  // A JSON data file: a list of rules.
  function parseList(text) {
    let value;
    try {
      value = JSON.parse(text);
    } catch (e) {
      throw new Error(`not JSON (${e.message})`);
    }
    if (!Array.isArray(value)) throw new Error('not a list');
    return value;
  }

  // Reads every file of FILES (base + path + query) synchronously, as a
  // checks worker does, and makes the engine ready. True when it is (or
  // already was); false when a file answers any status but 200 (status 0 is a
  // failed request of the program's own scheme), the request throws or the
  // file does not read. Then `failure` names the file and what happened, and
  // the next call tries again.
  function load(base, query = '') {
    if (engineData.current() !== null) return true;
    const files = {};
    let key = null;
    try {
      for (key of Object.keys(FILES)) {
        const text = fetchText(base + FILES[key] + query);
        files[key] = JSON_FILES.has(key) ? parseList(text) : text;
      }
      key = 'dictionary';
      becomeReady(files);
      return true;
    } catch (e) {
      failure = e && e.reason ? e.reason : `${FILES[key]}: ${e && e.message ? e.message : String(e)}`;
      return false;
    }
  }

  return Object.freeze({
    FILES, NOTICE, SLICE_LINES, init, initSoon, load,
    // Whether the data files are in; read live.
    get ready() {
      return engineData.current() !== null;
    },
    // Why the last load failed ("grammar/rules-en.json: status 404"), or null.
    get failure() {
      return failure;
    },
  });
})();
