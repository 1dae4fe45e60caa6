'use strict';
// The updater's limits and times, and the settings of the build it reads:
// the three key lists (ECDSA P-256 public keys, base64 SubjectPublicKeyInfo),
// the site's origin and domain (the passkey's relying party). With no key at
// all nothing is ever asked of the site.

const RULES_CHECK_EVERY_MS = 5 * 60 * 1000; // the least time between two asks of a scan
const RULES_WAIT_MS = 5000; // the longest a scan waits for an ask
const RULES_SMOKE_MS = 20000; // the longest the smoke test's worker may take
const RULES_SMOKE_WAIT_MS = 30000; // the longest the smoke test waits for the checks to be idle
const RULES_MAX_VERSION_CHARS = 65536;
const RULES_MAX_VERSION_BYTES = 64 * 1024;
const RULES_MAX_PART_BYTES = 4 * 1024 * 1024;
const RULES_LONGEST_MS = 400 * 24 * 60 * 60 * 1000; // how far ahead a file may expire
const RULES_BAD_KEPT = 20; // ids marked bad that a device remembers
const RULES_KEY_RE = /^[A-Za-z0-9+/]{122}[A-Za-z0-9+/=]{2}$/;
const RULES_PAYLOAD_FIELDS = Object.freeze(['format', 'channel', 'serial', 'made', 'expires', 'off', 'parts']);
const RULES_ENTRY_FIELDS = Object.freeze(['file', 'sha256', 'bytes']);
const RULES_PART_FIELDS = Object.freeze(['format', 'part', 'data']);
const RULES_LINE_UPDATING = 'Updating the rules\u2026';
const RULES_LINE_BUILT_IN = 'Using the built-in rules';
const RULES_LINE_TEST = 'Test rules';

// The verification keys the program's settings carry: {live, test, passkey},
// each a list of well-formed keys (a malformed one is left out).
function rulesKeysFromSettings() {
  const list = (name) => siteSettingList(name).filter((key) => RULES_KEY_RE.test(key));
  return { live: list('rulesLiveKeys'), test: list('rulesTestKeys'), passkey: list('rulesPasskeyKeys') };
}

function rulesHaveKeys(keys) {
  return !!keys && ['live', 'test', 'passkey'].some((kind) => Array.isArray(keys[kind]) && keys[kind].length > 0);
}

// The site's origin and its domain (the host without a port).
function rulesSiteFromSettings() {
  const origin = siteOrigin();
  return { origin, domain: origin ? new URL(origin).hostname : '' };
}
