'use strict';
// The version file's seal (by key and by passkey), its payload, its parts,
// the rules id, and what an ask sends, with keys made at test time.

const test = require('node:test');
const assert = require('node:assert/strict');
const { webcrypto } = require('node:crypto');
const { plain } = require('./harness.js');
const { rulesPage, SITE } = require('./rules-page.js');
const {
  DAY_MS, makeKeys, sealByKey, sealByPasskey, partFile, rulesSet, sha256Hex,
} = require('../support/rules-files.js');

const NOW = Date.UTC(2026, 5, 18, 12); // a Thursday
const ORIGIN = 'https://quillbrook.invalid';
const DOMAIN = 'quillbrook.invalid';

let keys;
let page;
test.before(async () => {
  keys = await makeKeys();
  page = rulesPage({ keys: keys.lists, problem: (part, data) => (data && data.broken ? `${part}: broken` : null) });
});

const env = (over = {}) => ({ subtle: webcrypto.subtle, now: NOW, keys: keys.lists, origin: ORIGIN, domain: DOMAIN, ...over });
const sealed = async (text, channel = 'live', over = {}) => plain(await page.get('sealedPayload')(text, channel, env(over)));
const set = (over = {}) => rulesSet({ now: NOW, ...over });

test('a seal by key: who sealed it, for which channel, and every way it is refused', async () => {
  const live = set();
  const liveText = await sealByKey(keys.live, live.payload);
  const id = `r51.${sha256Hex(JSON.parse(liveText).signed).slice(0, 8)}`;
  const testOff = { format: 1, channel: 'live', serial: 52, off: true };
  const changed = JSON.parse(liveText);
  changed.signed = changed.signed.replace('"serial":51', '"serial":61');
  const short = JSON.parse(liveText);
  short.seal = Buffer.from(short.seal, 'base64url').subarray(0, 63).toString('base64url');
  const cases = [
    ['the live key on the live channel', liveText, 'live',
      { serial: 51, channel: 'live', parts: live.payload.parts, expires: live.payload.expires, sealer: 'live', id }],
    ['the same file asked for on the test channel', liveText, 'test', null],
    ['a live file sealed by the test key', await sealByKey(keys.test, live.payload), 'live', null],
    ['a live off switch sealed by the test key', await sealByKey(keys.test, testOff), 'live',
      { off: true, expired: false, serial: 52, channel: 'live', sealer: 'test', id: `r52.${sha256Hex(JSON.stringify(testOff)).slice(0, 8)}` }],
    ['one changed byte of signed', JSON.stringify(changed), 'live', null],
    ['a seal of 63 bytes', JSON.stringify(short), 'live', null],
    ['both a seal and a passkey', await sealByKey(keys.live, live.payload, { extra: { passkey: { a: 'AA', c: 'AA', s: 'AA' } } }), 'live', null],
    ['a seal that is not a text', JSON.stringify({ ...JSON.parse(liveText), seal: 5 }), 'live', null],
    ['no signed text', JSON.stringify({ seal: JSON.parse(liveText).seal }), 'live', null],
    ['not JSON', liveText.slice(0, -1), 'live', null],
    ['a key this build does not carry', await sealByKey((await makeKeys()).live, live.payload), 'live', null],
  ];
  for (const [what, text, channel, expected] of cases) assert.deepEqual(await sealed(text, channel), expected, what);
});

test('a version text is read up to 65,536 characters', async () => {
  const text = await sealByKey(keys.live, set().payload);
  const padded = (length) => text + ' '.repeat(length - text.length);
  assert.equal((await sealed(padded(65536))).serial, 51);
  assert.equal(await sealed(padded(65537)), null);
});

