'use strict';
// The shipped sound-alike context tables: every group finds its slip through
// the table alone (no hand-written rule runs), and the same phrase with the
// right word is left alone.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);

// Findings of the tables alone: the list of hand-written rules is empty.
function tableFindings(text) {
  return plain(page.get('soundAlikeFindingsWith')([], text));
}

// [table, group, sentence with the slip written [wrong→right]]
const ROWS = [
  ['next', 'advice>advise', 'I would [advice→advise] him to wait.'],
  ['next', 'breath>breathe', 'She tried to [breath→breathe] deeply.'],
  ['next', 'effect>affect', 'The news did not [effect→affect] me at all.'],
  ['next', 'its>it\'s', 'Come in, [its→it\u2019s] been an age.'],
  ['next', 'led>lead', 'The old house had [led→lead] pipes.'],
  ['next', 'loose>lose', 'She did not want to [loose→lose] sight of him.'],
  ['next', 'lose>loose', 'There were a few [lose→loose] ends.'],
  ['next', 'peek>peak', 'It was the [peek→peak] season for visitors.'],
  ['next', 'quiet>quite', 'I am not [quiet→quite] sure.'],
  ['next', 'than>then', 'And [than→then] onwards she wrote daily.'],
  ['next', 'their>there', '[Their→There] was nobody at home.'],
  ['next', 'there>their', 'They went [there→their] own way.'],
  ['next', 'then>than', 'She was happier [then→than] ever.'],
  ['next', 'too>to', 'He wanted [too→to] be alone.'],
  ['next', 'visa>vice', 'He loved her and [visa→vice] versa.'],
  ['next', 'were>where', 'I asked [were→where] is he.'],
  ['next', 'whose>who\'s', 'I wonder [whose→who\u2019s] been here.'],
  ['next', 'your>you\'re', 'I think [your→you\u2019re] a fool.'],
  ['previous', 'accept>except', 'Everyone [accept→except] him had gone.'],
  ['previous', 'advise>advice', 'He gave me some good [advise→advice].'],
  ['previous', 'affect>effect', 'There was one side [affect→effect] only.'],
  ['previous', 'affects>effects', 'The side [affects→effects] were mild.'],
  ['previous', 'breath>breathe', 'She could [breath→breathe] at last.'],
  ['previous', 'breathe>breath', 'He took a deep [breathe→breath].'],
  ['previous', 'except>accept', 'She would gladly [except→accept] the offer.'],
  ['previous', 'lead>led', 'Then he [lead→led] them home.'],
  ['previous', 'passed>past', 'He walked [passed→past] the church.'],
  ['previous', 'peak>peek', 'Here is a sneak [peak→peek] at the plans.'],
  ['previous', 'quite>quiet', 'The house was very [quite→quiet] that night.'],
  ['previous', 'rain>rein', 'She gave him free [rain→rein] in everything.'],
  ['previous', 'reign>rein', 'She gave him free [reign→rein] in everything.'],
  ['previous', 'than>then', 'Since [than→then] she had not written.'],
  ['previous', 'threw>through', 'He walked [threw→through] the door.'],
  ['previous', 'through>threw', 'Then she [through→threw] the letter away.'],
  ['previous', 'where>were', 'I knew they [where→were] coming.'],
  ['previous', 'weather>whether', 'I wonder [weather→whether] he will come.'],
  ['previous', 'whether>weather', 'The bad [whether→weather] kept us in.'],
  ['three', 'passed>past', 'It was all in the [passed→past] now.'],
  ['three', 'to>two', 'One or [to→two] of them stayed.'],
  ['three', 'tow>toe', 'You must [tow→toe] the line.'],
  ['three', 'weather>whether', 'I shall go, [weather→whether] or not he comes.'],
  ['four', 'wet>whet', 'It will [wet→whet] your appetite for more.'],
  ['four', 'worse>worst', 'If [worse→worst] comes to worst, we sell.'],
];

function marked(sentence) {
  const m = /\[([^\]→]+)→([^\]]+)\]/.exec(sentence);
  const text = sentence.slice(0, m.index) + m[1] + sentence.slice(m.index + m[0].length);
  const fixed = sentence.slice(0, m.index) + m[2] + sentence.slice(m.index + m[0].length);
  return { text, start: m.index, end: m.index + m[1].length, fixed };
}

test('sound-alike tables: each group finds its slip alone, and the right word in the same phrase is left', () => {
  for (const [table, group, sentence] of ROWS) {
    const want = marked(sentence);
    const found = tableFindings(want.text);
    const at = found.find((f) => f.start === want.start);
    assert.ok(at, `${table} ${group}: nothing found in ${want.text} (${JSON.stringify(found)})`);
    assert.equal(at.end, want.end, `${table} ${group}: ${sentence}`);
    const fixed = want.text.slice(0, at.fix.start) + at.fix.with + want.text.slice(at.fix.end);
    assert.equal(fixed, want.fixed, `${table} ${group}: ${sentence}`);
    assert.deepEqual(tableFindings(want.fixed), [], `${table} ${group}: ${want.fixed}`);
  }
});

test('sound-alike tables: every shipped group has a sentence above', () => {
  const tables = page.get('proseTables')();
  const shipped = [
    ...tables.saNext.map((r) => `next ${r.wrong}>${r.right}`),
    ...tables.saPrev.map((r) => `previous ${r.wrong}>${r.right}`),
    ...tables.saThree.map((r) => `three ${r.wrong}>${r.right}`),
    ...tables.saFour.map((r) => `four ${r.wrong}>${r.right}`),
  ];
  const rows = new Set(ROWS.map(([table, group]) => `${table} ${group}`));
  assert.deepEqual(shipped.filter((g) => !rows.has(g)), []);
});
