'use strict';
// The quick bar's Synonyms panel: the writer types a word and gets its
// synonyms as buttons; pressing one looks that word up in turn. Lookups wait
// for a pause in typing, and only the latest one may show its answer.

const SYNONYM_PAUSE_MS = 350;
const SYNONYM_LINES = Object.freeze({
  empty: 'Type a word above to see synonyms.',
  looking: 'Looking up synonyms…',
  failed: 'Could not open the thesaurus. Close and reopen Quillbrook, then try again.',
});

function synonymNoneLine(word) {
  return `No synonyms found for “${word}”.`;
}

// The panel's lookups, apart from the page: lookup(word) and filter(results,
// word) answer promises; show(view) draws { kind: 'empty' | 'looking' |
// 'failed' }, { kind: 'none', word } or { kind: 'words', words }; clock gives
// setTimeout and clearTimeout.
function makeSynonymLookups({ lookup, filter, show, clock, log }) {
  let timer = null;
  let latest = 0;

  function stopWaiting() {
    if (timer !== null) clock.clearTimeout(timer);
    timer = null;
  }

  // An empty field drops whatever is in flight.
  function showEmpty() {
    latest++;
    show({ kind: 'empty' });
  }

  async function run(word) {
    const mine = ++latest;
    show({ kind: 'looking' });
    try {
      const found = await lookup(word);
      if (mine !== latest) return;
      const shown = await filter(found, word);
      if (mine !== latest) return;
      show(shown.length ? { kind: 'words', words: shown.map((r) => r.word) } : { kind: 'none', word });
    } catch (error) {
      if (mine !== latest) return;
      log(`Synonyms: the thesaurus could not be read: ${error && error.message}`);
      show({ kind: 'failed' });
    }
  }

  return {
    // The field changed: look up its text after a pause in typing.
    typed(text) {
      stopWaiting();
      const word = String(text).trim();
      if (!word) {
        showEmpty();
        return;
      }
      timer = clock.setTimeout(() => {
        timer = null;
        run(word);
      }, SYNONYM_PAUSE_MS);
    },
    // Enter, or a synonym pressed: look up at once.
    now(text) {
      stopWaiting();
      const word = String(text).trim();
      if (!word) {
        showEmpty();
        return Promise.resolve();
      }
      return run(word);
    },
  };
}

// ---- on the page ----

function synonymPanelShow(view) {
  const results = document.getElementById('synonymResults');
  if (view.kind === 'words') {
    const pills = view.words.map((word) => {
      const pill = document.createElement('button');
      pill.type = 'button';
      pill.className = 'synonym-pill chip-btn';
      pill.textContent = word;
      return pill;
    });
    results.replaceChildren(...pills);
    return;
  }
  const line = document.createElement('p');
  line.className = 'synonym-line';
  line.textContent = view.kind === 'none' ? synonymNoneLine(view.word) : SYNONYM_LINES[view.kind];
  results.replaceChildren(line);
}

function synonymPanelStart() {
  const field = document.getElementById('txtSynonymInput');
  const results = document.getElementById('synonymResults');
  const lookups = makeSynonymLookups({
    lookup: (word) => lookupSynonyms(word),
    filter: (found, word) => filterApiResponse(found, word),
    show: synonymPanelShow,
    clock: { setTimeout: (f, ms) => setTimeout(f, ms), clearTimeout: (t) => clearTimeout(t) },
    log: (line) => console.error(line),
  });
  synonymPanelShow({ kind: 'empty' });
  field.addEventListener('input', () => lookups.typed(field.value));
  field.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.isComposing) return;
    event.preventDefault();
    if (field.value.trim()) lookups.now(field.value);
  });
  results.addEventListener('click', (event) => {
    const pill = event.target.closest('.synonym-pill');
    if (!pill) return;
    field.value = pill.textContent;
    lookups.now(field.value);
  });
}
