'use strict';
// Bytes for the seal: UTF-8, base64url and base64, hex, SHA-256, a DER
// signature turned into the 64 raw bytes WebCrypto verifies, and a key
// check over a list of keys.

function rulesUtf8(text) {
  return new TextEncoder().encode(text);
}

// base64url text (letters, digits, "_" and "-", no padding) as bytes; null
// for anything else.
function rulesBase64UrlBytes(text) {
  if (typeof text !== 'string' || !/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
  const padded = text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (text.length % 4)) % 4);
  return rulesBase64Bytes(padded);
}

function rulesBase64Bytes(text) {
  let binary;
  try {
    binary = atob(text);
  } catch {
    return null;
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function rulesHex(bytes) {
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

function rulesSameBytes(a, b) {
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

function rulesJoinBytes(a, b) {
  const joined = new Uint8Array(a.length + b.length);
  joined.set(a, 0);
  joined.set(b, a.length);
  return joined;
}

async function rulesSha256(subtle, bytes) {
  return new Uint8Array(await subtle.digest('SHA-256', bytes));
}

// SHA-256 of a text's UTF-8 bytes, as lower-case hex.
async function rulesSha256Hex(subtle, text) {
  return rulesHex(await rulesSha256(subtle, rulesUtf8(text)));
}

// One DER INTEGER at `at`: {bytes (32, left-padded), end}, or null.
function rulesDerInteger(der, at) {
  if (der[at] !== 0x02 || at + 1 >= der.length) return null;
  const length = der[at + 1];
  const start = at + 2;
  if (length === 0 || length > 0x7f || start + length > der.length) return null;
  let value = der.subarray(start, start + length);
  while (value.length > 32 && value[0] === 0) value = value.subarray(1);
  if (value.length > 32) return null;
  const padded = new Uint8Array(32);
  padded.set(value, 32 - value.length);
  return { bytes: padded, end: start + length };
}

// A DER ECDSA signature (SEQUENCE of two INTEGERs) as r ‖ s, 64 bytes; null
// when it is not exactly that, nothing after the sequence.
function rulesDerToRaw(der) {
  if (!der || der.length < 8 || der[0] !== 0x30 || der[2] !== 0x02) return null;
  const length = der[1];
  if (length > 0x7f || 2 + length !== der.length) return null;
  const r = rulesDerInteger(der, 2);
  const s = r && rulesDerInteger(der, r.end);
  if (!s || s.end !== der.length) return null;
  return rulesJoinBytes(r.bytes, s.bytes);
}

// Whether one of `keys` (base64 SPKI texts) verifies the raw signature over data.
async function rulesAnyKeyVerifies(subtle, keys, signature, data) {
  for (const spki of keys) {
    const der = rulesBase64Bytes(spki);
    if (!der) continue;
    let key;
    try {
      key = await subtle.importKey('spki', der, { name: 'ECDSA', namedCurve: 'P-256' }, false, ['verify']);
    } catch {
      continue; // a key this computer cannot read verifies nothing
    }
    if (await subtle.verify({ name: 'ECDSA', hash: 'SHA-256' }, key, signature, data)) return true;
  }
  return false;
}
