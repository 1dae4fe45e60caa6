'use strict';
// The version file's seal and payload. `sealedPayload` answers the payload
// of a version text asked for on a channel, or null when it is refused:
//   {newer: true}                      a file for a newer program, ignored;
//   {off: true, expired, serial, channel, sealer, id}  the off switch (an
//                                      expired file acts as one);
//   {serial, channel, parts, expires, sealer, id}      rules to fetch.
// `sealer` is "live" (the live key or the owner's passkey) or "test".
// env: {subtle (WebCrypto), now (ms), keys {live, test, passkey}, origin, domain}.

function rulesIsTable(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function rulesOnlyFields(value, fields) {
  return rulesIsTable(value) && Object.keys(value).every((key) => fields.includes(key));
}

function rulesParse(text) {
  try {
    return siteParseJson(text);
  } catch {
    return undefined;
  }
}

// Who sealed `signed` with a key's seal (64 raw bytes, base64url): "live",
// "test" or null; live keys are tried first.
async function rulesKeySealer(seal, signed, env) {
  const signature = rulesBase64UrlBytes(seal);
  if (!signature || signature.length !== 64) return null;
  const data = rulesUtf8(signed);
  if (await rulesAnyKeyVerifies(env.subtle, env.keys.live || [], signature, data)) return 'live';
  if (await rulesAnyKeyVerifies(env.subtle, env.keys.test || [], signature, data)) return 'test';
  return null;
}

// A WebAuthn assertion by the owner's passkey over `signed`: "live" or null.
async function rulesPasskeySealer(passkey, signed, env) {
  if (!rulesIsTable(passkey) || Object.keys(passkey).sort().join() !== 'a,c,s') return null;
  const a = rulesBase64UrlBytes(passkey.a);
  const c = rulesBase64UrlBytes(passkey.c);
  const s = rulesBase64UrlBytes(passkey.s);
  if (!a || !c || !s) return null;
  let client;
  try {
    client = siteParseJson(new TextDecoder('utf-8', { fatal: true }).decode(c));
  } catch {
    return null;
  }
  if (!rulesIsTable(client) || client.type !== 'webauthn.get' || client.crossOrigin === true) return null;
  if (!env.origin || client.origin !== env.origin) return null;
  const challenge = rulesBase64UrlBytes(client.challenge);
  if (!challenge || !rulesSameBytes(challenge, await rulesSha256(env.subtle, rulesUtf8(signed)))) return null;
  if (a.length < 37 || !env.domain) return null;
  if (!rulesSameBytes(a.subarray(0, 32), await rulesSha256(env.subtle, rulesUtf8(env.domain)))) return null;
  const userPresentAndVerified = 0x01 | 0x04;
  if ((a[32] & userPresentAndVerified) !== userPresentAndVerified) return null;
  const signature = rulesDerToRaw(s);
  if (!signature) return null;
  const data = rulesJoinBytes(a, await rulesSha256(env.subtle, c));
  return (await rulesAnyKeyVerifies(env.subtle, env.keys.passkey || [], signature, data)) ? 'live' : null;
}

// "r<serial>[t].<first 8 hex of SHA-256 of signed>".
function rulesIdOf(serial, channel, signedHex) {
  return `r${serial}${channel === 'test' ? 't' : ''}.${signedHex.slice(0, 8)}`;
}

function rulesEntryOk(name, entry, channel) {
  if (!rulesOnlyFields(entry, RULES_ENTRY_FIELDS) || Object.keys(entry).length !== RULES_ENTRY_FIELDS.length) return false;
  const file = new RegExp(`^rules-${channel === 'test' ? 'test-' : ''}${name}-[0-9]{1,9}\\.json$`);
  return typeof entry.file === 'string' && file.test(entry.file)
    && typeof entry.sha256 === 'string' && /^[0-9a-f]{64}$/.test(entry.sha256)
    && Number.isInteger(entry.bytes) && entry.bytes >= 1 && entry.bytes <= RULES_MAX_PART_BYTES;
}

function rulesPartsOk(parts, channel) {
  const names = Object.keys(parts);
  return names.length === PROSE_RULES_PARTS.length
    && PROSE_RULES_PARTS.every((name) => Object.hasOwn(parts, name) && rulesEntryOk(name, parts[name], channel));
}

// Who sealed the version file, or null when no seal verifies.
async function rulesSealer(file, env) {
  const hasSeal = Object.hasOwn(file, 'seal');
  const hasPasskey = Object.hasOwn(file, 'passkey');
  if (hasSeal === hasPasskey) return null;
  if (hasSeal) return typeof file.seal === 'string' ? rulesKeySealer(file.seal, file.signed, env) : null;
  return rulesPasskeySealer(file.passkey, file.signed, env);
}

async function sealedPayload(text, channel, env) {
  try {
    if (typeof text !== 'string' || text.length > RULES_MAX_VERSION_CHARS) return null;
    const file = rulesParse(text);
    if (!rulesIsTable(file) || typeof file.signed !== 'string') return null;
    const sealer = await rulesSealer(file, env);
    if (!sealer) return null;
    const payload = rulesParse(file.signed);
    if (!rulesOnlyFields(payload, RULES_PAYLOAD_FIELDS)) return null;
    if (payload.format !== PROSE_RULES_FORMAT) return { newer: true };
    if (payload.channel !== channel || !Number.isInteger(payload.serial) || payload.serial < 1) return null;
    const { serial } = payload;
    const id = rulesIdOf(serial, channel, await rulesSha256Hex(env.subtle, file.signed));
    if (payload.off === true) {
      return Object.hasOwn(payload, 'parts') ? null : { off: true, expired: false, serial, channel, sealer, id };
    }
    if (Object.hasOwn(payload, 'off') || !rulesIsTable(payload.parts)) return null;
    if (channel === 'live' && sealer !== 'live') return null;
    const { expires } = payload;
    if (typeof expires !== 'number' || !Number.isFinite(expires) || expires > env.now + RULES_LONGEST_MS) return null;
    if (expires <= env.now) return { off: true, expired: true, serial, channel, sealer, id };
    if (!rulesPartsOk(payload.parts, channel)) return null;
    return { serial, channel, parts: payload.parts, expires, sealer, id };
  } catch {
    return null;
  }
}
