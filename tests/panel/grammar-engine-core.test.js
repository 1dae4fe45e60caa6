'use strict';
// The grammar engine's loading, sentences, tokens, tagging and multi-word
// phrases, over a small dictionary and phrase list written here, and a few
// checks on the real data files.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { loadPage, plain, WEB_ROOT } = require('./harness.js');

const SCRIPTS = ['ext/grammar-engine.js'];

// The fixture dictionary as form lines (word, lemma, tag), made compact with
// the engine's own writer as the data tool does.
const FORMS = `
walk	walk	VB
walk	walk	NN
apple	apple	NN
Paris	Paris	NNP
McDonald	McDonald	NNP
mcdonald	mcdonald	NN
do	do	VB
ca	can	MD
I	I	PRP
it	it	PRP
's	be	VBZ
's	's	POS
going	go	VBG
nothing	nothing	NN
a	a	DT
lot	lot	NN
of	of	IN
in	in	IN
spite	spite	NN
.	.	.
,	,	,
`;

const MULTIWORDS = `# fixture phrases
a lot\tNN
a lot of\tDT   # the longer phrase wins
in spite of\tIN
McDonald's\tNNP
walk\tNN
apple\tNNP
apple\tJJ
`;

function fixtureDictionary(G) {
  return G.dictText(G.dictFrom(FORMS.trim()));
}

function fixtureFiles(G) {
  return { dictionary: fixtureDictionary(G), multiwords: MULTIWORDS, rules: [], wordClasses: [] };
}

function readyPage() {
  const page = loadPage(SCRIPTS);
  const G = page.get('QuillbrookGrammar');
  G.init(fixtureFiles(G));
  return { page, G, tagging: page.get('engineTagging') };
}

const END_MARKS = new Set(['SENT_END', 'PARA_END']);

// A token list in short: each token's text, a space before it when it had
// whitespace before it, joined by "|".
function shortTokens(tokens) {
  return tokens.map((tok) => (tok.space ? ' ' : '') + tok.t).join('|');
}

test('a paragraph is cut into sentences after end marks, closing quotes and whitespace', () => {
  const text = loadPage(SCRIPTS).get('engineText');
  const cases = [
    { paragraph: 'He asked, "Why?" Then he left.', want: ['He asked, "Why?" ', 'Then he left.'] },
    { paragraph: 'Wait… what?! No.', want: ['Wait… ', 'what?! ', 'No.'] },
    { paragraph: 'Mr. Smith left.', want: ['Mr. ', 'Smith left.'] },
    { paragraph: 'She said ‘No.’ (Then.) He went', want: ['She said ‘No.’ ', '(Then.) ', 'He went'] },
    { paragraph: 'It cost 3.50 at e.g.the shop.', want: ['It cost 3.50 at e.g.the shop.'] },
    { paragraph: 'End.   ', want: ['End.   '] },
    { paragraph: '  ', want: [] },
    { paragraph: '', want: [] },
  ];
  for (const c of cases) {
    const got = plain(text.sentences(c.paragraph).map((s) => c.paragraph.slice(s.from, s.to)));
    assert.deepEqual(got, c.want, c.paragraph);
  }
});

test('words, marks and split-off endings become tokens with their offsets', () => {
  const text = loadPage(SCRIPTS).get('engineText');
  const cases = [
    { text: "don't", want: "do|n't" },
    { text: "It's", want: "It|'s" },
    { text: 'I’m here', want: "I|'m| here" },
    { text: "WON'T They’ll", want: "WO|N'T| They|'ll" },
    { text: "at six o'clock", want: "at| six| o'clock" },
    { text: "John's hat", want: "John|'s| hat" },
    { text: "café's", want: "café|'s" },
    { text: 'the well-to-do', want: 'the| well-to-do' },
    { text: 'up--down', want: 'up|-|-|down' },
    { text: "goin' home", want: "goin'| home" },
    { text: "nothin'.", want: "nothin'|." },
    { text: "GOIN'", want: "GOIN'" },
    { text: "come in'", want: "come| in|'" },
    { text: "'tis", want: "'|tis" },
    { text: '’em', want: "'|em" },
    { text: "rock'n'roll", want: "rock'n'roll" },
    { text: 'pi is 3.14', want: 'pi| is| 3|.|14' },
    { text: 'x😀y', want: 'x|😀|y' },
    { text: ' a  b ', want: ' a| b' },
  ];
  for (const c of cases) {
    const tokens = text.tokenize(c.text);
    assert.equal(shortTokens(tokens), c.want, c.text);
    for (const tok of tokens) {
      assert.equal(c.text.slice(tok.from, tok.to).replace(/’/g, "'"), tok.t, `${c.text}: the offsets of "${tok.t}"`);
    }
  }
});