test('the payload: only its own fields, this format, a whole serial, the off switch, expiry and four well-formed parts', async () => {
  const base = set();
  const withFields = (fields) => ({ ...base.payload, ...fields });
  const withPart = (name, entry) => withFields({ parts: { ...base.payload.parts, [name]: { ...base.payload.parts[name], ...entry } } });
  const withoutParts = { ...base.payload };
  delete withoutParts.parts;
  const cases = [
    ['format 2', withFields({ format: 2 }), { newer: true }],
    ['no format', (() => { const p = { ...base.payload }; delete p.format; return p; })(), { newer: true }],
    ['a field the payload has not', withFields({ note: 'hi' }), null],
    ['serial 0', withFields({ serial: 0 }), null],
    ['serial 1.5', withFields({ serial: 1.5 }), null],
    ['off "yes"', withFields({ off: 'yes' }), null],
    ['off with parts', withFields({ off: true }), null],
    ['off without parts', { ...withoutParts, off: true }, 'off'],
    ['parts that are a list', withFields({ parts: [] }), null],
    ['expires in 401 days', withFields({ expires: NOW + 401 * DAY_MS }), null],
    ['expires in 400 days', withFields({ expires: NOW + 400 * DAY_MS }), 'rules'],
    ['expires as a text', withFields({ expires: String(NOW + DAY_MS) }), null],
    ['expired yesterday', withFields({ expires: NOW - DAY_MS }), 'expired'],
    ['a part file named with 10 digits', withPart('lists', { file: 'rules-lists-1234567890.json' }), null],
    ['a part file named for another part', withPart('lists', { file: 'rules-values-1.json' }), null],
    ['a test file name in a live file', withPart('lists', { file: 'rules-test-lists-1.json' }), null],
    ['an upper-case hash', withPart('lists', { sha256: base.payload.parts.lists.sha256.toUpperCase() }), null],
    ['4,194,305 bytes', withPart('lists', { bytes: 4194305 }), null],
    ['4,194,304 bytes', withPart('lists', { bytes: 4194304 }), 'rules'],
    ['an entry with another field', withPart('lists', { size: 1 }), null],
    ['a fifth part', withFields({ parts: { ...base.payload.parts, extra: base.payload.parts.lists } }), null],
    ['three parts', withFields({ parts: { ...base.payload.parts, values: undefined } }), null],
  ];
  for (const [what, payload, expected] of cases) {
    const answer = await sealed(await sealByKey(keys.live, payload));
    let kind = answer;
    if (answer && answer.off) kind = answer.expired ? 'expired' : 'off';
    else if (answer && answer.parts) kind = 'rules';
    assert.deepEqual(kind, expected, what);
  }
});

// A passkey's raw signature whose r starts as `wanted` says (a few tries).
async function passkeyWhereR(payload, wanted, options = {}) {
  for (let i = 0; i < 5000; i++) {
    const sealedFile = await sealByPasskey(keys.passkey, payload, { origin: ORIGIN, domain: DOMAIN, ...options });
    if (wanted(sealedFile.raw)) return sealedFile.text;
  }
  throw new Error('no such signature in 5000 tries');
}

test('a seal by passkey: the assertion of this site, user present and verified, over this text', async () => {
  const { payload } = set();
  const passkey = (options) => sealByPasskey(keys.passkey, payload, { origin: ORIGIN, domain: DOMAIN, ...options }).then((s) => s.text);
  const cases = [
    ['a valid assertion', await passkey(), 'live'],
    ['user present only', await passkey({ flags: 0x01 }), null],
    ['user verified only', await passkey({ flags: 0x04 }), null],
    ['another relying party', await passkey({ domain: 'other.invalid' }), null],
    ['another origin', await passkey({ origin: 'https://other.invalid' }), null],
    ['cross-origin', await passkey({ crossOrigin: true }), null],
    ['cross-origin false', await passkey({ crossOrigin: false }), 'live'],
    ['another type', await passkey({ type: 'webauthn.create' }), null],
    ['a challenge of another text', await passkey({ challengeText: 'another text' }), null],
    ['an r of 33 bytes (high bit set)', await passkeyWhereR(payload, (raw) => raw[0] >= 0x80), 'live'],
    ['an r of 31 bytes (padded)', await passkeyWhereR(payload, (raw) => raw[0] === 0 && raw[1] < 0x80), 'live'],
    ['an r with two more zero bytes in front', await passkey({ der: { rZeros: 2 } }), 'live'],
    ['a byte after the sequence', await passkey({ der: { trailing: [0] } }), null],
    ['a byte inside the sequence after the integers', await passkey({ der: { inside: [0] } }), null],
    ['signed by the live key, not the passkey',
      (await sealByPasskey(keys.live, payload, { origin: ORIGIN, domain: DOMAIN })).text, null],
  ];
  for (const [what, text, expected] of cases) {
    const answer = await sealed(text);
    assert.equal(answer ? answer.sealer : null, expected, what);
  }
  const extra = JSON.parse(await passkey());
  extra.passkey.d = 'AA';
  assert.equal(await sealed(JSON.stringify(extra)), null, 'a passkey with a field more');
});

