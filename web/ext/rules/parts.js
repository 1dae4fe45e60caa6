'use strict';
// Reading a sealed payload's four parts, and whether rules may be used.

// The part's data from its text, or undefined: the text must hash to the
// named fingerprint and be exactly {format: 1, part: <its name>, data}.
async function rulesPartData(name, entry, text, env) {
  if (typeof text !== 'string' || text.length > RULES_MAX_PART_BYTES) return undefined;
  if ((await rulesSha256Hex(env.subtle, text)) !== entry.sha256) return undefined;
  const file = rulesParse(text);
  if (!rulesOnlyFields(file, RULES_PART_FIELDS) || Object.keys(file).length !== RULES_PART_FIELDS.length) return undefined;
  if (file.format !== PROSE_RULES_FORMAT || file.part !== name) return undefined;
  return file.data;
}

// The rules of a sealed payload from its parts' texts ({<part>: text}), or
// null when any part fails. Parts checked before (the kept copy, trusted by
// its fingerprint) skip the checks' own part check.
// The answer: {id, serial, channel, expires, entries (the payload's parts), parts (each part's data)}.
async function rulesFrom(payload, texts, checkedBefore, env) {
  try {
    if (!payload || !rulesIsTable(payload.parts) || !rulesIsTable(texts)) return null;
    const parts = {};
    for (const name of PROSE_RULES_PARTS) {
      const entry = payload.parts[name];
      const data = entry ? await rulesPartData(name, entry, texts[name], env) : undefined;
      if (data === undefined) return null;
      if (!checkedBefore && proseRulesProblem(name, data)) return null;
      parts[name] = data;
    }
    const { id, serial, channel, expires } = payload;
    return { id, serial, channel, expires, entries: payload.parts, parts };
  } catch {
    return null;
  }
}

// Rules that may be used: of the current channel, not marked bad, not
// expired, and on the live channel newer than the built-in ones.
function rulesUsable(rules, { channel, bad, now }) {
  if (!rules || rules.channel !== channel || bad.includes(rules.id) || !(rules.expires > now)) return false;
  return channel === 'test' || rules.serial > PROSE_RULES_SERIAL;
}