test('a stretch of a paragraph is tokenized with offsets in the paragraph', () => {
  const text = loadPage(SCRIPTS).get('engineText');
  assert.deepEqual(plain(text.tokenize('Go. Walk on.', 4, 12)), [
    { t: 'Walk', from: 4, to: 8, space: false },
    { t: 'on', from: 9, to: 11, space: true },
    { t: '.', from: 11, to: 12, space: false },
  ]);
});

test('each word reads as the dictionary gives it, by its case', () => {
  const { G } = readyPage();
  const cases = [
    { word: 'walk', want: [['walk', 'VB'], ['walk', 'NN']] },
    { word: 'Walk', want: [['walk', 'VB'], ['walk', 'NN']] },
    { word: 'APPLE', want: [['apple', 'NN']] },
    { word: 'PARIS', want: [['Paris', 'NNP']] },
    { word: 'McDonald', want: [['McDonald', 'NNP']] },
    { word: 'Xyzzy', want: [['xyzzy', null]] },
    { word: "n't", want: [['not', 'RB']] },
    { word: "N'T", want: [['not', 'RB']] },
    { word: "goin'", want: [['go', 'VBG']] },
    { word: "GOIN'", want: [['go', 'VBG']] },
    { word: "Nothin'", want: [['nothing', 'NN']] },
    { word: 'ca', want: [['can', 'MD']] },
    { word: '.', want: [['.', '.']] },
  ];
  for (const c of cases) {
    const tagged = G.tag([{ t: c.word, from: 0, to: c.word.length, space: false }], false);
    const readings = tagged[1].readings.filter(([, tag]) => !END_MARKS.has(tag));
    assert.deepEqual(plain(readings), c.want, c.word);
  }
});

test('an unknown word ending in "in" gives back the quote mark it took', () => {
  const { tagging } = readyPage();
  const [sentence] = tagging.sentences("'Walk in the rain' I said.");
  assert.equal(shortTokens(sentence), "|'|Walk| in| the| rain|'| I| said|.");
  assert.deepEqual(plain(sentence[6]), { t: "'", from: 17, to: 18, space: false, readings: [["'", null]] });
});

test('sentences start with the sentence-start token and carry their end marks', () => {
  const { tagging } = readyPage();
  // Each sentence in short: the tokens holding an end mark, with the marks.
  const marks = (paragraph) => tagging.sentences(paragraph).map((sentence) => sentence
    .filter((tok) => tok.readings.some(([, tag]) => END_MARKS.has(tag)))
    .map((tok) => `${tok.t}:${tok.readings.filter(([, tag]) => END_MARKS.has(tag)).map(([, tag]) => tag).join('+')}`)
    .join(' '));
  const cases = [
    { paragraph: 'I walk. It walks.', want: ['.:SENT_END', '.:SENT_END+PARA_END'] },
    { paragraph: 'I walk', want: ['walk:SENT_END+PARA_END'] },
    { paragraph: 'I walk. …', want: ['.:SENT_END', '…:SENT_END'] },
    { paragraph: 'I walk. ', want: ['.:SENT_END+PARA_END'] },
  ];
  for (const c of cases) assert.deepEqual(plain(marks(c.paragraph)), c.want, c.paragraph);

  const [first] = tagging.sentences('Go. Walk.').slice(1);
  assert.deepEqual(plain(first[0]), { t: '', from: 4, to: 4, space: false, readings: [[null, 'SENT_START']], start: true });
  assert.deepEqual(plain(first[2].readings), [['.', '.'], ['.', 'SENT_END'], ['.', 'PARA_END']]);
});

