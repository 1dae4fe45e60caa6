'use strict';
// Grammar without the engine's data: the engine's matches are handed in as a
// page would be given them (grammarLinesGive), or come from a small fake
// engine. Tables for every guard, every own rule, each step of the fix order;
// the checks Grammar steps aside for, dialogue, the kept results and their
// hand-over, and what the report says when Grammar cannot run.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];

// Word classes the fake engine's dictionary gives.
const TAGS = {
  boxes: ['NNS', 'VBZ'], dogs: ['NNS', 'VBZ'], letters: ['NNS', 'VBZ'], results: ['NNS', 'VBZ'], news: ['NN:U'],
  colour: ['NN', 'VB', 'VBP'], father: ['NN', 'VB', 'VBP'], handful: ['NN'], variety: ['NN'], lot: ['NN'], plan: ['NN', 'VB'],
  youth: ['NN'], cheerfulness: ['NN'], dry: ['JJ', 'VB'], tired: ['JJ', 'VBD', 'VBN'], walked: ['VBD', 'VBN'], smiled: ['VBD', 'VBN'],
};

// A page with the checks and a fake engine: ready unless told, its matches by paragraph.
function grammarPage({ ready = true, failure = null, matches = {}, worker = false } = {}) {
  const page = loadPage(worker ? [...SCRIPTS, 'ext/prose-worker.js'] : SCRIPTS);
  const engine = {
    loads: [], runs: [], failure,
    ready,
    load(base, query) {
      engine.loads.push([base, query]);
      if (engine.failure === null) engine.ready = true;
      return engine.ready;
    },
    run(line) {
      engine.runs.push(line);
      return matches[line] || [];
    },
    classesOf: (word) => TAGS[word] || TAGS[word.toLowerCase()] || [],
  };
  page.context.QuillbrookGrammar = engine;
  if (worker) {
    page.context.importScripts = () => {};
    page.context.self.location = { href: 'quillbrook://app/ext/prose-worker.js?v=7', search: '?v=7' };
  }
  return { page, engine, fn: (name) => page.get(name) };
}

// "He [were] there." -> the line without brackets and the stretch they mark.
function marked(sentence) {
  const from = sentence.indexOf('[');
  const to = sentence.indexOf(']') - 1;
  return { line: sentence.replace('[', '').replace(']', ''), from, to };
}

// An engine match of `rule` on the bracketed words.
function match(rule, sentence, suggestions = ['x']) {
  const { line, from, to } = marked(sentence);
  return { line, match: { rule, from, to, suggestions } };
}

// Grammar's findings on a text whose one engine match (or none) is handed in,
// every other paragraph handed as having none; as [words, fix or null].
function findingsWith(fn, text, handed = [], opts = { leaveDialogue: true }) {
  const withMatches = new Set(handed.map(([line]) => line));
  const none = text.split('\n').filter((l) => l.trim() !== '' && !withMatches.has(l)).map((l) => fn('grammarLineMark')(l));
  fn('grammarLinesGive')(handed, none);
  return plain(fn('grammarFindings')(text, opts)).map((f) => [text.slice(f.start, f.end), f.fix ? f.fix.with : null]);
}

