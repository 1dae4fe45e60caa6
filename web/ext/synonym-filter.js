'use strict';
// Synonyms from the thesaurus built into the program (thesaurus.json, from
// WordNet), looked up through a word's dictionary forms, and the filter
// every result passes before it is shown: vetted lists for colour words
// whose other senses are slurs, and the blocklist (blocklist.json).

const MAX_RESULTS = 20;
// Looked-up words answered by a vetted list in place of the thesaurus.
const BIAS_OVERRIDES = Object.freeze({
  black: Object.freeze(['ebony', 'jet', 'onyx', 'obsidian', 'sable', 'raven', 'charcoal', 'coal-black']),
  white: Object.freeze(['ivory', 'snowy', 'pearly', 'chalky', 'alabaster', 'milky', 'bleached', 'frosty']),
});
const SYNONYM_FILES = Object.freeze({ thesaurus: 'thesaurus.json', blocklist: 'blocklist.json' });
// Endings taken off a word to reach its dictionary form, in the order they are tried.
const SYNONYM_SUFFIXES = Object.freeze([
  ['ies', 'y'], ['ves', 'f'], ['ses', 's'], ['xes', 'x'], ['zes', 'z'], ['ches', 'ch'], ['shes', 'sh'],
  ['es', 'e'], ['es', ''], ['s', ''],
  ['ied', 'y'], ['ed', 'e'], ['ed', ''], ['ing', 'e'], ['ing', ''], ['ier', 'y'], ['iest', 'y'],
  ['er', ''], ['est', ''], ['er', 'e'], ['est', 'e'],
]);
const SYNONYM_DOUBLED = /([bdgklmnprt])\1$/;
// Endings a blocked word may carry and still be blocked.
const SYNONYM_BLOCKED_ENDINGS = Object.freeze(['ing', 'ed', 'es', 's']);
const SYNONYM_WORD = /^[a-z-]+$/;

function synonymNormal(word) {
  return String(word ?? '').trim().toLowerCase();
}

// The word, then the dictionary forms it may come from, each once: houses
// gives house, hopping gives hop (through hopp), bigger gives big.
function baseForms(word) {
  const forms = [word];
  for (const [suffix, replacement] of SYNONYM_SUFFIXES) {
    if (word.length > suffix.length + 2 && word.endsWith(suffix)) {
      const form = word.slice(0, -suffix.length) + replacement;
      if (!forms.includes(form)) forms.push(form);
    }
  }
  for (const form of forms.slice(1)) {
    if (SYNONYM_DOUBLED.test(form) && !forms.includes(form.slice(0, -1))) forms.push(form.slice(0, -1));
  }
  return forms;
}

// Whether a result must not be shown: the whole word is in the blocklist (a
// Set), or is once one of the endings it carries is taken off, so a blocked
// word's plurals and verb forms are blocked too ("-es" and "-s" are both
// tried, so the plural of a blocked word ending in "e" is caught).
function isBlocked(word, blocklist) {
  const w = synonymNormal(word);
  if (blocklist.has(w)) return true;
  return SYNONYM_BLOCKED_ENDINGS.some((ending) => w.length > ending.length && w.endsWith(ending)
    && blocklist.has(w.slice(0, -ending.length)));
}

// The thesaurus file's contents as { has, get }: a word -> position map over
// its word list; an entry of the wrong shape counts as no synonyms.
function synonymThesaurus(data) {
  if (!data || !Array.isArray(data.words) || !Array.isArray(data.syn)) throw new Error('the thesaurus has no word list');
  const { words, syn } = data;
  const at = new Map();
  words.forEach((word, i) => {
    if (typeof word === 'string' && !at.has(word)) at.set(word, i);
  });
  return {
    has: (word) => at.has(word),
    get(word) {
      const i = at.get(word);
      const entry = i === undefined ? undefined : syn[i];
      if (!Array.isArray(entry)) return undefined;
      const found = [];
      for (const j of entry) {
        if (Number.isInteger(j) && j !== i && typeof words[j] === 'string') found.push(words[j]);
      }
      return found.length ? found : undefined;
    },
  };
}

// One thesaurus and blocklist for the page. read(file) answers the parsed
// contents of one of the page's own files; log(message) notes a failure.
function makeSynonymSource({ read, log }) {
  let thesaurus = null;
  let thesaurusLoading = null;
  let blocklist = null;
  let blocklistLogged = false;

  // Read once; callers meanwhile share the read; a failed read fails them
  // all and is tried again by the next caller.
  function loadThesaurus() {
    if (thesaurus) return Promise.resolve(thesaurus);
    if (!thesaurusLoading) {
      thesaurusLoading = Promise.resolve()
        .then(() => read(SYNONYM_FILES.thesaurus))
        .then((data) => {
          thesaurus = synonymThesaurus(data);
          return thesaurus;
        })
        .finally(() => {
          thesaurusLoading = null;
        });
    }
    return thesaurusLoading;
  }

  // The blocklist as a Set, or null when it cannot be read now (the lookup
  // then shows its results; the next one reads it again).
  async function loadBlocklist() {
    if (blocklist) return blocklist;
    try {
      const data = await read(SYNONYM_FILES.blocklist);
      if (!Array.isArray(data)) throw new Error('the blocklist is not a list');
      blocklist = new Set(data.filter((w) => typeof w === 'string').map(synonymNormal));
      return blocklist;
    } catch (error) {
      if (!blocklistLogged) log(`Synonyms: the blocklist could not be read, results are shown unfiltered: ${error.message}`);
      blocklistLogged = true;
      return null;
    }
  }

  async function lookupSynonyms(word) {
    const w = synonymNormal(word);
    if (Object.hasOwn(BIAS_OVERRIDES, w)) return [];
    const loaded = await loadThesaurus();
    for (const form of baseForms(w)) {
      const found = loaded.get(form);
      if (found) return found.map((synonym) => ({ word: synonym }));
    }
    return [];
  }

  // The results to show for the looked-up word, at most MAX_RESULTS, in order.
  async function filterApiResponse(results, lookedUp) {
    const w = synonymNormal(lookedUp);
    if (Object.hasOwn(BIAS_OVERRIDES, w)) return BIAS_OVERRIDES[w].slice(0, MAX_RESULTS).map((word) => ({ word }));
    const blocked = await loadBlocklist();
    const shown = [];
    for (const result of Array.isArray(results) ? results : []) {
      if (!result || typeof result.word !== 'string') continue;
      const word = synonymNormal(result.word);
      if (!SYNONYM_WORD.test(word) || (blocked && isBlocked(word, blocked))) continue;
      shown.push({ word });
      if (shown.length === MAX_RESULTS) break;
    }
    return shown;
  }

  return { loadThesaurus, lookupSynonyms, filterApiResponse };
}

// ---- on the page ----

let synonymPageSource = null;

// A file beside the page, parsed.
async function synonymReadPageFile(file) {
  const response = await fetch(file);
  if (!response.ok) throw new Error(`${file}: status ${response.status}`);
  return response.json();
}

function synonymSource() {
  if (!synonymPageSource) synonymPageSource = makeSynonymSource({ read: synonymReadPageFile, log: (m) => console.error(m) });
  return synonymPageSource;
}

function loadThesaurus() {
  return synonymSource().loadThesaurus();
}

function lookupSynonyms(word) {
  return synonymSource().lookupSynonyms(word);
}

function filterApiResponse(results, word) {
  return synonymSource().filterApiResponse(results, word);
}