test('multi-word phrases replace their words\' readings, the longest first', () => {
  const { tagging } = readyPage();
  // Each token in short: its text and its readings' tags.
  const tags = (paragraph) => tagging.sentences(paragraph)[0].slice(1)
    .map((tok) => `${tok.t}=${tok.readings.map(([lemma, tag]) => (tag === 'NNP' || tag === 'DT' || tag === 'IN' ? `${lemma}/${tag}` : tag)).join(',')}`)
    .join(' ');
  const cases = [
    { name: 'the longer phrase wins', paragraph: 'a lot of walk', want: 'a=a lot of/DT lot=a lot of/DT of=a lot of/DT walk=VB,NN,SENT_END,PARA_END' },
    { name: 'the shorter one where the longer is not there', paragraph: 'I walk a lot', want: 'I=PRP walk=VB,NN a=NN lot=NN,SENT_END,PARA_END' },
    { name: 'the search goes on after a phrase', paragraph: 'a lot a lot', want: 'a=NN lot=NN a=NN lot=NN,SENT_END,PARA_END' },
    { name: 'first letter capital', paragraph: 'In spite of it', want: 'In=In spite of/IN spite=In spite of/IN of=In spite of/IN it=PRP,SENT_END,PARA_END' },
    { name: 'all capitals', paragraph: 'IN SPITE OF it', want: 'IN=IN SPITE OF/IN SPITE=IN SPITE OF/IN OF=IN SPITE OF/IN it=PRP,SENT_END,PARA_END' },
    { name: 'a curly apostrophe in the text', paragraph: 'McDonald’s walk', want: "McDonald=McDonald's/NNP 's=McDonald's/NNP walk=VB,NN,SENT_END,PARA_END" },
    { name: 'no capitals form of a phrase with a capital inside', paragraph: "MCDONALD'S walk", want: "MCDONALD=NN 'S=VBZ,POS walk=VB,NN,SENT_END,PARA_END" },
    { name: 'a one-word phrase adds only a new tag, first entry winning', paragraph: 'walk apple', want: 'walk=VB,NN apple=NN,apple/NNP,SENT_END,PARA_END' },
  ];
  for (const c of cases) assert.equal(tags(c.paragraph), c.want, c.name);
});

test('the word classes of a word, and none before the data is in', () => {
  const page = loadPage(SCRIPTS);
  const G = page.get('QuillbrookGrammar');
  assert.deepEqual(plain(G.classesOf('walk')), []);
  G.init(fixtureFiles(G));
  const cases = [
    { word: 'walk', want: ['VB', 'NN'] },
    { word: 'Walk', want: ['VB', 'NN'] },
    { word: 'McDonald', want: ['NNP'] },
    { word: 'mcdonald', want: ['NN'] },
    { word: "'s", want: ['VBZ', 'POS'] },
    { word: 'xyzzy', want: [] },
  ];
  for (const c of cases) assert.deepEqual(plain(G.classesOf(c.word)), c.want, c.word);
});

test('a data part set anew makes a new data object and changes what it rules', () => {
  const page = loadPage(SCRIPTS);
  const G = page.get('QuillbrookGrammar');
  const engineData = page.get('engineData');
  assert.throws(() => G.useMultiwords('walk apple\tNN'), /not loaded/);
  G.init(fixtureFiles(G));
  const before = engineData.current();
  G.useMultiwords('walk apple\tNNP\n');
  G.useAvsAn('*NASA\n', 'hour\n');
  G.useSynth('walk|VB\twalks\n');
  const after = engineData.current();
  assert.notEqual(after, before);
  assert.equal(after.dictionary, before.dictionary);
  const [sentence] = page.get('engineTagging').sentences('walk apple');
  assert.deepEqual(plain(sentence[1].readings), [['walk apple', 'NNP']]);
  assert.deepEqual([after.aWords.asWritten.has('NASA'), after.anWords.lowerCase.has('hour')], [true, true]);
  assert.equal(after.synthSkip.has('walk|VB\twalks'), true);
  G.useSynthFromDict(G.dictText(G.dictFrom('walked\twalk\tVBD')));
  assert.deepEqual(plain([...engineData.current().synthDictionary.keys()]), ['walked']);
  G.useSynthFromDict();
  assert.equal(engineData.current().synthDictionary, before.dictionary);
});