test('every guard drops the match it names and keeps its look-alike', () => {
  const { fn } = grammarPage();
  // [rule, sentence with the match in brackets, dropped]
  const rows = [
    // the subjunctive: a cue before it in the sentence; "be"/"were" only, except for HE_VERB_AGR and IT_VBZ
    ['PERS_PRONOUN_AGREEMENT[2]', 'If he [were] king, he would know.', true],
    ['PERS_PRONOUN_AGREEMENT[2]', 'If only. He [were] king.', false],
    ['PERS_PRONOUN_AGREEMENT[2]', 'If he [are] king, he would know.', false],
    ['HE_VERB_AGR[1]', 'She held him lest he [fall].', true],
    ['QB_I_WERE', 'I wish she [were] here.', true],
    // more subjunctive: after a demand and "that", or a wish; never on a form that is no base
    ['HE_VERB_AGR[1]', 'She insisted that he [go] at once.', true],
    ['HE_VERB_AGR[1]', 'She insisted that he [goes] at once.', false],
    ['NON3PRS_VERB[1]', 'Whoever she [be], she is welcome.', true],
    // a modal as a noun
    ['MD_BASEFORM[1]', 'His will [be] done.', true],
    ['MD_BASEFORM[1]', 'He will [goes] home.', false],
    // the a/an rule
    ['EN_A_VS_AN', 'It was [an] historic day.', true],
    ['EN_A_VS_AN', 'She ate [an] pear.', false],
    ['EN_A_VS_AN', 'He saw [a] an owl.', true],
    ['EN_A_VS_AN', 'Bread [an] the butter.', true],
    ['EN_A_VS_AN', 'He [an] dat man.', true],
    ['EN_A_VS_AN', 'Bread [an] cakes an jam.', true],
    ['EN_A_VS_AN', 'Bread [an] cakes an\u2019 jam.', false],
    ['EN_A_VS_AN', 'He took [an] X-ray.', true],
    ['EN_A_VS_AN', 'She was [an] \u00e9lite runner.', true],
    ['EN_A_VS_AN', 'Nigh on [a] \u2019undred men.', true],
    ['EN_A_VS_AN', 'He spelled [a] M-A-N.', true],
    ['EN_A_VS_AN', 'He ate [a] apple.', false],
    // a drop capital
    ['ANY_RULE', 'T he [house] was old.', true],
    ['ANY_RULE', 'The [house] was old.', false],
    ['EN_A_VS_AN', '[A] nd then he left.', true],
    ['EN_A_VS_AN', '[A] owl flew.', false],
    // an older -'d, a word broken at a line's end
    ['ANY_RULE', 'He [kiss]\u2019d her.', true],
    ['ANY_RULE', 'It was [some]- thing else.', true],
    ['ANY_RULE', 'It was [some] thing else.', false],
    // have + noun
    ['HAVE_PART_AGREEMENT[1]', 'He had [leave] to go.', true],
    ['HAVE_PART_AGREEMENT[1]', 'They have [mobile] cells.', true],
    ['HAVE_PART_AGREEMENT[1]', 'The house the family had [was] old.', true],
    ['HAVE_PART_AGREEMENT[1]', 'He had [went] home.', false],
    // have ending a clause
    ['HAVE_PART_AGREEMENT[1]', 'All that I had then [was] a coat.', true],
    ['HAVE_PART_AGREEMENT[1]', 'All that I had, [was] a coat.', false],
    ['HAVE_PART_AGREEMENT[1]', 'They had first [choice].', true],
    ['HAVE_PART_AGREEMENT[1]', 'I had rather [go].', true],
    ['HAVE_PART_AGREEMENT[1]', 'So they had [Tom] with them.', true],
    ['HAVE_PART_AGREEMENT[1]', 'I have [saw] it.', false],
    // a modal ending a clause
    ['MD_BASEFORM[1]', 'Those who could [went] away.', true],
    ['MD_BASEFORM[1]', 'The creative will [shapes] it.', true],
    // he left, *dare* he, a modal carried over "and he"
    ['HE_VERB_AGR[1]', 'When he left [town] it rained.', true],
    ['HE_VERB_AGR[1]', 'How *dare* he [speak] so!', true],
    ['HE_VERB_AGR[1]', 'You must stay and he [go].', true],
    ['HE_VERB_AGR[1]', 'You must stay and he [are] gone.', false],
    ['HE_VERB_AGR[1]', 'Wait until he [go] home.', true],
    ['HE_VERB_AGR[1]', 'Wait until he [are] home.', false],
    // "to" as a preposition
    ['TO_NON_BASE[1]', 'When she came to [went] on.', true],
    ['TO_NON_BASE[1]', 'She looked forward to [seeing] him.', true],
    ['TO_NON_BASE[1]', 'She wanted to [seeing] him.', false],
    ['QB_TO_PAST', 'When she came to [went] on.', true],
    // the irregular past
    ['DID_BASEFORM[1]', 'He did [walked] home.', true],
    ['DID_BASEFORM[1]', 'He did [went] home.', false],
    ['BEEN_PART_AGREEMENT[9]', 'The house was [build] in 1900.', false],
    ['BEEN_PART_AGREEMENT[9]', 'He was [tired].', true],
    ['BEEN_PART_AGREEMENT[9]', 'It was being [build] fast.', true],
    ['BEEN_PART_AGREEMENT[9]', 'What he did do was [build] it.', true],
    ['BEEN_PART_AGREEMENT[9]', 'So there was [found] a ring.', true],
    // do so
    ['AUXILIARY_DO_WITH_INCORRECT_VERB_FORM[2]', 'As she did so [walked] on.', true],
    ['AUXILIARY_DO_WITH_INCORRECT_VERB_FORM[2]', 'She did [walked] on.', false],
    // there was + an amount, a singular in -s, a possessive
    ['THERE_WAS_MANY[1]', 'There [was sixty feet] of cord.', true],
    ['THERE_WAS_MANY[1]', 'There [was news].', true],
    ['THERE_WAS_MANY[1]', 'There [was Jacks]\u2019 hat.', true],
    ['THERE_WAS_MANY[1]', 'There [was two cars].', false],
    // need to
    ['HE_NEED[1]', 'He [need] not worry.', true],
    ['HE_NEED[1]', 'He [need] to rest.', false],
    // has only
    ['NON3PRS_VERB[2]', 'I [works] here.', true],
    ['NON3PRS_VERB[2]', 'I [has] a dog.', false],
    // an absolute construction
    ['HE_VERB_AGR[1]', 'He [turning] away, she left.', true],
    // inverted, and modal need/dare
    ['HE_VERB_AGR[1]', 'Did he [go] home?', true],
    ['IT_VBZ[1]', 'Need it [matter]?', true],
    ['HE_VERB_AGR[1]', 'He [dare] not go.', true],
    ['HE_VERB_AGR[1]', 'He [need] money.', false],
    // older it, it as an object
    ['IT_VBZ[1]', 'Doth it [please] you?', true],
    ['IT_VBZ[1]', 'She let it [go].', true],
    ['IT_VBZ[1]', 'So it [go] on.', false],
    // a name that is a modal
    ['MD_BASEFORM[1]', 'She asked Will [went] home.', true],
    ['MD_BASEFORM[1]', 'She will [went] home.', false],
    // a name as the object of a perception or causative verb
    ['HE_VERB_AGR[5]', 'He might have heard Mr. Elton [speak] with more unreserve.', true],
    ['HE_VERB_AGR[5]', 'She let Emma [go].', true],
    ['HE_VERB_AGR[5]', 'He said Mr. Elton [speak] well.', false],
    // a sentence's first word taken for a name, a common word all the same
    ['HE_VERB_AGR[5]', 'Oh! Dry [heat] upon my brow?', true],
    ['HE_VERB_AGR[5]', 'Oh! Emma [go] home.', false],
  ];
  for (const [rule, sentence, dropped] of rows) {
    const { line, match: m } = match(rule, sentence);
    assert.equal(fn('grammarGuarded')(line, m), dropped, `${rule}: ${sentence}`);
  }
});

