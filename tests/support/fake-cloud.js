'use strict';
// A fake cloud for tests: one HTTPS server on 127.0.0.1 that answers, under
// one ".localhost" name per real host, as Google (sign-in page, token
// endpoint, Drive v3 with an app-data folder), Dropbox (sign-in page, token
// endpoint, files), Microsoft (sign-in page, token endpoint), Graph (the app
// folder's file, with download addresses on a download domain) and the
// maker's relay page do. It is stateful, records every request, and can be
// told per path to misbehave: a status, a 401 once, a hang, a cut body, an
// oversize body, a redirect.
//
// Run as a program it makes a throwaway certificate authority and a server
// certificate with the openssl command, prints one JSON line
// {port, ca, hosts} and stops when its standard input closes (or after ten
// minutes). A control host takes knobs and hands out the record:
//   POST https://control.localhost:<port>/knob   {host, path, ...knob}
//   GET  https://control.localhost:<port>/requests
//   POST https://control.localhost:<port>/reset
// Node tests use createFakeCloud().handler in-process instead.

const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const HOSTS = {
  googleAccounts: 'accounts.google.localhost',
  googleOAuth: 'oauth2.googleapis.localhost',
  drive: 'www.googleapis.localhost',
  dropboxWeb: 'www.dropbox.localhost',
  dropboxApi: 'api.dropboxapi.localhost',
  dropboxContent: 'content.dropboxapi.localhost',
  microsoftLogin: 'login.microsoftonline.localhost',
  graph: 'graph.microsoft.localhost',
  onedriveDownload: 'public.files.1drv.localhost',
  relay: 'quillbrook.localhost',
  elsewhere: 'elsewhere.localhost',
  control: 'control.localhost',
};
// The download host's domain, as the program's setting names it.
const ONEDRIVE_DOWNLOAD_SUFFIX = '.1drv.localhost';

const CLIENTS = {
  google: { id: 'fake-google-client.apps.googleusercontent.localhost', secret: 'fake-google-secret-4f1c' },
  dropbox: { id: 'fake-dropbox-app-key' },
  onedrive: { id: '00000000-fake-0000-onedrive-client' },
};
const MAKERS_ORIGIN_PATH = '/oauth-return/';
const DRIVE_APPDATA = 'https://www.googleapis.com/auth/drive.appdata';
const OVERSIZE_BYTES = 10485760 + 1;

const base64url = (bytes) => Buffer.from(bytes).toString('base64url');
const s256 = (verifier) => base64url(crypto.createHash('sha256').update(verifier, 'ascii').digest());

