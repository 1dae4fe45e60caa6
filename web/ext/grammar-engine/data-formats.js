'use strict';
// The readers and the writer of the engine's data files: the tagger
// dictionary in its compact text form, the multi-word list, the a/an lists
// and the synthesiser skip list. The data tool (tools/make-grammar-data.js)
// loads the engine to write the files, so writing and reading them cannot
// drift apart.
//
// The in-memory dictionary maps a word to its readings, each reading
// [lemma, tag], in the order the dictionary lists them: a Map, or the sorted
// word shards the compact reader makes (below), which answer the same get,
// has, size and iteration.

const engineDataFormats = (() => {
  // A word's first character holds how many characters it shares with the
  // previous word, as a character code above this base.
  const PREFIX_BASE = 48;
  const PREFIX_MOST = 60;

  function failLine(where, line, reason) {
    const error = new Error(`${where} line ${line}: ${reason}`);
    error.line = line;
    return error;
  }

  function sharedLength(a, b) {
    const most = Math.min(a.length, b.length);
    let n = 0;
    while (n < most && a.charCodeAt(n) === b.charCodeAt(n)) n++;
    return n;
  }

  // Plain UTF-16 code unit order, the order of the tag line and of the words.
  function byCodeUnit(a, b) {
    return a < b ? -1 : a > b ? 1 : 0;
  }

  // A Map stalls each time it outgrows its table, copying every entry: at
  // 100,000 and 200,000 words that takes tens of milliseconds in the web
  // view's engine, too long for one slice of the page's reading. So the reader
  // keeps the words, which arrive sorted, in Maps of at most SHARD_WORDS
  // consecutive words each, found by the first word of each.
  const SHARD_WORDS = 16384;

  class WordShards {
    constructor() {
      this.maps = [];
      this.firsts = [];
      this.size = 0;
    }

    // Adds the next word, which sorts after every word already there.
    push(word, readings) {
      let last = this.maps[this.maps.length - 1];
      if (last === undefined || last.size >= SHARD_WORDS) {
        last = new Map();
        this.maps.push(last);
        this.firsts.push(word);
      }
      last.set(word, readings);
      this.size++;
    }

    shardOf(word) {
      let low = 0;
      let high = this.firsts.length - 1;
      if (high < 0 || word < this.firsts[0]) return undefined;
      while (low < high) {
        const mid = (low + high + 1) >> 1;
        if (this.firsts[mid] <= word) low = mid;
        else high = mid - 1;
      }
      return this.maps[low];
    }

    get(word) {
      const shard = this.shardOf(word);
      return shard === undefined ? undefined : shard.get(word);
    }

    has(word) {
      const shard = this.shardOf(word);
      return shard !== undefined && shard.has(word);
    }

    * entries() {
      for (const map of this.maps) yield* map.entries();
    }

    * keys() {
      for (const map of this.maps) yield* map.keys();
    }

    * values() {
      for (const map of this.maps) yield* map.values();
    }

    [Symbol.iterator]() {
      return this.entries();
    }

    forEach(each) {
      for (const map of this.maps) map.forEach((readings, word) => each(readings, word, this));
    }
  }

  // The compact text back into the dictionary, read a number of lines at a
  // time: `read(lines)` reads at most that many word lines and answers whether
  // the whole text is read; `dictionary` grows as it goes, `tags` is the tag
  // line. A corrupt text (an unsorted tag line, words out of order, a tag
  // number past the tag line, a recipe cutting more than its word, a prefix
  // longer than the previous word) is refused whole, naming its line. Each check worker reads
  // the whole dictionary once, so the loop avoids regular expressions and
  // reads recipes by character code; the page reads it in slices between its
  // other work.
  function compactReader(text) {
    const firstEnd = text.indexOf('\n') < 0 ? text.length : text.indexOf('\n');
    const tags = firstEnd === 0 ? [] : text.slice(0, firstEnd).split(' ');
    const tagByNumber = new Map();
    for (let i = 0; i < tags.length; i++) {
      if (i > 0 && byCodeUnit(tags[i - 1], tags[i]) >= 0) throw failLine('dictionary', 1, `the tags are not in sorted order at "${tags[i]}"`);
      tagByNumber.set(i.toString(36), tags[i]);
    }
    const dict = new WordShards();
    let previous = '';
    let at = firstEnd + 1;
    let lineNumber = 1;

    function readLine(line) {
      const shared = line.charCodeAt(0) - PREFIX_BASE;
      const space = line.lastIndexOf(' ');
      if (!(shared >= 0 && shared <= PREFIX_MOST && shared <= previous.length && space >= 1)) {
        throw failLine('dictionary', lineNumber, 'not a word line');
      }
      const word = shared === 0 ? line.slice(1, space) : previous.slice(0, shared) + line.slice(1, space);
      if (dict.size > 0 && !(previous < word)) throw failLine('dictionary', lineNumber, `"${word}" is not after "${previous}" in sorted order`);
      const readings = [];
      let start = space + 1;
      while (start <= line.length) {
        let end = line.indexOf(',', start);
        if (end < 0) end = line.length;
        const colon = line.indexOf(':', start);
        const tagEnd = colon >= 0 && colon < end ? colon : end;
        const tag = tagByNumber.get(line.slice(start, tagEnd));
        if (tag === undefined) throw failLine('dictionary', lineNumber, `no tag numbered "${line.slice(start, tagEnd)}"`);
        let lemma = word;
        if (tagEnd < end) {
          let cut = 0;
          let c = tagEnd + 1;
          for (let code = line.charCodeAt(c); code >= 48 && code <= 57; code = line.charCodeAt(++c)) cut = cut * 10 + code - 48;
          if (c === tagEnd + 1 || cut > word.length) throw failLine('dictionary', lineNumber, `the lemma recipe "${line.slice(tagEnd + 1, end)}" does not fit "${word}"`);
          lemma = word.slice(0, word.length - cut) + line.slice(c, end);
        }
        readings.push([lemma, tag]);
        start = end + 1;
      }
      dict.push(word, readings);
      previous = word;
    }

    function read(lines) {
      let left = lines;
      while (at < text.length && left > 0) {
        let end = text.indexOf('\n', at);
        if (end < 0) end = text.length;
        lineNumber++;
        if (end > at) {
          readLine(text.slice(at, end));
          left--;
        }
        at = end + 1;
      }
      return at >= text.length;
    }

    return { read, dictionary: dict, tags };
  }

  function dictFromCompact(text) {
    const reader = compactReader(text);
    reader.read(Infinity);
    return reader.dictionary;
  }

  // How a lemma is made from its word: no recipe when they are the same, else
  // the count of characters cut from the word's end and the text appended.
  function lemmaRecipe(word, lemma) {
    if (lemma === word) return '';
    const shared = sharedLength(word, lemma);
    const append = lemma.slice(shared);
    if (/^\d/.test(append)) throw new Error(`the lemma "${lemma}" of "${word}" appends text starting with a digit, which would read back as a different cut`);
    if (/[ ,\n]/.test(append)) throw new Error(`the lemma "${lemma}" of "${word}" holds a space, comma or line break`);
    return `:${word.length - shared}${append}`;
  }

  // The dictionary as its compact text; dictFromCompact reads it back. Tags
  // are written by number, so a tag may hold a comma ("," is the comma's own
  // tag) but not a space, which separates the tag line.
  // The tags a dictionary uses, in the order of its tag line.
  function dictTags(dict) {
    const used = new Set();
    for (const readings of dict.values()) for (const [, tag] of readings) used.add(tag);
    return [...used].sort(byCodeUnit);
  }

  function dictText(dict) {
    const tags = dictTags(dict);
    for (const tag of tags) {
      if (tag === '' || /\s/.test(tag)) throw new Error(`the tag "${tag}" is empty or holds a space`);
    }
    const numbers = new Map(tags.map((tag, i) => [tag, i.toString(36)]));
    const out = [tags.join(' ')];
    let previous = '';
    for (const word of [...dict.keys()].sort(byCodeUnit)) {
      if (word === '' || /[\r\n]/.test(word)) throw new Error(`the word "${word}" is empty or holds a line break`);
      const shared = Math.min(sharedLength(previous, word), PREFIX_MOST);
      const readings = dict.get(word).map(([lemma, tag]) => numbers.get(tag) + lemmaRecipe(word, lemma));
      out.push(String.fromCharCode(PREFIX_BASE + shared) + word.slice(shared) + ' ' + readings.join(','));
      previous = word;
    }
    return out.join('\n') + '\n';
  }

  // Readings from "form<TAB>lemma<TAB>tag" lines ("#" lines and blank lines
  // skipped) into `dict`, or out of it when `remove`. Each source is a text or
  // a list of [name, text] so a faulty line is reported by its file.
  function applyFormLines(dict, source, fallbackName, remove) {
    const named = typeof source === 'string' ? [[fallbackName, source]] : source;
    for (const [name, text] of named) {
      const lines = text.split('\n');
      for (let i = 0; i < lines.length; i++) {
        const line = lines[i].endsWith('\r') ? lines[i].slice(0, -1) : lines[i];
        if (line === '' || line.startsWith('#')) continue;
        // Spaces around a field are slips in the source ("Galerius " and
        // " Kantrowitz" in the dictionary's own corrections), never part of it.
        const fields = line.split('\t').map((field) => field.trim());
        if (fields.length !== 3 || fields.some((field) => field === '')) throw failLine(name, i + 1, 'not three tab-separated fields');
        const [word, lemma, tag] = fields;
        if (/\s/.test(tag)) throw failLine(name, i + 1, `the tag "${tag}" holds a space`);
        if (/[\r\n]/.test(word)) throw failLine(name, i + 1, 'the word holds a line break');
        const readings = dict.get(word) || [];
        const at = readings.findIndex(([l, t]) => l === lemma && t === tag);
        if (remove) {
          if (at >= 0) readings.splice(at, 1);
          if (readings.length === 0) dict.delete(word);
        } else if (at < 0) {
          readings.push([lemma, tag]);
          dict.set(word, readings);
        }
      }
    }
  }

  // A dictionary from form lines, joined with the added lines and without the
  // removed ones.
  function dictFrom(text, added, removed) {
    const dict = new Map();
    applyFormLines(dict, text, 'dictionary', false);
    applyFormLines(dict, added || '', 'added', false);
    applyFormLines(dict, removed || '', 'removed', true);
    return dict;
  }

  // The multi-word list: [phrase, tag] pairs, a phrase's trailing spaces
  // trimmed and its tag ending at an optional "#" comment.
  function readMultiwords(text) {
    const entries = [];
    for (const line of text.split('\n')) {
      if (line.trim() === '' || line.startsWith('#')) continue;
      const tab = line.indexOf('\t');
      if (tab < 0) continue;
      const phrase = line.slice(0, tab).trimEnd();
      const tag = line.slice(tab + 1).split('#')[0].trim();
      if (phrase !== '' && tag !== '') entries.push([phrase, tag]);
    }
    return entries;
  }

  // An a/an list: words compared in lower case, and words on a "*" line
  // compared as written.
  function readAvsAn(text) {
    const list = { asWritten: new Set(), lowerCase: new Set() };
    for (const raw of text.split('\n')) {
      const line = raw.trim();
      if (line === '' || line.startsWith('#')) continue;
      if (line.startsWith('*')) list.asWritten.add(line.slice(1));
      else list.lowerCase.add(line.toLowerCase());
    }
    return list;
  }

  function inAvsAn(list, word) {
    return list.asWritten.has(word) || list.lowerCase.has(word.toLowerCase());
  }

  // The synthesiser skip list: "lemma|TAG<TAB>form" lines into a Set of
  // those same keys, asked with synthSkips.
  function readSynthSkip(text) {
    const skip = new Set();
    for (const raw of text.split('\n')) {
      const line = raw.trim();
      if (line === '' || line.startsWith('#') || !/^[^\t|]+\|[^\t]+\t[^\t]+$/.test(line)) continue;
      skip.add(line);
    }
    return skip;
  }

  function synthSkipLine(lemma, tag, form) {
    return `${lemma}|${tag}\t${form}`;
  }

  function synthSkips(skip, lemma, tag, form) {
    return skip.has(synthSkipLine(lemma, tag, form));
  }

  return Object.freeze({
    compactReader, dictFromCompact, dictTags, dictText, dictFrom,
    readMultiwords, readAvsAn, inAvsAn, readSynthSkip, synthSkipLine, synthSkips,
  });
})();