test('a guard reads at most 400 characters back, so a cue far back in a long paragraph no longer holds', () => {
  const { fn } = grammarPage();
  const far = `If ${'the long road wound on '.repeat(20)}he were king.`;
  const from = far.lastIndexOf('were');
  assert.equal(fn('grammarGuarded')(far, { rule: 'PERS_PRONOUN_AGREEMENT[2]', from, to: from + 4, suggestions: [] }), false);
  const near = `${'The long road wound on. '.repeat(20)}If he were king.`;
  const at = near.lastIndexOf('were');
  assert.equal(fn('grammarGuarded')(near, { rule: 'PERS_PRONOUN_AGREEMENT[2]', from: at, to: at + 4, suggestions: [] }), true);
});

test('the own rules: hits and the look-alikes they leave', () => {
  const { fn } = grammarPage();
  // [text, [[words, fix]]]
  const rows = [
    ['Everyone are here.', [['are', 'is']]],
    ['She let everyone have a turn.', []],
    ['Somebody haven\'t paid.', [['haven\'t', 'hasn\'t']]],
    ['He were there.', [['were', 'was']]],
    ['If he were king, he would know.', []],
    ['You and I were late.', []],
    ['She were to go.', []],
    ['It were a shame.', [['were', 'was']]],
    ['There was two cars.', [['was', 'were']]],
    ['There is only three old coins.', [['is', 'are']]],
    ['There was sixty feet of cord.', []],
    ['There was two feet of snow.', []],
    ['There was 5 people.', [['was', 'were']]],
    ['The boxes in the hall was empty.', [['was', 'were']]],
    ['The news of the wars was bad.', []],
    // a conjunction or pronoun between the noun and its verb starts a clause of its own
    ['The boxes in the hall and it was late.', []],
    // a question word likewise
    ['The dogs in the yard when night was near howled.', []],
    // a modal and a negation likewise
    ['The letters on the desk would not was.', []],
    // an -ing word and a noun just before: the noun is the subject
    ['The results of testing machines was clear.', []],
    ['The colour of the houses were bright.', [['were', 'was']]],
    // two subjects joined
    ['The youth and cheerfulness of morning are in happy analogy.', []],
    ['The father of the boys are here.', [['are', 'is']]],
    // quantity and group words, the listed ones and the like
    ['A lot of the men were there.', []],
    ['A handful of the men were there.', []],
    ['A variety of dishes were served.', []],
    ['One of them are here.', [['are', 'is']]],
    ['Each of the boys were late.', [['were', 'was']]],
    ['You and one of them were late.', []],
    ['It took two day.', [['day', 'days']]],
    ['He left three year ago.', [['year', 'years']]],
    ['A few day later he came.', [['day', 'days']]],
    ['A two day trip.', []],
    ['The first two day, he slept.', []],
    ['He laid down.', [['laid', 'lay']]],
    ['She laid on the bed.', [['laid', 'lay']]],
    ['He laid on his back.', [['laid', 'lay']]],
    ['He laid down the law.', []],
    ['The book that he laid on the bed was red.', []],
    ['He was laying on the floor.', [['laying', 'lying']]],
    ['They were laying bricks.', []],
    ['I want to lay down.', [['lay', 'lie']]],
    ['She will lay the table.', []],
    ['He wanted to went home.', [['went', 'go']]],
    ['He rode from there to went.', []],
    ['I am going be late.', [['be', 'to be']]],
    ['She\'s not going see him.', [['see', 'to see']]],
    ['He was going home.', []],
  ];
  for (const [text, expected] of rows) assert.deepEqual(findingsWith(fn, text), expected, text);
});