// port: the server's, for the addresses the fake hands out (set once listening).
// makersOrigin: the maker's web origin the relay and Microsoft's Origin check expect.
function createFakeCloud({ port = 0, clients = CLIENTS, makersOrigin: givenMakersOrigin } = {}) {
  const requests = [];
  const knobs = new Map(); // "host path" -> knob
  const state = {
    port,
    googleCodes: new Map(), // code -> {challenge, redirectUri, clientId}
    googleRefresh: new Map(), // refresh token -> email
    accessTokens: new Set(),
    driveFiles: new Map(), // id -> {name, body}
    dropboxCodes: new Map(),
    dropboxFiles: new Map(), // path -> body
    microsoftCodes: new Map(),
    graphFile: null,
    email: 'writer@example.com',
    counter: 0,
  };
  const next = (prefix) => `${prefix}-${++state.counter}-${crypto.randomBytes(6).toString('hex')}`;
  const origin = (host) => `https://${host}:${state.port}`;
  // The maker's web origin: the relay host on this server unless given.
  const makers = () => givenMakersOrigin || origin(HOSTS.relay);

  function send(res, status, body = '', headers = {}) {
    const text = typeof body === 'string' ? body : JSON.stringify(body);
    const type = typeof body === 'string' ? 'text/plain; charset=utf-8' : 'application/json';
    res.writeHead(status, { 'Content-Type': type, 'Content-Length': Buffer.byteLength(text), ...headers });
    res.end(text);
  }
  const redirect = (res, location, status = 302) => send(res, status, '', { Location: location });
  const bearer = (req) => String(req.headers.authorization || '').replace(/^Bearer /, '');

  function withQuery(address, fields) {
    const url = new URL(address);
    for (const [k, v] of Object.entries(fields)) if (v !== undefined) url.searchParams.append(k, v);
    // Google's loopback redirect address has no path: keep it so ("host:port?...").
    return address.includes('/', address.indexOf('//') + 2) ? url.href : url.href.replace(/\/\?/, '?');
  }

  // Knobs: what a path does in place of its own answer. Returns true when the knob answered.
  function applyKnob(req, res, key) {
    const knob = knobs.get(key);
    if (!knob) return false;
    if (knob.once) knobs.delete(key);
    if (knob.hang) return true; // never answered; the socket is destroyed at stop
    if (knob.cut) {
      const half = 'x'.repeat(100);
      res.writeHead(knob.status || 200, { 'Content-Type': 'application/json', 'Content-Length': 1000 });
      res.write(half, () => setTimeout(() => res.socket && res.socket.destroy(), 50));
      return true;
    }
    if (knob.oversize) {
      res.writeHead(knob.status || 200, { 'Content-Type': 'application/octet-stream' });
      const chunk = Buffer.alloc(65536, 0x61);
      let left = OVERSIZE_BYTES;
      const pump = () => {
        while (left > 0) {
          const piece = left >= chunk.length ? chunk : chunk.subarray(0, left);
          left -= piece.length;
          if (!res.write(piece)) return res.once('drain', pump);
        }
        res.end();
      };
      pump();
      return true;
    }
    if (knob.redirect) {
      redirect(res, knob.redirect, knob.status || 302);
      return true;
    }
    if (knob.status) {
      send(res, knob.status, knob.body === undefined ? '' : knob.body, knob.headers || {});
      return true;
    }
    return false; // a knob that only changes the answer's content (scope, error)
  }

  function idToken(email) {
    const header = base64url(JSON.stringify({ alg: 'none', typ: 'JWT' }));
    const claims = base64url(JSON.stringify({ iss: 'https://accounts.google.localhost', email, sub: '1' }));
    return `${header}.${claims}.fake-signature`;
  }

  // --- Google ---------------------------------------------------------------
  function googleAuthorize(req, res, url, knob) {
    const q = url.searchParams;
    const redirectUri = q.get('redirect_uri');
    if (!redirectUri || !redirectUri.startsWith('http://127.0.0.1:')) return send(res, 400, 'bad redirect_uri');
    if (knob && knob.error) return redirect(res, withQuery(redirectUri, { error: knob.error, state: q.get('state') }));
    if (q.get('client_id') !== clients.google.id) return send(res, 400, 'unknown client');
    if (q.get('code_challenge_method') !== 'S256' || !q.get('code_challenge')) return send(res, 400, 'PKCE required');
    const code = next('4/fake-google-code');
    state.googleCodes.set(code, { challenge: q.get('code_challenge'), redirectUri, scope: q.get('scope') });
    return redirect(res, withQuery(redirectUri, { code, state: q.get('state') }));
  }

  function issueGoogleTokens(knob, withRefresh) {
    const access = next('ya29.fake-access');
    state.accessTokens.add(access);
    const answer = { access_token: access, expires_in: 3599, token_type: 'Bearer' };
    answer.scope = knob && knob.scope !== undefined ? knob.scope : `openid ${DRIVE_APPDATA} email`;
    if (withRefresh) {
      const refresh = next('1//fake-refresh');
      state.googleRefresh.set(refresh, state.email);
      answer.refresh_token = refresh;
      answer.id_token = knob && knob.noEmail ? idToken(undefined) : idToken(state.email);
    }
    if (knob && knob.newRefresh && !withRefresh) {
      const refresh = next('1//fake-refresh');
      state.googleRefresh.set(refresh, state.email);
      answer.refresh_token = refresh;
    }
    return answer;
  }

  function googleToken(req, res, form, knob) {
    if (form.get('client_id') !== clients.google.id || form.get('client_secret') !== clients.google.secret) {
      return send(res, 401, { error: 'invalid_client' });
    }
    if (form.get('grant_type') === 'authorization_code') {
      const issued = state.googleCodes.get(form.get('code'));
      if (!issued) return send(res, 400, { error: 'invalid_grant', error_description: 'unknown code' });
      state.googleCodes.delete(form.get('code'));
      if (s256(form.get('code_verifier') || '') !== issued.challenge) {
        return send(res, 400, { error: 'invalid_grant', error_description: 'code_verifier does not match' });
      }
      if (form.get('redirect_uri') !== issued.redirectUri) {
        return send(res, 400, { error: 'redirect_uri_mismatch' });
      }
      return send(res, 200, issueGoogleTokens(knob, true));
    }
    if (form.get('grant_type') === 'refresh_token') {
      if (!state.googleRefresh.has(form.get('refresh_token'))) return send(res, 400, { error: 'invalid_grant' });
      return send(res, 200, issueGoogleTokens(knob, false));
    }
    return send(res, 400, { error: 'unsupported_grant_type' });
  }

  function drive(req, res, url, body) {
    if (!state.accessTokens.has(bearer(req))) return send(res, 401, { error: { code: 401, message: 'Invalid Credentials' } });
    const p = url.pathname;
    let m;
    if (req.method === 'GET' && p === '/drive/v3/files') {
      const files = [...state.driveFiles].map(([id, f]) => ({ id, name: f.name, modifiedTime: f.modifiedTime }));
      return send(res, 200, { files });
    }
    if (req.method === 'GET' && (m = p.match(/^\/drive\/v3\/files\/([^/]+)$/))) {
      const file = state.driveFiles.get(m[1]);
      if (!file) return send(res, 404, { error: { code: 404, message: 'File not found' } });
      if (url.searchParams.get('alt') === 'media') return send(res, 200, file.body);
      return send(res, 200, { id: m[1], name: file.name, modifiedTime: file.modifiedTime });
    }
    if (req.method === 'POST' && (p === '/drive/v3/files' || p === '/upload/drive/v3/files')) {
      const id = next('drive-file');
      let name = 'untitled';
      try { name = JSON.parse(body).name || name; } catch { /* a media upload names nothing */ }
      state.driveFiles.set(id, { name, body: '', modifiedTime: new Date().toISOString() });
      return send(res, 200, { id, name });
    }
    if ((req.method === 'PATCH' || req.method === 'PUT') && (m = p.match(/^\/upload\/drive\/v3\/files\/([^/]+)$/))) {
      const file = state.driveFiles.get(m[1]);
      if (!file) return send(res, 404, { error: { code: 404, message: 'File not found' } });
      file.body = body;
      file.modifiedTime = new Date().toISOString();
      return send(res, 200, { id: m[1], name: file.name });
    }
    if (req.method === 'DELETE' && (m = p.match(/^\/drive\/v3\/files\/([^/]+)$/))) {
      if (!state.driveFiles.delete(m[1])) return send(res, 404, { error: { code: 404, message: 'File not found' } });
      res.writeHead(204);
      return res.end();
    }
    return send(res, 404, { error: { code: 404, message: 'Not Found' } });
  }

  // --- Dropbox and Microsoft ------------------------------------------------
  // Both send the browser to the maker's relay page with the code and state.
  function serviceAuthorize(res, url, codes, knob) {
    const q = url.searchParams;
    const redirectUri = q.get('redirect_uri') || '';
    if (!redirectUri.startsWith(`${makers()}${MAKERS_ORIGIN_PATH}`)) return send(res, 400, 'redirect_uri is not registered');
    if (knob && knob.error) return redirect(res, withQuery(redirectUri, { error: knob.error, state: q.get('state') }));
    const code = next('fake-code');
    codes.set(code, { challenge: q.get('code_challenge'), redirectUri });
    return redirect(res, withQuery(redirectUri, { code, state: q.get('state') }));
  }

  function serviceToken(res, form, codes, kind) {
    if (form.get('grant_type') === 'authorization_code') {
      const issued = codes.get(form.get('code'));
      if (!issued || s256(form.get('code_verifier') || '') !== issued.challenge) return send(res, 400, { error: 'invalid_grant' });
      codes.delete(form.get('code'));
    } else if (form.get('grant_type') !== 'refresh_token') {
      return send(res, 400, { error: 'unsupported_grant_type' });
    }
    const access = next(`${kind}-access`);
    state.accessTokens.add(access);
    return send(res, 200, { access_token: access, refresh_token: next(`${kind}-refresh`), expires_in: 3600, token_type: 'bearer' });
  }

  function dropbox(req, res, url, body) {
    if (!state.accessTokens.has(bearer(req))) return send(res, 401, { error_summary: 'invalid_access_token/' });
    let arg = {};
    try { arg = JSON.parse(req.headers['dropbox-api-arg'] || body || '{}'); } catch { return send(res, 400, 'bad argument'); }
    const p = url.pathname;
    if (p === '/2/files/download') {
      if (!state.dropboxFiles.has(arg.path)) return send(res, 409, { error_summary: 'path/not_found/' });
      return send(res, 200, state.dropboxFiles.get(arg.path), { 'Dropbox-API-Result': JSON.stringify({ name: arg.path }) });
    }
    if (p === '/2/files/upload') {
      state.dropboxFiles.set(arg.path, body);
      return send(res, 200, { name: path.basename(arg.path || ''), path_display: arg.path });
    }
    if (p === '/2/files/delete_v2') {
      if (!state.dropboxFiles.delete(arg.path)) return send(res, 409, { error_summary: 'path_lookup/not_found/' });
      return send(res, 200, { metadata: { path_display: arg.path } });
    }
    return send(res, 404, 'no such endpoint');
  }

  function graph(req, res, url, body) {
    if (!state.accessTokens.has(bearer(req))) return send(res, 401, { error: { code: 'InvalidAuthenticationToken' } });
    const p = decodeURIComponent(url.pathname);
    const approot = '/v1.0/me/drive/special/approot';
    if (p === approot) return send(res, 200, { id: 'approot', name: 'Quillbrook' });
    const m = p.match(/^\/v1\.0\/me\/drive\/special\/approot:\/([^:/]+):?(\/content)?$/);
    if (!m) return send(res, 404, { error: { code: 'itemNotFound' } });
    if (m[2] && req.method === 'PUT') {
      state.graphFile = { name: m[1], body, id: next('graph-item') };
      return send(res, 201, { id: state.graphFile.id, name: m[1] });
    }
    if (!state.graphFile || state.graphFile.name !== m[1]) return send(res, 404, { error: { code: 'itemNotFound' } });
    if (m[2]) return redirect(res, `${origin(HOSTS.onedriveDownload)}/download/${state.graphFile.id}`);
    if (req.method === 'DELETE') {
      state.graphFile = null;
      res.writeHead(204);
      return res.end();
    }
    return send(res, 200, { id: state.graphFile.id, name: m[1],
      '@microsoft.graph.downloadUrl': `${origin(HOSTS.onedriveDownload)}/download/${state.graphFile.id}` });
  }

  function onedriveDownload(req, res, url) {
    const id = url.pathname.replace('/download/', '');
    if (!state.graphFile || state.graphFile.id !== id) return send(res, 404, 'gone');
    return send(res, 200, state.graphFile.body);
  }

  // --- The maker's relay page -----------------------------------------------
  // Forwards only a state "r.<base64url of http://127.0.0.1:<port>/>.<random>"
  // to that loopback address, with the state and the code or error alone.
  function relay(req, res, url) {
    const q = url.searchParams;
    const stateText = q.get('state') || '';
    const parts = stateText.split('.');
    let back = null;
    if (parts.length === 3 && parts[0] === 'r' && /^[A-Za-z0-9_-]+$/.test(parts[1])) {
      const decoded = Buffer.from(parts[1], 'base64url').toString('utf8');
      const m = decoded.match(/^http:\/\/127\.0\.0\.1:([0-9]{1,5})\/$/);
      if (m && Number(m[1]) >= 1 && Number(m[1]) <= 65535 && String(Number(m[1])) === m[1]) back = decoded;
    }
    if (!back) return send(res, 400, '<!doctype html><p>This sign-in link is not valid.</p>', { 'Content-Type': 'text/html' });
    const fields = { state: stateText };
    if (q.has('error')) fields.error = q.get('error');
    else fields.code = q.get('code') || '';
    return redirect(res, withQuery(back, fields));
  }

  function control(req, res, url, body) {
    if (req.method === 'POST' && url.pathname === '/knob') {
      const { host, path: knobPath, ...knob } = JSON.parse(body);
      knobs.set(`${host} ${knobPath}`, knob);
      return send(res, 200, { ok: true });
    }
    if (req.method === 'POST' && url.pathname === '/reset') {
      knobs.clear();
      requests.length = 0;
      return send(res, 200, { ok: true });
    }
    if (url.pathname === '/requests') return send(res, 200, requests.filter((r) => r.host !== HOSTS.control));
    return send(res, 404, 'no such control');
  }

  function route(req, res, url, body) {
    const host = String(req.headers.host || '').replace(/:\d+$/, '');
    const key = `${host} ${url.pathname}`;
    const knob = knobs.get(key);
    if (host !== HOSTS.control && applyKnob(req, res, key)) return;
    const form = new URLSearchParams(body);
    switch (host) {
      case HOSTS.control: return control(req, res, url, body);
      case HOSTS.googleAccounts:
        if (url.pathname === '/o/oauth2/v2/auth') return googleAuthorize(req, res, url, knob);
        break;
      case HOSTS.googleOAuth:
        if (url.pathname === '/token' && req.method === 'POST') return googleToken(req, res, form, knob);
        break;
      case HOSTS.drive: return drive(req, res, url, body);
      case HOSTS.dropboxWeb:
        if (url.pathname === '/oauth2/authorize') return serviceAuthorize(res, url, state.dropboxCodes, knob);
        break;
      case HOSTS.dropboxApi:
        if (url.pathname === '/oauth2/token' && req.method === 'POST') return serviceToken(res, form, state.dropboxCodes, 'dropbox');
        return dropbox(req, res, url, body);
      case HOSTS.dropboxContent: return dropbox(req, res, url, body);
      case HOSTS.microsoftLogin:
        if (url.pathname === '/common/oauth2/v2.0/authorize') return serviceAuthorize(res, url, state.microsoftCodes, knob);
        if (url.pathname === '/common/oauth2/v2.0/token' && req.method === 'POST') {
          // A single-page application's token request must carry its Origin.
          if (req.headers.origin !== makers()) {
            return send(res, 400, { error: 'invalid_request', error_description: 'AADSTS9002327: Origin header required' });
          }
          return serviceToken(res, form, state.microsoftCodes, 'onedrive');
        }
        break;
      case HOSTS.graph: return graph(req, res, url, body);
      case HOSTS.onedriveDownload: return onedriveDownload(req, res, url);
      case HOSTS.relay:
        if (url.pathname === MAKERS_ORIGIN_PATH) return relay(req, res, url);
        break;
      case HOSTS.elsewhere: return send(res, 200, 'elsewhere');
      default: break;
    }
    return send(res, 404, 'Not Found');
  }

  function handler(req, res) {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const body = Buffer.concat(chunks).toString('utf8');
      const url = new URL(req.url, 'https://fake.localhost');
      requests.push({
        method: req.method,
        host: String(req.headers.host || '').replace(/:\d+$/, ''),
        path: url.pathname,
        query: url.search.replace(/^\?/, ''),
        headers: req.headers,
        body,
      });
      try {
        route(req, res, url, body);
      } catch (error) {
        send(res, 500, String(error && error.stack || error));
      }
    });
  }

  return {
    handler,
    requests,
    state,
    setKnob: (host, knobPath, knob) => knobs.set(`${host} ${knobPath}`, knob),
    clearKnobs: () => knobs.clear(),
  };
}

