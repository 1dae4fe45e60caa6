'use strict';
// The bridge's page with the sync script loaded, whose Google Drive, Dropbox
// and OneDrive requests and sign-ins reach the fake cloud in-process: the
// fake shell's drive_request, cloud_request, google_token and cloud_sign_in
// pass them on the way the native commands do (the allow-list, the headers
// passed on, Microsoft's Origin, redirects followed, a body cut short or over
// the cap an error, never an answer).

const assert = require('node:assert/strict');
const { EventEmitter } = require('node:events');
const { createFakeCloud, HOSTS, CLIENTS, ONEDRIVE_DOWNLOAD_SUFFIX, MAKERS_ORIGIN_PATH } = require('../support/fake-cloud.js');
const { openBridge, fakeShell } = require('./bridge-page.js');

const PORT = 4443;
const MAX_ANSWER_BYTES = 10485760;
const MAX_REDIRECTS = 10;
const originOf = (host) => `https://${host}:${PORT}`;

const CLOUD = Object.freeze({
  driveApiOrigin: originOf(HOSTS.drive),
  dropboxWebOrigin: originOf(HOSTS.dropboxWeb),
  dropboxApiOrigin: originOf(HOSTS.dropboxApi),
  dropboxContentOrigin: originOf(HOSTS.dropboxContent),
  microsoftLoginOrigin: originOf(HOSTS.microsoftLogin),
  graphOrigin: originOf(HOSTS.graph),
  relayUrl: `${originOf(HOSTS.relay)}${MAKERS_ORIGIN_PATH}`,
  dropboxClientId: CLIENTS.dropbox.id,
  onedriveClientId: CLIENTS.onedrive.id,
});
const MICROSOFT_TOKEN = `${CLOUD.microsoftLoginOrigin}/common/oauth2/v2.0/token`;
const CLOUD_PREFIXES = [
  `${CLOUD.dropboxContentOrigin}/2/files/`, `${CLOUD.dropboxApiOrigin}/2/files/`, `${CLOUD.dropboxApiOrigin}/oauth2/token`,
  `${CLOUD.graphOrigin}/v1.0/me/drive/special/approot`, MICROSOFT_TOKEN,
];
const DRIVE_PREFIXES = [`${CLOUD.driveApiOrigin}/drive/v3/`, `${CLOUD.driveApiOrigin}/upload/drive/v3/`];
const PASSED_HEADERS = ['content-type', 'dropbox-api-arg', 'authorization'];

// One exchange with the fake cloud's handler: {status, headers, body}, or a
// rejection with the reason the native client gives.
function exchange(cloud, { method, url, headers, body }) {
  return new Promise((resolve, reject) => {
    const address = new URL(url);
    const req = new EventEmitter();
    req.method = method;
    req.url = address.pathname + address.search;
    req.headers = { host: address.host };
    for (const [name, value] of Object.entries(headers)) req.headers[name.toLowerCase()] = value;
    let status = 0;
    let answerHeaders = {};
    let size = 0;
    let done = false;
    const chunks = [];
    const fail = (why) => {
      if (!done) reject(why);
      done = true;
    };
    const res = {
      writeHead(code, given = {}) {
        status = code;
        answerHeaders = Object.fromEntries(Object.entries(given).map(([k, v]) => [k.toLowerCase(), String(v)]));
        return res;
      },
      write(chunk, then) {
        size += Buffer.byteLength(chunk);
        if (size > MAX_ANSWER_BYTES) fail(`the answer is larger than ${MAX_ANSWER_BYTES} bytes`);
        else if (!done) chunks.push(Buffer.from(chunk));
        if (then) then();
        return true;
      },
      end(chunk) {
        if (chunk) res.write(chunk);
        const text = Buffer.concat(chunks).toString('utf8');
        const declared = answerHeaders['content-length'];
        if (declared !== undefined && Number(declared) !== Buffer.byteLength(text)) fail('the answer was cut short');
        if (!done) resolve({ status, headers: answerHeaders, body: text });
        done = true;
      },
      socket: { destroy: () => fail('the answer was cut short: the connection closed') },
    };
    cloud.handler(req, res);
    if (body !== null && body !== undefined) req.emit('data', Buffer.from(body));
    req.emit('end');
  });
}

// Redirects followed as the native client follows them: a token is never
// carried to another host.
async function send(cloud, request) {
  let current = request;
  for (let hop = 0; ; hop++) {
    const answer = await exchange(cloud, current);
    if (answer.status < 300 || answer.status > 399 || !answer.headers.location || hop >= MAX_REDIRECTS) return answer;
    const next = new URL(answer.headers.location, current.url);
    const sameHost = next.host === new URL(current.url).host;
    const headers = Object.fromEntries(Object.entries(current.headers).filter(([k]) => sameHost || k.toLowerCase() !== 'authorization'));
    current = { method: 'GET', url: next.href, headers, body: null };
  }
}