test('an own rule leaves words an engine match covers; a capital at its start is kept in the fix', () => {
  const { fn } = grammarPage();
  const { line, match: m } = match('SOME_RULE[1]', 'Everyone [are] here.', ['is']);
  assert.deepEqual(findingsWith(fn, line, [[line, [m]]]).length, 1);
  assert.deepEqual(plain(fn('grammarOwnMatches')('Everyone are here.', [m])), []);
  assert.deepEqual(findingsWith(fn, 'Everybody. Nobody Were there.'), [['Were', 'Was']]);
  assert.deepEqual(findingsWith(fn, 'He said it. Two day passed.'), [['day', 'days']]);
  assert.deepEqual(plain(fn('grammarOwnFix')({ fix: { are: 'is' } }, 'Are')), 'Is');
});

test('fix order: each step moves what it should and leaves the rest', () => {
  const { fn } = grammarPage();
  const order = (rule, words, suggestions, past = false) => plain(fn('grammarFixOrder')(rule, words, suggestions, () => past));
  const rows = [
    // 1. a past asks for a past
    [['SVA[1]', 'They was', ['They are', 'They were']], ['They were', 'They are']],
    [['SVA[1]', 'They is', ['They are', 'They were']], ['They are', 'They were']],
    // 2. the rule's own first
    [['WANT_BE[1]', 'want be', ['won\'t be', 'want to be']], ['want to be', 'won\'t be']],
    [['QBE_WANT_BE[1]', 'want be', ['won\'t be', 'want to be']], ['want to be', 'won\'t be']],
    [['OTHER[1]', 'want be', ['won\'t be', 'want to be']], ['won\'t be', 'want to be']],
    [['PRP_PAST_PART[2]', 'I seen', ['I have seen', 'saw']], ['saw', 'I have seen']],
    [['PRP_PAST_PART[1]', 'I seen', ['I have seen', 'saw']], ['I have seen', 'saw']],
    [['IS_WAS[1]', 'is it', ['is it', 'it is']], ['it is', 'is it']],
    // 3. a paragraph told in the past takes the past form
    [['HE_VERB_AGR[1]', 'walk', ['walks', 'walked'], true], ['walked', 'walks']],
    [['HE_VERB_AGR[1]', 'walk', ['walks', 'walked'], false], ['walks', 'walked']],
    [['HE_VERB_AGR[1]', 'have', ['has', 'had'], true], ['has', 'had']],
    [['OTHER[1]', 'walk', ['walks', 'walked'], true], ['walks', 'walked']],
    // 4. have + the word + ed goes last
    [['HAVE_PART_AGREEMENT[1]', 'saw', ['sawed', 'seen']], ['seen', 'sawed']],
    [['OTHER[1]', 'saw', ['sawed', 'seen']], ['sawed', 'seen']],
    // 5. "sawn" and "awaked" go last; 6. no duplicates
    [['OTHER[1]', 'saw', ['sawn', 'seen']], ['seen', 'sawn']],
    [['OTHER[1]', 'was', ['were', 'were', 'are']], ['were', 'are']],
  ];
  for (const [[rule, words, suggestions, past], expected] of rows) {
    assert.deepEqual(order(rule, words, suggestions, past), expected, `${rule} ${words} ${suggestions}`);
  }
  assert.equal(fn('grammarToldInPast')('He walked in and said it was late.'), true);
  assert.equal(fn('grammarToldInPast')('\u201cHe was, he had, he did,\u201d she says. It is late.'), false);
});

