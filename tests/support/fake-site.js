'use strict';
// A fake maker's site for tests: serves the paths the program relies on
// (data files, the three interfaces, the pages the panel opens), records every
// request, answers with the CORS headers the program's page needs, and can be
// told to misbehave per path: refuse, hang, fail with 500, answer oversized or
// malformed, set a cookie. Binds only 127.0.0.1 and stops by itself after
// `lifetimeMs` (default two minutes) if a test forgets to close it.

const http = require('node:http');

const DEFAULT_ANSWERS = {
  'data/news.json': { json: { format: 1, items: [] } },
  'data/rules.json': { status: 404, body: 'no rules' },
  'data/rules-test.json': { status: 404, body: 'no rules' },
  'api/sales/': { status: 204 },
  'api/challenge/': { json: { ok: true, name: 'Fake Pen' } },
  'api/slips/': { json: { ok: true } },
};
const PAGES = ['start/', 'help/', 'checks/', 'structures/', 'challenge/', 'privacy/', 'sprint/'];

function pathOf(url) {
  return decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname).replace(/^\/+/, '');
}

// options.origins: the page origins the site lets read its answers ("*": any).
// options.lifetimeMs: when the site stops by itself.
// options.onRequest(entry): told of every request as it is recorded.
function startFakeSite({ origins = '*', lifetimeMs = 120000, onRequest = () => {} } = {}) {
  const requests = [];
  const behaviours = new Map(); // path -> answer
  const sockets = new Set();

  const allowed = (origin) => origin && (origins === '*' || origins.includes(origin));

  function corsHeaders(req) {
    const origin = req.headers.origin;
    if (!allowed(origin)) return {};
    return {
      'Access-Control-Allow-Origin': origin,
      'Access-Control-Allow-Methods': 'GET, POST',
      'Access-Control-Allow-Headers': 'Content-Type',
      Vary: 'Origin',
    };
  }

  function answerFor(path) {
    if (behaviours.has(path)) return behaviours.get(path);
    if (DEFAULT_ANSWERS[path]) return DEFAULT_ANSWERS[path];
    if (path.startsWith('data/') && path.endsWith('.json')) return { status: 404, body: 'no such file' };
    if (PAGES.some((p) => path.startsWith(p))) return { body: '<!doctype html><title>Quillbrook</title>', contentType: 'text/html' };
    return { status: 404, body: 'not here' };
  }

  const server = http.createServer((req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const path = pathOf(req.url);
      const entry = {
        method: req.method,
        path,
        query: Object.fromEntries(new URL(req.url, 'http://127.0.0.1').searchParams),
        headers: { ...req.headers },
        body: Buffer.concat(chunks).toString('utf8'),
      };
      requests.push(entry);
      onRequest(entry);
      const cors = corsHeaders(req);
      if (req.method === 'OPTIONS') {
        res.writeHead(204, { ...cors, 'Access-Control-Max-Age': '0' }).end();
        return;
      }
      const a = answerFor(path);
      if (a.refuse) {
        req.socket.destroy();
        return;
      }
      if (a.hang) return; // keeps the connection open without a word
      const headers = { ...cors, 'Cache-Control': 'no-store' };
      if (a.setCookie) headers['Set-Cookie'] = a.setCookie;
      if (a.oversize) {
        // Streams `oversize` bytes of a JSON string without announcing its length.
        headers['Content-Type'] = 'application/json';
        res.writeHead(a.status || 200, headers);
        res.write('"');
        const block = 'x'.repeat(65536);
        let left = a.oversize;
        const pump = () => {
          while (left > 0) {
            const piece = block.slice(0, Math.min(block.length, left));
            left -= piece.length;
            if (!res.write(piece)) {
              res.once('drain', pump);
              return;
            }
          }
          res.end('"');
        };
        res.on('error', () => {});
        pump();
        return;
      }
      let body = a.body;
      if (a.json !== undefined) {
        body = JSON.stringify(a.json);
        headers['Content-Type'] = 'application/json';
      } else if (a.malformed) {
        body = '{"format": 1, "items": [';
        headers['Content-Type'] = 'application/json';
      } else if (a.contentType) {
        headers['Content-Type'] = a.contentType;
      }
      res.writeHead(a.status || (body === undefined ? 204 : 200), headers);
      res.end(body);
    });
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });

  let stopTimer = null;
  const close = () => new Promise((done) => {
    clearTimeout(stopTimer);
    for (const socket of sockets) socket.destroy();
    server.close(() => done());
  });

  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      stopTimer = setTimeout(close, lifetimeMs);
      stopTimer.unref();
      const origin = `http://127.0.0.1:${server.address().port}`;
      resolve({
        origin,
        url: origin + '/',
        requests,
        // How `path` (relative to the site, "data/news.json") answers from now on:
        // {status, json, body, contentType, refuse, hang, oversize (bytes), malformed, setCookie}.
        set(path, answer) {
          behaviours.set(path, answer);
        },
        reset() {
          behaviours.clear();
          requests.length = 0;
        },
        requestsTo: (path) => requests.filter((r) => r.path === path),
        close,
      });
    });
  });
}

// An address on 127.0.0.1 where nothing listens: a site that is down.
function downSiteUrl() {
  return new Promise((resolve, reject) => {
    const probe = http.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(`http://127.0.0.1:${port}/`));
    });
  });
}

module.exports = { startFakeSite, downSiteUrl };
