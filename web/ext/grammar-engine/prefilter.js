'use strict';
// Only what can match is tried: a rule runs in a sentence only when the
// sentence holds one of its key words and some tag each of its tag steps
// needs, and only from starts where its anchor step can find a word. None of
// this changes a result; the `unfiltered` option of `run` turns it all off so
// the two can be compared.

const enginePrefilter = (() => {
  const { tagOf } = engineMatching;
    const PLAIN_WORDS = /^[\p{L}\p{N}' -]+(?:\|[\p{L}\p{N}' -]+)*$/u;
  const MARK_CLASS = /^\[(?!\^)[^\\\][-]+\]$/u;

  // The pattern search's tables, lent to every search of a run so its
  // many searches allocate none.
  function scratchTables() {
    let scratch = new Uint8Array(0);
    return {
      // A zeroed table of at least `length` entries.
      table(length) {
        if (scratch.length < length) scratch = new Uint8Array(Math.max(length, 2 * scratch.length));
        else scratch.fill(0, 0, length);
        return scratch;
      },
    };
  }

  // The tag names by number, per tag numbering (the loaded data's
  // `tagNumber`); which of them fit a step is kept on the step itself
  // (`tagBits`), for the numbering it was worked out with.
  const numberings = new WeakMap();
  function numbering(tagNumber) {
    let known = numberings.get(tagNumber);
    if (!known) numberings.set(tagNumber, (known = { names: [] }));
    return known;
  }

  function numberOf(known, tagNumber, tag) {
    const n = tagNumber(tag);
    if (known.names[n] === undefined) known.names[n] = tag;
    return n;
  }

  function addToList(map, key, position) {
    const list = map.get(key);
    if (list === undefined) map.set(key, [position]);
    else if (list[list.length - 1] !== position) list.push(position);
  }

  // Where each lower-case word, each word as written, each lemma and each
  // tag stands in the sentence, and the sentence's tags as bits.
  function sentenceIndex(tokens, tagNumber) {
    const index = {
      words: new Map(), written: new Map(), wordPlaces: new Map(), known: numbering(tagNumber), tagNumber,
      tokens, tokenTags: new Array(tokens.length), bits: new Uint32Array(1), tagPlaces: new Map(), lemmaMaps: null,
      setsOf: null, setsMet: null,
    };
    for (let m = 0; m < tokens.length; m++) {
      addToList(index.written, tokens[m].t, m);
      addToList(index.words, tokens[m].t.toLowerCase(), m);
    }
    index.wordList = [...index.words.keys()];
    return reindexReadings(index, tokens);
  }

  // The tag numbers of one token's readings, each once.
  function tagNumbersOf(index, token) {
    const numbers = [];
    for (const reading of token.readings) {
      const n = numberOf(index.known, index.tagNumber, tagOf(reading));
      if (!numbers.includes(n)) numbers.push(n);
    }
    return numbers;
  }

  // The index brought up to date with the readings of the tokens at
  // `changed` (every token when not given); the words of a sentence stay as
  // they are, the word-class rules change its readings. The sentence's tags
  // are kept exact. The places found for tags, and the lemmas' places, may
  // keep a place whose reading is gone: a start tried there finds nothing,
  // so they are only found anew when a token gains a tag or a lemma.
  function reindexReadings(index, tokens, changed) {
    index.tokens = tokens;
    const tokenTags = index.tokenTags;
    if (changed === undefined) {
      index.lemmaMaps = null;
      index.tagPlaces.clear();
      for (let m = 0; m < tokens.length; m++) tokenTags[m] = tagNumbersOf(index, tokens[m]);
    } else {
      let gained = false;
      for (const m of changed) {
        const was = tokenTags[m];
        const now = tagNumbersOf(index, tokens[m]);
        for (const n of now) if (!was.includes(n)) gained = true;
        tokenTags[m] = now;
        if (index.lemmaMaps !== null) addLemmas(index.lemmaMaps, tokens[m], m);
      }
      if (gained) index.tagPlaces.clear();
    }
    let most = 0;
    for (let m = 0; m < tokenTags.length; m++) for (const n of tokenTags[m]) if (n > most) most = n;
    const words = (most >> 5) + 1;
    if (index.bits.length === words) index.bits.fill(0);
    else index.bits = new Uint32Array(words);
    const bits = index.bits;
    for (let m = 0; m < tokenTags.length; m++) for (const n of tokenTags[m]) bits[n >> 5] |= 1 << (n & 31);
    return index;
  }

  // A place added to a key's ascending list, unless it is there; whether it
  // was added.
  function addPlace(map, key, position) {
    const list = map.get(key);
    if (list === undefined) {
      map.set(key, [position]);
      return true;
    }
    if (list.includes(position)) return false;
    list.push(position);
    if (list[list.length - 2] > position) list.sort((x, y) => x - y);
    return true;
  }

  // One token's lemmas added to the lemmas' places; a lemma new there makes
  // the places of lemma patterns be found anew.
  function addLemmas(maps, token, m) {
    let added = false;
    for (const reading of token.readings) {
      const lemma = lemmaOf(reading);
      if (addPlace(maps.asWritten, lemma, m)) added = true;
      addPlace(maps.lower, lemma.toLowerCase(), m);
    }
    if (added) maps.places.clear();
  }

  // Where each lemma stands, as written and in lower case, and the places
  // found for lemma patterns.
  function lemmasOf(index) {
    if (index.lemmaMaps === null) {
      const maps = { asWritten: new Map(), lower: new Map(), places: new Map() };
      const tokens = index.tokens;
      for (let m = 0; m < tokens.length; m++) {
        for (const reading of tokens[m].readings) {
          const lemma = lemmaOf(reading);
          addToList(maps.asWritten, lemma, m);
          addToList(maps.lower, lemma.toLowerCase(), m);
        }
      }
      index.lemmaMaps = maps;
    }
    return index.lemmaMaps;
  }

  // Which of the sentence's tags fit the step's tag test, as bits by tag
  // number; each tag number is tried once per step.
  function stepTagBits(step, index) {
    let bits = step.tagBits;
    if (bits === null || bits.known !== index.known) {
      bits = { known: index.known, tried: new Uint32Array(0), fit: new Uint32Array(0) };
      step.tagBits = bits;
    }
    if (bits.tried.length < index.bits.length) {
      const tried = new Uint32Array(index.bits.length);
      const fit = new Uint32Array(index.bits.length);
      tried.set(bits.tried);
      fit.set(bits.fit);
      bits.tried = tried;
      bits.fit = fit;
    }
    for (let w = 0; w < index.bits.length; w++) {
      let untried = index.bits[w] & ~bits.tried[w];
      while (untried !== 0) {
        const bit = untried & -untried;
        untried &= untried - 1;
        const name = index.known.names[(w << 5) + 31 - Math.clz32(bit)];
        if (engineMatching.tagFits(step, [null, name])) bits.fit[w] |= bit;
        bits.tried[w] |= bit;
      }
    }
    return bits;
  }

  // Whether some tag of the sentence fits the step's tag test.
  function sentenceHasTagFor(step, index) {
    const bits = stepTagBits(step, index);
    for (let w = 0; w < index.bits.length; w++) if ((index.bits[w] & bits.fit[w]) !== 0) return true;
    return false;
  }

  // A step's words when it can only take one of a few known words: its text
  // as a word, or a "|" list of plain words; lemmas for `inflected`.
  // A class of single marks ("['’]") is a list of one-character words too.
  function stepWords(step) {
    if (!step.hasText || step.negate || step.sameAs !== null || step.chunk) return null;
    let words;
    if (!step.textRe) words = [step.text];
    else if (PLAIN_WORDS.test(step.text)) words = step.text.split('|');
    else if (MARK_CLASS.test(step.text)) words = [...step.text.slice(1, -1)];
    else return null;
    return keyWords(step.inflected, words.map((w) => w.toLowerCase()));
  }

  // Key words as a set to ask and a list to walk.
  // `slot` and `of` are filled in when a rule list's key-word sets are
  // numbered (keyIndex); every set has them from the start, so all sets share
  // one shape and the hot checks read them fast.
  function keyWords(lemma, words) {
    const set = new Set(words);
    return { lemma, words: set, list: [...set], slot: -1, of: null };
  }

  function required(step) {
    return step.min > 0;
  }

  // A required step's key words, or null: groups by their sub-steps ("and":
  // any of them; "or": all of them together), a plain step carrying an "or"
  // list not at all.
  function keysOf(step) {
    if (step.group === 'and') {
      let best = null;
      for (const sub of step.subs) {
        const keys = stepWords(sub);
        if (keys && (!best || keys.words.size < best.words.size)) best = keys;
      }
      return best;
    }
    if (step.group === 'or') {
      const all = step.subs.map(stepWords);
      if (all.length === 0 || all.some((k) => !k || k.lemma !== all[0].lemma)) return null;
      return keyWords(all[0].lemma, all.flatMap((k) => k.list));
    }
    if (step.orList.length > 0) return null;
    return stepWords(step);
  }

  // The tests a word taking the step passes itself: the step's own, or each
  // sub-step's of an "and" group (an "or" group's word passes only one).
  function ownTests(step) {
    if (step.group === 'and') return step.subs;
    return step.group ? [] : [step];
  }

  // What a rule's pattern lets the engine skip, worked out once per rule:
  // never tried (a required chunk step), its key words, the tag steps it
  // needs and its anchor step.
  function shortcutsOf(pattern) {
    const steps = pattern.steps;
    let never = steps.length === 0;
    let keys = null;
    const keySets = [];
    const tagSteps = [];
    for (const step of steps) {
      if (!required(step)) continue;
      if (step.chunk) never = true;
      const words = keysOf(step);
      if (words) keySets.push(words);
      if (words && (!keys || words.words.size < keys.words.size)) keys = words;
      for (const test of ownTests(step)) {
        if (test.hasTag && !test.negate && !test.negatePos && !test.group && test.orList.length === 0) tagSteps.push(test);
      }
    }
    // Anchors: the steps that stand at a fixed place from the start (every
    // step before them takes exactly one word) with a word, a word list, a tag
    // or a word pattern (their own or an "and" group's sub-step's), the
    // cheapest to find first. A start is tried only
    // where each of them finds a word at its place.
    const anchors = [];
    for (let k = 0; k < steps.length; k++) {
      const step = steps[k];
      for (const test of required(step) ? ownTests(step) : []) {
        const plain = !test.group && test.orList.length === 0 && test.sameAs === null && !test.chunk;
        if (!plain || test.negate) continue;
        const words = test.hasText ? stepWords(test) : null;
        const kind = words ? 0 : test.hasTag && !test.negatePos ? 1 : test.hasText ? 2 : 3;
        if (kind < 3) anchors.push({ k, step: test, words, kind });
      }
      if (step.min !== 1 || step.max !== 1 || step.skip !== 0) break;
    }
    anchors.sort((a, b) => a.kind - b.kind);
    return { never, keys, keySets, tagSteps, anchors };
  }

  // A rule list's rules by their key words, so a sentence finds the rules
  // its words can start without asking every rule: the positions (in list
  // order) of the rules keyed by each word, and of those keyed by lemmas or
  // by nothing, which are asked one by one. Made once per rule list.
  function keyIndex(rules) {
    const byWord = new Map();
    const others = [];
    rules.forEach((rule, i) => {
      const keys = rule.shortcuts.keys;
      if (rule.shortcuts.never) return;
      if (!keys || keys.lemma) {
        others.push(i);
        return;
      }
      for (const word of keys.words) {
        const list = byWord.get(word);
        if (list === undefined) byWord.set(word, [i]);
        else list.push(i);
      }
    });
    // Each key-word set of the rules numbered, and the sets each word is in,
    // so a sentence marks the sets its words meet once for all its rules.
    const keyed = { byWord, others, setsByWord: new Map(), sets: 0 };
    for (const rule of rules) {
      for (const keys of rule.shortcuts.keySets) {
        if (keys.lemma) continue;
        keys.slot = keyed.sets++;
        keys.of = keyed;
        for (const word of keys.list) {
          const slots = keyed.setsByWord.get(word);
          if (slots === undefined) keyed.setsByWord.set(word, [keys.slot]);
          else slots.push(keys.slot);
        }
      }
    }
    return keyed;
  }

  // The key-word sets of a rule list that the sentence's words meet, marked
  // by number on the index (one list's at a time).
  function markKeySets(keyed, index) {
    const met = new Uint8Array(keyed.sets);
    for (const word of index.wordList) {
      const slots = keyed.setsByWord.get(word);
      if (slots !== undefined) for (let i = 0; i < slots.length; i++) met[slots[i]] = 1;
    }
    index.setsOf = keyed;
    index.setsMet = met;
  }

  // The positions of the rules worth asking in this sentence, in list order:
  // those keyed by one of its words, and the others.
  function candidates(keyed, index) {
    markKeySets(keyed, index);
    let found = keyed.others;
    let copied = false;
    for (const word of index.words.keys()) {
      const list = keyed.byWord.get(word);
      if (list === undefined) continue;
      if (!copied) {
        found = found.slice();
        copied = true;
      }
      for (const i of list) found.push(i);
    }
    if (!copied) return found;
    found.sort((a, b) => a - b);
    let n = 0;
    for (let i = 0; i < found.length; i++) if (i === 0 || found[i] !== found[i - 1]) found[n++] = found[i];
    found.length = n;
    return found;
  }

  // Whether a rule with these shortcuts can match in the indexed sentence.
  function mayMatch(shortcuts, index) {
    if (shortcuts.never) return false;
    const keySets = shortcuts.keySets;
    for (let s = 0; s < keySets.length; s++) {
      const keys = keySets[s];
      if (keys.of !== null && keys.of === index.setsOf) {
        if (index.setsMet[keys.slot] === 0) return false;
        continue;
      }
      const where = keys.lemma ? lemmasOf(index).lower : index.words;
      const list = keys.list;
      let any = false;
      if (list.length <= where.size) {
        for (let i = 0; i < list.length && !any; i++) any = where.has(list[i]);
      } else if (!keys.lemma) {
        const sentence = index.wordList;
        for (let i = 0; i < sentence.length && !any; i++) any = keys.words.has(sentence[i]);
      } else {
        for (const word of where.keys()) if (keys.words.has(word)) { any = true; break; }
      }
      if (!any) return false;
    }
    const tagSteps = shortcuts.tagSteps;
    for (let s = 0; s < tagSteps.length; s++) if (!sentenceHasTagFor(tagSteps[s], index)) return false;
    return true;
  }

  // The places (ascending) where an anchor step can find a word.
  function placesOf(anchor, index) {
    const step = anchor.step;
    if (anchor.kind === 0) {
      const where = anchor.words.lemma ? lemmasOf(index).lower : index.words;
      let places = null;
      let lists = 0;
      for (const word of anchor.words.list) {
        const list = where.get(word);
        if (list === undefined) continue;
        places = lists === 0 ? list : places.concat(list);
        lists++;
      }
      if (lists > 1) places.sort((a, b) => a - b);
      return places || [];
    }
    // A tag's or a word pattern's places, found once per sentence (lemma
    // patterns and tags once per reading of it, as the readings change).
    const memo = anchor.kind === 1 ? index.tagPlaces : step.inflected ? lemmasOf(index).places : index.wordPlaces;
    const key = anchor.kind === 1 ? step.tagRe || step.postag : step.textRe;
    let places = memo.get(key);
    if (places === undefined) {
      const found = [];
      if (anchor.kind === 1) {
        const fit = stepTagBits(step, index).fit;
        const tokenTags = index.tokenTags;
        for (let m = 0; m < tokenTags.length; m++) {
          for (const n of tokenTags[m]) {
            if ((fit[n >> 5] & (1 << (n & 31))) !== 0) {
              found.push(m);
              break;
            }
          }
        }
      } else {
        for (const [text, list] of step.inflected ? lemmasOf(index).asWritten : index.written) {
          if (step.textRe.test(text)) found.push(...list);
        }
      }
      places = anchor.kind === 1 ? found : found.sort((a, b) => a - b);
      memo.set(key, places);
    }
    return places;
  }

  function lemmaOf(reading) {
    return reading[0] === null || reading[0] === undefined ? '' : reading[0];
  }

  // Whether the anchor step can take the word at m: the test placesOf makes
  // for every word, made for one.
  function anchorHolds(anchor, index, m) {
    const step = anchor.step;
    const token = index.tokens[m];
    if (anchor.kind === 1) {
      const fit = stepTagBits(step, index).fit;
      const tags = index.tokenTags[m];
      for (let i = 0; i < tags.length; i++) if ((fit[tags[i] >> 5] & (1 << (tags[i] & 31))) !== 0) return true;
      return false;
    }
    const readings = token.readings;
    if (anchor.kind === 0) {
      const words = anchor.words.words;
      if (!anchor.words.lemma) return words.has(token.t.toLowerCase());
      for (let i = 0; i < readings.length; i++) if (words.has(lemmaOf(readings[i]).toLowerCase())) return true;
      return false;
    }
    if (!step.inflected) return step.textRe.test(token.t);
    for (let i = 0; i < readings.length; i++) if (step.textRe.test(lemmaOf(readings[i]))) return true;
    return false;
  }

  // The starts worth trying (ascending), or null for all: those where every
  // anchor step's place holds a word it can take. The first anchor's places
  // are looked up; the few starts they give are then tried against each
  // other anchor word by word, which costs less than finding all its places.
  function startsFor(shortcuts, index) {
    const anchors = shortcuts.anchors;
    if (anchors.length === 0) return null;
    const starts = [];
    const first = anchors[0];
    for (const m of placesOf(first, index)) {
      const start = m - first.k;
      if (start >= 0 && start !== starts[starts.length - 1]) starts.push(start);
    }
    const len = index.tokens.length;
    for (let a = 1; a < anchors.length && starts.length > 0; a++) {
      const anchor = anchors[a];
      let kept = 0;
      for (let i = 0; i < starts.length; i++) {
        const m = starts[i] + anchor.k;
        if (m < len && anchorHolds(anchor, index, m)) starts[kept++] = starts[i];
      }
      starts.length = kept;
    }
    return starts;
  }

  return Object.freeze({ scratchTables, sentenceIndex, reindexReadings, shortcutsOf, keyIndex, candidates, mayMatch, startsFor });
})();