test('the paragraph\'s tense orders the engine\'s agreement fix; the fix keeps the book\'s apostrophe and a capital', () => {
  const { fn } = grammarPage();
  const past = 'She smiled when he [walk] in.';
  const { line, match: m } = match('HE_VERB_AGR[1]', past, ['walks', 'walked']);
  assert.deepEqual(findingsWith(fn, line, [[line, [m]]]), [['walk', 'walked']]);
  const curly = 'He won\u2019t go. She [wont] go.';
  const c = match('WONT[1]', curly, ['won\'t']);
  assert.deepEqual(findingsWith(fn, c.line, [[c.line, [c.match]]]), [['wont', 'won\u2019t']]);
  const straight = 'He won\'t go. She [wont] go.';
  const s = match('WONT[1]', straight, ['won\u2019t']);
  assert.deepEqual(findingsWith(fn, s.line, [[s.line, [s.match]]]), [['wont', 'won\'t']]);
  const capital = match('EN_A_VS_AN', '[A] apple fell.', ['an']);
  assert.deepEqual(findingsWith(fn, capital.line, [[capital.line, [capital.match]]]), [['A', 'An']]);
});

test('a suggestion that is the words themselves is no fix; a match offering nothing else is no finding', () => {
  const { fn } = grammarPage();
  const { line, match: m } = match('HAVE_PART_AGREEMENT[5]', 'Had she [intended] ever to marry him.', ['intended']);
  assert.deepEqual(findingsWith(fn, line, [[line, [m]]]), []);
  const other = { ...m, suggestions: ['Intended', 'intend'] };
  assert.deepEqual(findingsWith(fn, line, [[line, [other]]]), [['intended', 'intend']]);
});

test('a finding is {start, end, kind, keys, rule, fix}; without a suggestion its key is the words', () => {
  const { fn } = grammarPage();
  const text = 'Intro.\nThey [was] late.';
  const { line, match: m } = match('SVA[1]', 'They [was] late.', ['were']);
  fn('grammarLinesGive')([[line, [m, { rule: 'NO_FIX[1]', from: 9, to: 13, suggestions: [] }]]], [fn('grammarLineMark')('Intro.')]);
  assert.deepEqual(plain(fn('grammarFindings')(text.replace(/[[\]]/g, ''), {})), [
    { start: 12, end: 15, kind: 'word', keys: ['was \u2192 were'], rule: 'SVA[1]', fix: { start: 12, end: 15, with: 'were' } },
    { start: 16, end: 20, kind: 'word', keys: ['late'], rule: 'NO_FIX[1]' },
  ]);
  const entry = plain(fn('findGrammar')(text.replace(/[[\]]/g, ''), {}));
  assert.deepEqual(entry, {
    total: 2, items: { 'was \u2192 were': 1, late: 1 }, others: { 'was \u2192 were': 'each' }, single: { 'was \u2192 were': true },
  });
});