test('tags are numbered once: the dictionary\'s by its tag line, others after them', () => {
  const { page, G } = readyPage();
  const data = page.get('engineData').current();
  const tagLine = fixtureDictionary(G).split('\n')[0].split(' ');
  tagLine.forEach((tag, i) => assert.equal(data.tagNumber(tag), i, tag));
  const start = data.tagNumber('SENT_START');
  const unknown = data.tagNumber('UNKNOWN');
  assert.deepEqual([start, unknown], [tagLine.length, tagLine.length + 1]);
  assert.equal(data.tagNumber('SENT_START'), start);
});

test('ready and failure are read live from the engine object', () => {
  const page = loadPage(SCRIPTS);
  const G = page.get('QuillbrookGrammar');
  assert.equal(G.ready, false);
  assert.equal(G.failure, null);
  G.init(fixtureFiles(G));
  assert.equal(G.ready, true);
  assert.equal(Object.getOwnPropertyDescriptor(G, 'ready').get !== undefined, true);
});

// A synchronous XMLHttpRequest answering from `answers` (path → {status,
// text} or {throws}); every URL asked is kept in `asked`.
function fakeRequests(answers, asked) {
  return class {
    open(method, url, async) {
      assert.equal(method, 'GET');
      assert.equal(async, false);
      this.url = url;
    }
    send() {
      asked.push(this.url);
      const path = this.url.slice('app:/ext/'.length).split('?')[0];
      const answer = answers[path] || { status: 200, text: '' };
      if (answer.throws) throw new Error(answer.throws);
      this.status = answer.status;
      this.responseText = answer.text;
    }
  };
}

function servedFiles(G) {
  const files = fixtureFiles(G);
  const answers = {};
  for (const [key, file] of Object.entries(G.FILES)) {
    const content = files[key] === undefined ? '' : files[key];
    answers[file] = { status: 200, text: typeof content === 'string' ? content : JSON.stringify(content) };
  }
  return answers;
}

test('load reads every data file or keeps the engine unloaded with the reason', () => {
  const asked = [];
  const answers = {};
  const page = loadPage(SCRIPTS, { globals: { XMLHttpRequest: fakeRequests(answers, asked) } });
  const G = page.get('QuillbrookGrammar');
  const good = servedFiles(G);
  const cases = [
    { name: 'a missing file', file: 'grammar/rules-en.json', answer: { status: 404 }, reason: 'grammar/rules-en.json: status 404' },
    { name: 'a failed request of the own scheme', file: 'spell/words-en.txt', answer: { status: 0 }, reason: 'spell/words-en.txt: status 0' },
    { name: 'a request that throws', file: 'grammar/multiwords-en.txt', answer: { throws: 'NetworkError' }, reason: 'grammar/multiwords-en.txt: NetworkError' },
    { name: 'a JSON file that does not parse', file: 'grammar/word-classes-en.json', answer: { status: 200, text: '[{' }, reason: 'grammar/word-classes-en.json: not JSON' },
    { name: 'a rules file that is not a list', file: 'grammar/rules-en.json', answer: { status: 200, text: '{}' }, reason: 'grammar/rules-en.json: not a list' },
    { name: 'a spell list line that does not read', file: 'spell/words-en.txt', answer: { status: 200, text: 'no tab here\n' }, reason: 'spell/words-en.txt line 1' },
    { name: 'a dictionary line that does not read', file: 'grammar/dictionary-en.txt', answer: { status: 200, text: 'NN\n0ox 5' }, reason: 'grammar/dictionary-en.txt: dictionary line 2' },
  ];
  for (const c of cases) {
    Object.assign(answers, good, { [c.file]: c.answer });
    assert.equal(G.load('app:/ext/', '?v=1'), false, c.name);
    assert.equal(G.ready, false, c.name);
    assert.equal(page.get('engineData').current(), null, c.name);
    assert.ok(G.failure.startsWith(c.reason), `${c.name}: ${G.failure}`);
  }
  Object.assign(answers, good);
  asked.length = 0;
  assert.equal(G.load('app:/ext/', '?v=1'), true);
  assert.equal(G.ready, true);
  assert.equal(G.failure, null);
  assert.deepEqual(asked, Object.values(G.FILES).map((file) => `app:/ext/${file}?v=1`));
  assert.deepEqual(plain(G.classesOf('apple')), ['NN']);
  asked.length = 0;
  assert.equal(G.load('app:/ext/', '?v=1'), true, 'already ready');
  assert.deepEqual(asked, []);
});