// A throwaway CA and a certificate for every fake host, made with openssl.
function makeCertificates(folder) {
  const run = (args) => execFileSync('openssl', args, { cwd: folder, stdio: ['ignore', 'ignore', 'pipe'] });
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  run(['req', '-x509', ...ec, '-keyout', 'ca.key', '-out', 'ca.pem', '-days', '1', '-subj', '/CN=Quillbrook fake cloud CA',
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign']);
  run(['req', ...ec, '-keyout', 'server.key', '-out', 'server.csr', '-subj', '/CN=fake cloud']);
  const names = Object.values(HOSTS).map((h) => `DNS:${h}`).join(',');
  fs.writeFileSync(path.join(folder, 'server.ext'),
    `subjectAltName=${names},IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n`);
  run(['x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial', '-out', 'server.pem',
    '-days', '1', '-extfile', 'server.ext']);
  return {
    ca: path.join(folder, 'ca.pem'),
    key: fs.readFileSync(path.join(folder, 'server.key')),
    cert: fs.readFileSync(path.join(folder, 'server.pem')),
  };
}

function main() {
  const https = require('node:https');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'qb-fake-cloud-'));
  const certs = makeCertificates(folder);
  const cloud = createFakeCloud();
  const sockets = new Set();
  const server = https.createServer({ key: certs.key, cert: certs.cert }, cloud.handler);
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  const stop = () => {
    server.close();
    for (const s of sockets) s.destroy();
    fs.rmSync(folder, { recursive: true, force: true });
    process.exit(0);
  };
  server.listen(0, '127.0.0.1', () => {
    cloud.state.port = server.address().port;
    process.stdout.write(`${JSON.stringify({ port: cloud.state.port, ca: certs.ca, hosts: HOSTS })}\n`);
  });
  process.stdin.on('end', stop);
  process.stdin.on('close', stop);
  process.stdin.resume();
  setTimeout(stop, 10 * 60 * 1000).unref();
}

if (require.main === module) main();

module.exports = { createFakeCloud, makeCertificates, HOSTS, CLIENTS, ONEDRIVE_DOWNLOAD_SUFFIX, MAKERS_ORIGIN_PATH, DRIVE_APPDATA };