test('Grammar steps aside for a sound-alike finding, and leaves what starts inside dialogue', () => {
  const { fn } = grammarPage();
  const { line, match: m } = match('SOME_RULE[1]', 'He had [know] idea.', ['known']);
  assert.deepEqual(findingsWith(fn, line, [[line, [m]]]), []);
  assert.deepEqual(findingsWith(fn, line, [[line, [m]]], { grammarBeside: ['doubled'] }), [['know', 'known']]);
  const speech = '\u201cHe were there,\u201d she said.';
  assert.deepEqual(findingsWith(fn, speech), []);
  assert.deepEqual(findingsWith(fn, speech, [], {}), [['were', 'was']]);
  assert.deepEqual(findingsWith(fn, 'She said, \u201cyes.\u201d He were there.'), [['were', 'was']]);
});

test('a never-flag entry for Grammar drops what it names', () => {
  const { fn, page } = grammarPage();
  page.run('PROSE_NEVER_FLAG.push({ check: \'grammar\', word: /were/u, before: /\\bHe\\s+$/u, after: /(?:)/u }); proseResetMemos();');
  assert.deepEqual(findingsWith(fn, 'He were there. She were there.'), [['were', 'was']]);
});

test('a paragraph\'s fingerprint is FNV-1a over its UTF-16 units in base 36, a dot and its length in base 36', () => {
  const { fn } = grammarPage();
  // "": the offset basis 2166136261 (ztntfp); "a": (2166136261 ^ 97) * 16777619 mod 2^32 = 3826002220 (1r9wi7g);
  // "won’t" (the apostrophe one unit, 8217): 361960386 (5zi2f6), five units.
  assert.deepEqual(['', 'a', 'won\u2019t'].map(fn('grammarLineMark')), ['ztntfp.0', '1r9wi7g.1', '5zi2f6.5']);
});

test('kept results: a paragraph is run once; the results and the fingerprints are cleared whole past their limits', () => {
  const { fn, engine } = grammarPage({ matches: { 'They was late.': [{ rule: 'SVA[1]', from: 5, to: 8, suggestions: ['were'] }] } });
  fn('grammarFindings')('They was late.\n\nShe left.\nThey was late.', {});
  fn('grammarFindings')('She left.\nThey was late.', {});
  assert.deepEqual(engine.runs, ['They was late.', 'She left.']);
  assert.equal(fn('grammarLinesCover')('They was late.\nShe left.'), true);
  fn('grammarLinesGive')([], []);
  assert.equal(fn('grammarLinesCover')('She left.'), false);
  const lines = Array.from({ length: 50000 }, (_, i) => `p${i}`);
  fn('grammarLinesTake')([], lines.join('\n'));
  assert.equal(fn('grammarLinesCover')(lines.join('\n')), true);
  fn('grammarLinesTake')([], 'one more');
  assert.equal(fn('grammarLinesCover')('one more'), true);
  assert.equal(fn('grammarLinesCover')('p0'), false);
  const marks = Array.from({ length: 200000 }, (_, i) => fn('grammarLineMark')(`q${i}`));
  fn('grammarLinesAdd')({ found: [], none: marks });
  assert.equal(fn('grammarLinesAllKnown')('q0\nq199999'), true);
  fn('grammarLinesAdd')({ found: [], none: [fn('grammarLineMark')('q200000')] });
  assert.equal(fn('grammarLinesAllKnown')('q200000'), true);
  assert.equal(fn('grammarLinesAllKnown')('q0'), false);
});