// Page timers that run only when the test says so.
function fakeTimers() {
  const queue = [];
  return {
    queue,
    setTimeout: (fn) => queue.push(fn),
    runOne: () => queue.shift()(),
  };
}

function dictionaryOfLines(G, count, corruptLine) {
  const words = Array.from({ length: count }, (_, i) => `w${String(i).padStart(6, '0')}\tw\tNN`).join('\n');
  const text = G.dictText(G.dictFrom(words));
  if (corruptLine === undefined) return text;
  const lines = text.split('\n');
  lines[corruptLine - 1] = '0broken';
  return lines.join('\n');
}

test('initSoon reads the dictionary 8,000 lines a slice, each slice a task of its own', async () => {
  // The dictionary's slices, then one taking the fixture's few phrases and
  // one making the data current.
  const cases = [
    { lines: 16000, slices: 2 + 2 },
    { lines: 16001, slices: 3 + 2 },
    { lines: 10, slices: 1 + 2 },
  ];
  for (const c of cases) {
    const timers = fakeTimers();
    const page = loadPage(SCRIPTS, { globals: { setTimeout: timers.setTimeout } });
    const G = page.get('QuillbrookGrammar');
    const files = { ...fixtureFiles(G), dictionary: dictionaryOfLines(G, c.lines) };
    const first = G.initSoon(files);
    assert.equal(G.initSoon(files), first, 'a second call shares the read');
    let slices = 0;
    while (timers.queue.length > 0) {
      assert.equal(G.ready, false, `${c.lines} lines: not ready before the last slice`);
      timers.runOne();
      slices++;
      assert.ok(timers.queue.length <= 1, 'one read at a time');
    }
    assert.equal(await first, true);
    assert.equal(slices, c.slices, `${c.lines} lines`);
    assert.equal(G.ready, true);
    assert.deepEqual(plain(G.classesOf(`w${String(c.lines - 1).padStart(6, '0')}`)), ['NN']);
  }
});

test('initSoon of a dictionary that does not read leaves the engine unloaded with the reason', async () => {
  const timers = fakeTimers();
  const page = loadPage(SCRIPTS, { globals: { setTimeout: timers.setTimeout } });
  const G = page.get('QuillbrookGrammar');
  const done = G.initSoon({ ...fixtureFiles(G), dictionary: dictionaryOfLines(G, 9000, 8500) });
  while (timers.queue.length > 0) timers.runOne();
  const reason = 'grammar/dictionary-en.txt: dictionary line 8500: not a word line';
  await assert.rejects(done, (e) => e.message === reason);
  assert.equal(G.ready, false);
  assert.equal(G.failure, reason);
  const again = G.initSoon(fixtureFiles(G));
  assert.notEqual(again, done, 'a new read after a failed one');
  while (timers.queue.length > 0) timers.runOne();
  assert.equal(await again, true);
  assert.equal(G.failure, null);
});

// A synchronous XMLHttpRequest reading the page's own files from disk.
class DiskRequest {
  open(method, url) {
    this.file = path.join(WEB_ROOT, 'ext', url.split('?')[0]);
  }
  send() {
    this.status = fs.existsSync(this.file) ? 200 : 404;
    this.responseText = this.status === 200 ? fs.readFileSync(this.file, 'utf8') : '';
  }
}

test('the real data files load, and negations split off and read as "not"', () => {
  const page = loadPage(SCRIPTS, { globals: { XMLHttpRequest: DiskRequest } });
  const G = page.get('QuillbrookGrammar');
  assert.equal(G.load('', '?v=1'), true, G.failure);
  const words = (paragraph) => page.get('engineTagging').sentences(paragraph)[0].slice(1)
    .map((tok) => [tok.t, tok.readings.filter(([, tag]) => !END_MARKS.has(tag))]);
  const cases = [
    { paragraph: "don't", want: [['do', [['do', 'VB'], ['do', 'VBP']]], ["n't", [['not', 'RB']]]] },
    { paragraph: "can't", want: [['ca', [['can', 'MD']]], ["n't", [['not', 'RB']]]] },
  ];
  for (const c of cases) assert.deepEqual(plain(words(c.paragraph)), c.want, c.paragraph);
});