function cloudRequestAllowed(url) {
  if (CLOUD_PREFIXES.some((prefix) => url.startsWith(prefix))) return true;
  try {
    const u = new URL(url);
    return u.protocol === 'https:' && !u.username && !u.password && u.hostname.endsWith(ONEDRIVE_DOWNLOAD_SUFFIX);
  } catch {
    return false;
  }
}

// The native commands the sync script reaches, over the fake cloud.
function cloudCommands(cloud) {
  let issued = 0;
  return {
    async drive_request({ method, url, token, body }) {
      if (!DRIVE_PREFIXES.some((prefix) => url.startsWith(prefix))) throw `Won't send ${JSON.stringify(url)}: only the Google Drive API`;
      const headers = { Authorization: `Bearer ${token}` };
      if (body !== null) headers['Content-Type'] = 'application/json; charset=UTF-8';
      const answer = await send(cloud, { method, url, headers, body }).catch((why) => { throw `Couldn't reach Google Drive: ${why}`; });
      return { status: answer.status, body: answer.body };
    },
    async cloud_request({ method, url, headers, body }) {
      if (!cloudRequestAllowed(url)) throw `Won't send ${JSON.stringify(url)}: only Dropbox's and OneDrive's sync file`;
      const passed = Object.fromEntries(Object.entries(headers || {}).filter(([k]) => PASSED_HEADERS.includes(k.toLowerCase())));
      if (url === MICROSOFT_TOKEN) passed.Origin = originOf(HOSTS.relay);
      const answer = await send(cloud, { method, url, headers: passed, body }).catch((why) => { throw `Couldn't reach it: ${why}`; });
      return { status: answer.status, body: answer.body };
    },
    google_token() {
      issued += 1;
      const token = `ya29.test-google-${issued}`;
      cloud.state.accessTokens.add(token);
      return token;
    },
    google_forget_token: null,
    // The writer's browser: the service's page signs in at once and sends
    // the code back (the relay's hop is the native side's business).
    async cloud_sign_in({ url }) {
      const answer = await exchange(cloud, { method: 'GET', url: url.replace('__STATE__', 'r.test.state'), headers: {}, body: null });
      const back = answer.headers.location ? new URL(answer.headers.location) : null;
      if (!back) throw `the sign-in page answered ${answer.status}`;
      if (back.searchParams.get('error') === 'access_denied') throw 'Sign-in was cancelled.';
      if (back.searchParams.has('error')) throw `said: ${back.searchParams.get('error')}`;
      return back.searchParams.get('code');
    },
  };
}

// Console lines of every kind, kept for the test to read.
function recordingConsole() {
  const lines = [];
  const keep = (...args) => lines.push(args.map(String).join(' '));
  return { lines, console: { log: keep, info: keep, warn: keep, error: keep, debug: keep } };
}

// answers: commands answered otherwise than by the fake cloud.
function openCloudPage({ answers = {} } = {}) {
  const cloud = createFakeCloud({ port: PORT });
  const shell = fakeShell({ ...cloudCommands(cloud), ...answers });
  const recorded = recordingConsole();
  const bridge = openBridge({ shell, settings: { cloud: { ...CLOUD } }, scripts: ['ext/sync.js'], globals: { console: recorded.console } });
  const area = bridge.chrome.storage.local;
  const fn = (name) => bridge.page.get(name);
  return { ...bridge, cloud, area, fn, consoleLines: recorded.lines };
}

// What a failure is: its kind (a sign-in needed or not) and its text.
async function failureOf(promise) {
  try {
    await promise;
  } catch (e) {
    return { signIn: Boolean(e) && e.name === 'SyncSignInNeeded', message: e && typeof e.message === 'string' ? e.message : String(e) };
  }
  throw new Error('expected a failure');
}

// The tokens, codes and refresh tokens the fake cloud hands out, and the
// ones the tests make up.
const SECRET = /(dropbox|onedrive)-(access|refresh)-|fake-code-|ya29\.|old-refresh|stale-token/;

// Nothing a writer or a log reader sees holds a secret: the console, the
// log, the bar and the given failure texts.
function assertNothingLeaked(page, texts = []) {
  for (const line of [...page.consoleLines, ...page.shell.argsOf('log_line').map((a) => a.line), page.barError(), ...texts]) {
    assert.doesNotMatch(String(line), SECRET);
  }
}

module.exports = { openCloudPage, failureOf, assertNothingLeaked, CLOUD, HOSTS, PORT };