test('the parts: each hashes to its fingerprint, is exactly {format, part, data}, and passes the part check unless checked before', async () => {
  const base = set({ data: { lists: { cliches: ['at the end of the day'] } } });
  const payload = plain(await sealed(await sealByKey(keys.live, base.payload)));
  const rulesFrom = (texts, before = false, over = payload) => page.get('rulesFrom')(over, texts, before, env()).then(plain);
  const good = await rulesFrom(base.texts);
  assert.equal(good.id, payload.id);
  assert.deepEqual(good.parts.lists, { cliches: ['at the end of the day'] });

  // A part file that is itself well made but not the one the payload names.
  const swapped = (name, file) => ({ ...base.texts, [name]: file.text });
  const withEntry = (name, entry) => ({ ...payload, parts: { ...payload.parts, [name]: entry } });
  const extraField = { text: JSON.stringify({ format: 1, part: 'lists', data: {}, more: 1 }) };
  extraField.entry = { ...payload.parts.lists, sha256: sha256Hex(extraField.text) };
  const otherName = partFile('values', {});
  otherName.entry = { ...payload.parts.lists, sha256: otherName.entry.sha256 };
  const broken = partFile('lists', { broken: true });
  const cases = [
    ['a hash mismatch', swapped('lists', partFile('lists', { other: 1 })), payload],
    ['an extra field', swapped('lists', extraField), withEntry('lists', extraField.entry)],
    ["another part's name", swapped('lists', otherName), withEntry('lists', otherName.entry)],
    ['a part the part check refuses', swapped('lists', broken), withEntry('lists', broken.entry)],
    ['a part missing', { ...base.texts, values: undefined }, payload],
  ];
  for (const [what, texts, over] of cases) assert.equal(await rulesFrom(texts, false, over), null, what);
  const before = await rulesFrom(swapped('lists', broken), true, withEntry('lists', broken.entry));
  assert.equal(before && before.parts.lists.broken, true,
    'checked before: the fingerprint is enough');
});

test('the rules id names the serial, the test channel and the signed text', async () => {
  for (const channel of ['live', 'test']) {
    const text = await sealByKey(channel === 'live' ? keys.live : keys.test, set({ channel }).payload);
    const hex = sha256Hex(JSON.parse(text).signed).slice(0, 8);
    assert.equal((await sealed(text, channel)).id, channel === 'live' ? `r51.${hex}` : `r51t.${hex}`);
  }
});

test('usable rules: this channel, not bad, not expired, and on the live channel newer than the built-in ones', () => {
  const usable = page.get('rulesUsable');
  const rules = { id: 'r51.0a1b2c3d', channel: 'live', serial: 51, expires: NOW + 1 };
  const at = { channel: 'live', bad: [], now: NOW };
  const cases = [
    [rules, at, true],
    [rules, { ...at, channel: 'test' }, false],
    [rules, { ...at, bad: ['r51.0a1b2c3d'] }, false],
    [rules, { ...at, now: NOW + 1 }, false],
    [{ ...rules, serial: 50 }, at, false],
    [{ ...rules, serial: 3, channel: 'test' }, { ...at, channel: 'test' }, true],
  ];
  for (const [r, when, expected] of cases) assert.equal(usable(r, when), expected, JSON.stringify([r, when]));
});

// ISO 8601's own week numbering: the week holding the year's first Thursday is week 1.
function isoWeek(y, m, d) {
  const date = new Date(Date.UTC(y, m - 1, d));
  const weekday = (date.getUTCDay() + 6) % 7;
  date.setUTCDate(date.getUTCDate() - weekday + 3);
  const year = date.getUTCFullYear();
  const firstThursday = new Date(Date.UTC(year, 0, 4));
  firstThursday.setUTCDate(firstThursday.getUTCDate() - ((firstThursday.getUTCDay() + 6) % 7) + 3);
  return `${year}-W${String(1 + Math.round((date - firstThursday) / (7 * DAY_MS))).padStart(2, '0')}`;
}

