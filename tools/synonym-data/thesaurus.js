'use strict';
// Builds the thesaurus (words, and for each word its synonyms as positions
// in the word list, most likely first) from WordNet: a word's synonyms are
// the other words of each of its senses and, for an adjective, the words of
// the senses WordNet calls "similar to" it. Senses about people, senses
// whose word is written with a capital (names, months, brands) and the
// colour words' senses other than colours are left out.

const WORD = /^[a-z-]{1,31}$/;
const MAX_SYNONYMS = 30;
const POS = ['noun', 'verb', 'adj', 'adv'];
// Colour words that WordNet also uses for people or for slurs and insults:
// they keep only their colour senses, here and as other words' synonyms.
const COLOUR_WORDS = new Set(['black', 'white', 'red', 'yellow', 'brown']);
// Adjectives that every colour is "similar to": a kind, never a synonym.
const KINDS_OF_COLOUR = new Set(['chromatic', 'achromatic']);

const byText = (a, b) => (a < b ? -1 : a > b ? 1 : 0);

// The colour senses: nouns under "color" (the visual attribute), and
// adjectives whose attribute is a colour property, or similar to one that is.
function colourSenses(wn) {
  const root = wn.index.noun.get('color').find((o) => wn.data.noun.get(o).words.includes('coloring'));
  const nouns = wn.below('noun', root);
  const property = wn.index.noun.get('color_property')[0];
  const properties = wn.below('noun', property);
  const hasColourAttribute = (s) => s.pointers.some((p) => p.symbol === '=' && properties.has(p.offset));
  const adjectives = new Set();
  for (const [offset, s] of wn.data.adj) {
    if (hasColourAttribute(s) || s.pointers.some((p) => p.symbol === '&' && hasColourAttribute(wn.data.adj.get(p.offset)))) {
      adjectives.add(offset);
    }
  }
  return { noun: nouns, adj: adjectives };
}

// Whether `word` stands in synset `offset` of `pos` in a sense the thesaurus keeps.
function keptSense(wn, colours, pos, offset, word) {
  const s = wn.data[pos].get(offset);
  if (s.lexname === 'noun.person') return false;
  const at = s.words.indexOf(word);
  if (at < 0 || s.forms[at] !== word) return false;
  if (COLOUR_WORDS.has(word)) return Boolean(colours[pos] && colours[pos].has(offset));
  return true;
}

// rank: word -> its place among the commonest words (1 first).
function buildThesaurus(wn, rank) {
  const colours = colourSenses(wn);
  const lemmas = new Set();
  for (const pos of POS) for (const lemma of wn.index[pos].keys()) if (WORD.test(lemma)) lemmas.add(lemma);

  const synonymsOf = (word) => {
    // candidate -> the best reason it is one: [-sense count, sense number, part of speech, relation]
    const best = new Map();
    const offer = (candidate, key) => {
      if (candidate === word || !WORD.test(candidate)) return;
      const had = best.get(candidate);
      if (!had || compareKeys(key, had) < 0) best.set(candidate, key);
    };
    POS.forEach((pos, posAt) => {
      (wn.index[pos].get(word) || []).forEach((offset, senseAt) => {
        if (!keptSense(wn, colours, pos, offset, word)) return;
        const count = wn.senseCount(pos, word, offset);
        const offerFrom = (from, relation) => {
          for (const other of wn.data[pos].get(from).words) {
            if (keptSense(wn, colours, pos, from, other)) offer(other, [-count, senseAt, posAt, relation]);
          }
        };
        offerFrom(offset, 0);
        if (pos === 'adj') {
          for (const p of wn.data.adj.get(offset).pointers) {
            if (p.symbol === '&' && !wn.data.adj.get(p.offset).words.some((w) => KINDS_OF_COLOUR.has(w))) offerFrom(p.offset, 1);
          }
        }
      });
    });
    const common = (w) => rank.get(w) || Infinity;
    return [...best.keys()].sort((a, b) => compareKeys(best.get(a), best.get(b))
      || common(a) - common(b) || byText(a, b)).slice(0, MAX_SYNONYMS);
  };

  const lists = new Map();
  const listed = new Set();
  for (const word of lemmas) {
    const synonyms = synonymsOf(word);
    if (!synonyms.length) continue;
    lists.set(word, synonyms);
    for (const s of synonyms) listed.add(s);
  }
  // The word list: every word with synonyms and every word given as one.
  const words = [...new Set([...lists.keys(), ...listed])].sort(byText);
  const at = new Map(words.map((w, i) => [w, i]));
  const syn = words.map((w) => (lists.has(w) ? lists.get(w).map((s) => at.get(s)) : 0));
  return { words, syn };
}

function compareKeys(a, b) {
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return a[i] - b[i];
  return 0;
}

module.exports = { buildThesaurus, MAX_SYNONYMS, COLOUR_WORDS };