test('hand-over: what is known goes out, a take fills only unknown paragraphs, a release forgets the fingerprints', () => {
  const { fn } = grammarPage({ ready: false });
  const m1 = { rule: 'A[1]', from: 0, to: 1, suggestions: ['x'] };
  const m2 = { rule: 'B[1]', from: 0, to: 1, suggestions: ['y'] };
  assert.equal(fn('grammarLinesKnown')('A one.\nB two.'), null);
  fn('grammarLinesTake')([['A one.', [m1]]], 'A one.');
  fn('grammarLinesTake')([['A one.', [m2]], ['B two.', [m2]]], 'A one.\nB two.\nC three.\n\n');
  assert.deepEqual(plain(fn('grammarLinesKnown')('A one.\nB two.\nC three.\nD four.')), {
    found: [['A one.', [m1]], ['B two.', [m2]]],
    none: [fn('grammarLineMark')('C three.')],
  });
  fn('grammarLinesGive')([['A one.', [m1]]], [fn('grammarLineMark')('E five.')]);
  assert.equal(fn('grammarLinesAllKnown')('A one.\nE five.'), true);
  assert.equal(fn('grammarLinesCover')('A one.\nE five.'), false);
  assert.deepEqual(plain(fn('grammarFindings')('A one.\nE five.', {})).map((f) => f.rule), ['A[1]']);
  fn('grammarLinesRelease')();
  assert.equal(fn('grammarLinesAllKnown')('A one.\nE five.'), false);
  assert.equal(fn('grammarLinesAllKnown')('A one.'), true);
});

test('a worker job whose every paragraph was handed runs without reading the engine\'s files; another reads them once', () => {
  const { fn, engine } = grammarPage({ ready: false, worker: true, matches: { 'New words.': [] } });
  const answer = (msg) => plain(fn('proseWorkerAnswer')(msg));
  const m = { rule: 'SVA[1]', from: 5, to: 8, suggestions: ['were'] };
  const text = 'They was late.\nAll fine.';
  const handed = { found: [['They was late.', [m]]], none: [fn('grammarLineMark')('All fine.')] };
  const reply = answer({ id: 1, type: 'book', text, options: { only: ['grammar'] }, grammar: handed });
  assert.deepEqual(engine.loads, []);
  assert.equal(reply.result.grammar.total, 1);
  assert.equal(reply.unavailable, undefined);
  // Known partly by fingerprint: nothing of the text goes back as its full run.
  assert.equal(reply.grammarLines, undefined);
  answer({ id: 2, type: 'locate', text: 'New words.', jobs: [{ id: 'grammar', opts: {} }] });
  answer({ id: 3, type: 'locate', text: 'New words.\nThey was late.', jobs: [{ id: 'grammar', opts: {} }] });
  assert.deepEqual(engine.loads, [['quillbrook://app/ext/', '?v=7']]);
});

test('Grammar that cannot run says why, never "no slips": no engine, or its data failed to load', () => {
  const none = grammarPage();
  none.page.run('delete globalThis.QuillbrookGrammar');
  const only = { only: ['grammar'] };
  assert.deepEqual(plain(none.fn('analyzeProseText')('They was late.', only)).grammar, { unavailable: 'the grammar engine is not loaded' });
  const failed = grammarPage({ ready: false, failure: 'grammar/rules-en.json: status 404' });
  const report = plain(failed.fn('analyzeProseText')('They was late.', only));
  assert.deepEqual(report.grammar, { unavailable: 'grammar/rules-en.json: status 404' });
  const waiting = grammarPage({ ready: false });
  assert.deepEqual(plain(waiting.fn('analyzeProseText')('They was late.', only)).grammar, { unavailable: 'the grammar data is not loaded yet' });
  // A text of blank lines needs no engine.
  assert.deepEqual(plain(waiting.fn('analyzeProseText')('\n \n', only)).grammar, { total: 0, items: {}, others: {}, single: {} });
  // In a worker whose files fail, the reply says so.
  const worker = grammarPage({ ready: false, failure: 'grammar/rules-en.json: status 404', worker: true });
  const reply = plain(worker.fn('proseWorkerAnswer')({ id: 1, type: 'book', text: 'They was late.', options: only }));
  assert.deepEqual(reply.unavailable, ['grammar']);
  assert.equal(worker.engine.loads.length, 1);
});
