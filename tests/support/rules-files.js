'use strict';
// Rules files made at test time: ECDSA P-256 key pairs (only the public
// half's base64 SubjectPublicKeyInfo goes to the program, as a build gives
// it), version files sealed by a key or by a passkey's WebAuthn assertion,
// and part files with their fingerprints. The private keys live only in the
// memory of the test that made them.

const { webcrypto, createHash } = require('node:crypto');

const { subtle } = webcrypto;
const PART_NAMES = ['homophones', 'patterns', 'lists', 'values'];
const DAY_MS = 24 * 60 * 60 * 1000;

async function makeKeyPair() {
  const pair = await subtle.generateKey({ name: 'ECDSA', namedCurve: 'P-256' }, true, ['sign', 'verify']);
  const spki = Buffer.from(await subtle.exportKey('spki', pair.publicKey)).toString('base64');
  return { privateKey: pair.privateKey, spki };
}

// Three pairs, as a build has them: the live key, the test key, the owner's passkey.
async function makeKeys() {
  const [live, test, passkey] = await Promise.all([makeKeyPair(), makeKeyPair(), makeKeyPair()]);
  return { live, test, passkey, lists: { live: [live.spki], test: [test.spki], passkey: [passkey.spki] } };
}

async function signRaw(pair, bytes) {
  return Buffer.from(await subtle.sign({ name: 'ECDSA', hash: 'SHA-256' }, pair.privateKey, bytes));
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest();
const sha256Hex = (text) => createHash('sha256').update(Buffer.from(text, 'utf8')).digest('hex');
const b64url = (bytes) => Buffer.from(bytes).toString('base64url');

// One DER INTEGER of a 32-byte value: minimal, with a zero byte before a set high bit.
// `extraZeros` puts that many more zero bytes in front; `trim` drops leading zeros to that length.
function derInteger(value, { extraZeros = 0 } = {}) {
  let bytes = Buffer.from(value);
  while (bytes.length > 1 && bytes[0] === 0 && !(bytes[1] & 0x80)) bytes = bytes.subarray(1);
  if (bytes[0] & 0x80) bytes = Buffer.concat([Buffer.alloc(1), bytes]);
  bytes = Buffer.concat([Buffer.alloc(extraZeros), bytes]);
  return Buffer.concat([Buffer.from([0x02, bytes.length]), bytes]);
}

// A raw signature (r ‖ s) in DER; `trailing` bytes go after the sequence,
// `inside` bytes inside it after the integers.
function rawToDer(raw, { rZeros = 0, trailing = [], inside = [] } = {}) {
  const body = Buffer.concat([derInteger(raw.subarray(0, 32), { extraZeros: rZeros }), derInteger(raw.subarray(32)), Buffer.from(inside)]);
  return Buffer.concat([Buffer.from([0x30, body.length]), body, Buffer.from(trailing)]);
}

// The version file's text: `payload` (an object, or a text taken as it is) sealed by a key pair.
async function sealByKey(pair, payload, { extra = {} } = {}) {
  const signed = typeof payload === 'string' ? payload : JSON.stringify(payload);
  const seal = b64url(await signRaw(pair, Buffer.from(signed, 'utf8')));
  return JSON.stringify({ signed, seal, ...extra });
}

// A WebAuthn assertion by the passkey pair over `payload`, as the owner's
// browser makes it. Options change one thing at a time: flags, domain,
// origin, crossOrigin, challengeText (another text's hash), der options,
// a raw signature whose r starts with zero bytes (rLeadingZero).
async function sealByPasskey(pair, payload, {
  origin, domain, flags = 0x05, crossOrigin, challengeText, der = {}, type = 'webauthn.get',
} = {}) {
  const signed = typeof payload === 'string' ? payload : JSON.stringify(payload);
  const client = { type, challenge: b64url(sha256(Buffer.from(challengeText ?? signed, 'utf8'))), origin };
  if (crossOrigin !== undefined) client.crossOrigin = crossOrigin;
  const c = Buffer.from(JSON.stringify(client), 'utf8');
  const a = Buffer.concat([sha256(Buffer.from(domain, 'utf8')), Buffer.from([flags]), Buffer.from([0, 0, 0, 7])]);
  const raw = await signRaw(pair, Buffer.concat([a, sha256(c)]));
  const s = rawToDer(raw, der);
  return { text: JSON.stringify({ signed, passkey: { a: b64url(a), c: b64url(c), s: b64url(s) } }), raw };
}

// A part file's text and its entry in a payload.
function partFile(name, data, { channel = 'live', number = 1 } = {}) {
  const text = JSON.stringify({ format: 1, part: name, data });
  const file = `rules-${channel === 'test' ? 'test-' : ''}${name}-${number}.json`;
  return { text, entry: { file, sha256: sha256Hex(text), bytes: Buffer.byteLength(text, 'utf8') } };
}

// A whole set: the payload (with `fields` laid over it) and each part's file,
// from `data` ({<part>: data}); numbers ({<part>: n}) name the files.
function rulesSet({ channel = 'live', serial = 51, now = Date.now(), data = {}, numbers = {}, fields = {} } = {}) {
  const files = {};
  const parts = {};
  for (const name of PART_NAMES) {
    const part = partFile(name, data[name] ?? { sample: name }, { channel, number: numbers[name] ?? serial });
    files[part.entry.file] = part.text;
    parts[name] = part.entry;
  }
  const payload = { format: 1, channel, serial, made: now, expires: now + 30 * DAY_MS, parts, ...fields };
  return { payload, files, texts: Object.fromEntries(PART_NAMES.map((name) => [name, files[parts[name].file]])) };
}

module.exports = {
  PART_NAMES, DAY_MS, makeKeyPair, makeKeys, sealByKey, sealByPasskey, rawToDer, partFile, rulesSet, sha256Hex,
};
