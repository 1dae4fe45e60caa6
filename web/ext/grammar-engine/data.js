'use strict';
// The engine's loaded data: the tagger dictionary, the tag numbers, the
// multi-word lookup, the a/an lists, the synthesiser's skip list and
// dictionary, the rules and the word-class rules. `current()` is null until
// the data is in; after that it is one frozen object, replaced whole by every
// change (the use* setters), so a part of the engine that derives something
// from it (an index, the synthesiser) can keep it per data object.

const engineData = (() => {
  let data = null;

  // Tags numbered once, for bit tests: the dictionary's tags by their order
  // in its tag line, then any other tag (SENT_START, UNKNOWN, a tag only the
  // rules use) the next free number on first ask, so no two share a number.
  function tagNumbers(tags) {
    const numbers = new Map(tags.map((tag, i) => [tag, i]));
    return (tag) => {
      let n = numbers.get(tag);
      if (n === undefined) {
        n = numbers.size;
        numbers.set(tag, n);
      }
      return n;
    };
  }

  function asDictionary(dictionary) {
    return typeof dictionary === 'string' ? engineDataFormats.dictFromCompact(dictionary) : dictionary;
  }

  function asList(value, name) {
    if (value === undefined || value === null) return [];
    if (!Array.isArray(value)) throw new Error(`${name} are not a list`);
    return value;
  }

  function multiwordsFrom(value) {
    const entries = typeof value === 'string' ? engineDataFormats.readMultiwords(value) : value || [];
    return engineMultiwords.lookup(entries);
  }

  function avsAnFrom(value) {
    return typeof value === 'string' ? engineDataFormats.readAvsAn(value) : value || engineDataFormats.readAvsAn('');
  }

  function skipFrom(value) {
    return typeof value === 'string' ? engineDataFormats.readSynthSkip(value) : value || new Set();
  }

  // The data from the files' contents (FILES keys; JSON files parsed, text
  // files as text; a file left out counts as empty) and the parts made from
  // them already (`made`: the dictionary as a Map, with its tag line when
  // known, and the multi-word lookup); the rest is made here.
  function build(files, made = {}) {
    let map = made.dictionary;
    let tagLine = made.tags;
    if (!map) {
      const reader = engineDataFormats.compactReader(files.dictionary || '');
      reader.read(Infinity);
      map = reader.dictionary;
      tagLine = reader.tags;
    }
    if (!tagLine) tagLine = engineDataFormats.dictTags(map);
    return Object.freeze({
      dictionary: map,
      tagNumber: tagNumbers(tagLine),
      multiwords: made.multiwords || multiwordsFrom(files.multiwords),
      aWords: avsAnFrom(files.aWords),
      anWords: avsAnFrom(files.anWords),
      synthSkip: skipFrom(files.synthSkip),
      synthDictionary: map,
      rules: asList(files.rules, 'the rules'),
      wordClasses: asList(files.wordClasses, 'the word-class rules'),
    });
  }

  function current() {
    return data;
  }

  function set(next) {
    data = next;
  }

  function change(part) {
    if (data === null) throw new Error('the grammar data is not loaded');
    data = Object.freeze({ ...data, ...part });
  }

  // The setters of one data part, each taking a file's text or the part
  // already read.
  function useMultiwords(multiwords) {
    change({ multiwords: multiwordsFrom(multiwords) });
  }

  function useAvsAn(aWords, anWords) {
    change({ aWords: avsAnFrom(aWords), anWords: avsAnFrom(anWords) });
  }

  // The synthesiser's skip list.
  function useSynth(synthSkip) {
    change({ synthSkip: skipFrom(synthSkip) });
  }

  // The dictionary the synthesiser takes its word forms from (a Map or the
  // compact text); without one, the tagger's own.
  function useSynthFromDict(dictionary) {
    change({ synthDictionary: dictionary ? asDictionary(dictionary) : data && data.dictionary });
  }

  // The word's tags in the dictionary as written, else those of the word in
  // lower case; none before the data is in.
  function classesOf(word) {
    if (data === null) return [];
    const readings = data.dictionary.get(word) || data.dictionary.get(word.toLowerCase()) || [];
    return [...new Set(readings.map(([, tag]) => tag))];
  }

  return Object.freeze({ build, current, set, useMultiwords, useAvsAn, useSynth, useSynthFromDict, classesOf });
})();