test('the ISO week, month and day of a local time, the week at year ends as ISO numbers it', () => {
  const periodsAt = (y, m, d, h = 0) => plain(page.get('rulesPeriodsAt')(new Date(y, m - 1, d, h).getTime()));
  assert.deepEqual(periodsAt(2021, 1, 3), { week: '2020-W53', month: '2021-01', day: '2021-01-03' });
  assert.deepEqual(periodsAt(2024, 12, 30, 23), { week: '2025-W01', month: '2024-12', day: '2024-12-30' });
  assert.deepEqual(periodsAt(2027, 1, 1), { week: '2026-W53', month: '2027-01', day: '2027-01-01' });
  for (let t = new Date(2019, 11, 20).getTime(); t < new Date(2029, 0, 10).getTime(); t += DAY_MS) {
    const d = new Date(t + DAY_MS / 2);
    assert.equal(periodsAt(d.getFullYear(), d.getMonth() + 1, d.getDate()).week, isoWeek(d.getFullYear(), d.getMonth() + 1, d.getDate()));
  }
});

test('what an ask sends: the flags of a new copy, a day later, a gap of days, and nothing on the test channel', () => {
  const flags = (over) => plain(page.get('rulesAskFlags')({ channel: 'live', firstAsk: false, now: NOW, ...over }));
  const url = (over) => page.get('siteDataUrl')(page.get('rulesVersionFile')(over.channel || 'live'), flags(over).params);
  const at = (days) => plain(page.get('rulesPeriodsAt')(NOW - days * DAY_MS));
  const K = `${SITE}data/rules.json?k=Tq3wLm8xRv2nJp6hZc4sKb9d`;
  const cases = [
    ['a new copy', { firstAsk: true }, `${K}&first=1&week=1&month=1`],
    ['the next day, same week and month', { stored: at(1) }, `${K}&gap=1`],
    ['the same day again', { stored: at(0) }, K],
    ['three days later', { stored: at(3) }, `${K}&gap=2-3`],
    ['seven days later', { stored: at(7) }, `${K}&week=1&gap=4-7`],
    ['thirty days later', { stored: at(30) }, `${K}&week=1&month=1&gap=8-30`],
    ['thirty-one days later', { stored: at(31) }, `${K}&week=1&month=1&gap=31`],
    ['a stored day in the future', { stored: { ...at(0), day: '2026-06-20' } }, K],
    ['the test channel of a new copy', { channel: 'test', firstAsk: true }, `${SITE}data/rules-test.json?k=Tq3wLm8xRv2nJp6hZc4sKb9d`],
  ];
  for (const [what, over, expected] of cases) assert.equal(url(over), expected, what);
  assert.deepEqual(flags({ stored: at(0) }).periods, null, 'nothing changed: the stored periods stay');
  assert.deepEqual(flags({ stored: at(1) }).periods, at(0), 'a new day is stored');
  const gap = page.get('rulesGapBand');
  assert.deepEqual([0, 1, 2, 3, 4, 7, 8, 30, 31, 400].map(gap), [null, '1', '2-3', '2-3', '4-7', '4-7', '8-30', '8-30', '31', '31']);
});

test('the line under the checks', () => {
  const line = page.get('rulesLineText');
  const cases = [
    [{ downloads: 1, fellBack: true, testOn: true }, 'Updating the rules\u2026'],
    [{ downloads: 0, fellBack: true, testOn: true }, 'Using the built-in rules'],
    [{ downloads: 0, fellBack: false, testOn: true }, 'Test rules'],
    [{ downloads: 0, fellBack: false, testOn: false }, ''],
  ];
  for (const [state, expected] of cases) assert.equal(line(state), expected);
});

test('the key lists come from the settings, and a malformed key is left out', () => {
  const good = keys.live.spki;
  const p = rulesPage({ keys: { live: [good, good.slice(1)], test: [], passkey: [5] } });
  assert.deepEqual(plain(p.get('rulesKeysFromSettings')()), { live: [good], test: [], passkey: [] });
  assert.deepEqual(plain(p.get('rulesSiteFromSettings')()), { origin: ORIGIN, domain: DOMAIN });
});

test("with the checks' own part check: the built-in rules as a file pass, a patterns part of no rules does not", async () => {
  const real = rulesPage({ keys: keys.lists, realChecks: true });
  const builtIn = plain(real.get('proseRulesBuiltIn')());
  const payloadOf = async (data) => {
    const made = set({ data });
    return { texts: made.texts, payload: plain(await real.get('sealedPayload')(await sealByKey(keys.live, made.payload), 'live', env())) };
  };
  const good = await payloadOf(builtIn);
  assert.equal((await real.get('rulesFrom')(good.payload, good.texts, false, env())).id, good.payload.id);
  const empty = await payloadOf({ ...builtIn, patterns: [] });
  assert.equal(await real.get('rulesFrom')(empty.payload, empty.texts, false, env()), null);
});
