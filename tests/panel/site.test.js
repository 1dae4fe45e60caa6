'use strict';
// Addresses on the maker's site, built from the site setting the shell hands
// the page, and the test that a link is the site's own. (Requests to a fake
// site are tested in a real browser: tests/browser/site.test.js.)

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness.js');

const WORD = 'Tq3wLm8xRv2nJp6hZc4sKb9d';

function pageWithSite(siteUrl) {
  const settings = siteUrl === undefined ? {} : { siteUrl, siteDataKey: WORD };
  return loadPage(['ext/site.js'], { globals: { __QB_SHELL__: { settings } } });
}

test('every address of the site, with and without a trailing slash on the setting', () => {
  for (const setting of ['https://quillbrook.invalid', 'https://quillbrook.invalid/']) {
    const page = pageWithSite(setting);
    const run = (code) => page.run(code);
    const S = 'https://quillbrook.invalid/';
    const rows = [
      ['siteDataUrl("news.json")', `${S}data/news.json?k=${WORD}`],
      ['siteDataUrl("rules.json", [["first", "1"], ["gap", "2-3"]])', `${S}data/rules.json?k=${WORD}&first=1&gap=2-3`],
      ['siteDataUrl("rules-test.json")', `${S}data/rules-test.json?k=${WORD}`],
      ['siteDataUrl("rules-words-3f2a.json", [["app", "desktop"]])', `${S}data/rules-words-3f2a.json?k=${WORD}&app=desktop`],
      ['siteApiUrl("sales")', `${S}api/sales/`],
      ['siteApiUrl("challenge")', `${S}api/challenge/`],
      ['siteApiUrl("slips")', `${S}api/slips/`],
      ['sitePageUrl("start/", { from: "install" })', `${S}start/?from=app-install&app=desktop`],
      ['sitePageUrl("help/goals/")', `${S}help/goals/?from=app-help&app=desktop`],
      ['sitePageUrl("checks/")', `${S}checks/?from=app-check&app=desktop`],
      ['sitePageUrl("checks/passive-voice/")', `${S}checks/passive-voice/?from=app-check&app=desktop`],
      ['sitePageUrl("structures/")', `${S}structures/?from=app-structures&app=desktop`],
      ['sitePageUrl("challenge/")', `${S}challenge/?from=app-challenge&app=desktop`],
      ['sitePageUrl("privacy/", { from: "challenge", fragment: "challenge" })',
        `${S}privacy/?from=app-challenge&app=desktop#challenge`],
      // The sprint's start and length stay after the "#": the site never receives them.
      ['sitePageUrl("sprint/", { fragment: "at=1700000000&m=25" })', `${S}sprint/?from=app-sprint&app=desktop#at=1700000000&m=25`],
      ['siteWithQuery("https://quillbrook.invalid/blog/v2/?ref=a#notes", "news")',
        `${S}blog/v2/?ref=a&from=app-news&app=desktop#notes`],
      ['siteWithQuery("https://quillbrook.invalid/blog/?from=app-mail", "news")', `${S}blog/?from=app-mail&app=desktop`],
    ];
    for (const [code, expected] of rows) assert.equal(run(code), expected, `${code} with site ${setting}`);
  }
});

test('a site under a path, a site on 127.0.0.1 and a missing setting', () => {
  assert.equal(pageWithSite('https://example.invalid/quill').run('sitePageUrl("help/goals/")'),
    'https://example.invalid/quill/help/goals/?from=app-help&app=desktop');
  assert.equal(pageWithSite('http://127.0.0.1:4567/').run('siteApiUrl("slips")'), 'http://127.0.0.1:4567/api/slips/');
  for (const setting of [undefined, '', 'not an address', 'ftp://quillbrook.invalid/', 'javascript:alert(1)']) {
    assert.equal(pageWithSite(setting).run('siteUrl()'), 'https://quillbrook.invalid/', String(setting));
  }
});

test('a link is the site\'s only when its parsed origin is the site\'s', () => {
  const page = pageWithSite('https://quillbrook.invalid/');
  const isSiteLink = page.get('isSiteLink');
  const rows = [
    ['https://quillbrook.invalid/blog/post/', true],
    ['https://QUILLBROOK.INVALID/Blog/', true, 'upper-case host'],
    ['https://quillbrook.invalid:443/x', true, 'the default port spelled out'],
    ['https://quillbrook.invalid.example.com/', false, 'look-alike host'],
    ['https://example.com/quillbrook.invalid/', false, 'the name in the path'],
    ['https://xquillbrook.invalid/', false, 'a longer host'],
    ['https://quillbrook.invalid@example.com/', false, 'the name as user info'],
    ['https://user:pw@quillbrook.invalid/', false, 'user info on the site itself'],
    ['http://quillbrook.invalid/', false, 'http: for an https: site'],
    ['https://quillbrook.invalid:8443/', false, 'another port'],
    ['javascript:alert(1)//quillbrook.invalid/', false],
    ['data:text/html,quillbrook.invalid', false],
    ['//quillbrook.invalid/', false, 'no scheme'],
    ['/blog/', false, 'relative'],
    ['', false],
    [null, false],
  ];
  for (const [url, expected, why] of rows) assert.equal(isSiteLink(url), expected, why || String(url));
});

test('answers lose their __proto__ keys, so copying them changes no prototype', () => {
  const page = pageWithSite('https://quillbrook.invalid/');
  const value = page.run('siteParseJson(\'{"a": 1, "__proto__": {"polluted": true}, "b": {"__proto__": {"x": 1}, "c": 2}}\')');
  const copy = Object.assign({}, value, value.b);
  assert.equal(copy.polluted, undefined);
  assert.equal(copy.x, undefined);
  assert.equal(Object.getPrototypeOf(copy), Object.prototype);
  assert.deepEqual(Object.keys(value), ['a', 'b']);
  assert.equal(value.b.c, 2);
});
