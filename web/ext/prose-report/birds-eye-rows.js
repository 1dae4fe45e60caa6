'use strict';
// Bird's Eye's rows in the report's passes, as plain nodes: chapter lengths
// against the book's average and the target, characters gone too long, the
// looks the cast shares, and dropped threads. Each row is made from plain
// values (`beLengthsRow` and the others); `structureRows` gathers those
// values from the page. Every name and label is text.

const BE_STRAY_WORDS = 50;
const BE_TARGET_OVER = 1.2;

function beHelp(page, fragment) {
  return pa('p', { class: 'pa-say' }, pa('a', {
    class: 'pa-page', href: sitePageUrl(`help/${page}`, { fragment }), target: '_blank', rel: 'noopener',
  }, 'What it is, and how to fix it \u2192'));
}

function beCount(n, one, many) {
  return `${paNum(n)} ${n === 1 ? one : many}`;
}

function beRow(id, title, pass, light, verdict, body) {
  return { id, title, pass, light, verdict, body };
}

// ---- chapter lengths ----

// chapters: [{label, short, words, open}]; target: words per chapter or 0.
function beLengthsRow(chapters, target) {
  const help = beHelp('chapter-averages/');
  if (chapters.length < 2) {
    return beRow('be-lengths', 'Chapter lengths', 1, null, 'Needs Bird\u2019s Eye',
      [pa('p', { class: 'pa-say' }, 'Bird\u2019s Eye finds the chapters. ', paButton('to-birdseye', 'Scan now \u2191')), help]);
  }
  const strays = chapters.filter((ch) => ch.words < BE_STRAY_WORDS);
  const kept = chapters.filter((ch) => ch.words >= BE_STRAY_WORDS);
  const closed = kept.filter((ch) => !ch.open);
  const average = closedAverage(closed.map((ch) => ch.words));
  const standouts = [];
  for (const ch of kept) {
    const note = ch.open ? '' : outlineDeviationNote(ch.words, average, 'chapter');
    if (note) {
      const up = ch.words > average;
      standouts.push({ ch, text: `${up ? '\u2191' : '\u2193'} ${Math.round((Math.abs(ch.words - average) / average) * 100)}%`, title: note });
    } else if (target > 0 && ch.words > target * BE_TARGET_OVER) {
      const over = ch.words - target;
      standouts.push({ ch, text: `${paNum(over)} over target`, title: `${paNum(over)} words over the ${paNum(target)}-word target` });
    }
  }
  standouts.sort((a, b) => b.ch.words - a.ch.words);
  let light = null;
  let verdict = 'Too few chapters to compare';
  if (average > 0) {
    light = standouts.length === 0 ? 'green' : standouts.length <= 2 ? 'orange' : 'red';
    verdict = standouts.length === 0 ? 'Even' : `${paNum(standouts.length)} ${standouts.length === 1 ? 'stands' : 'stand'} out`;
  }
  const body = [];
  if (standouts.length === 0) {
    body.push(paLine('None stand out.'));
  } else {
    body.push(pa('table', { class: 'pa-table be-lengths' },
      pa('thead', {}, pa('tr', {}, pa('th', {}, 'Chapter'), pa('th', {}, 'Words'), pa('th', {}, 'Against average'))),
      pa('tbody', {}, standouts.map((s) => pa('tr', {},
        pa('td', { title: s.ch.label }, s.ch.short), pa('td', {}, paNum(s.ch.words)), pa('td', { title: s.title }, s.text))))));
  }
  if (average > 0) {
    let line = `Your average chapter: ${paNum(average)} words.`;
    if (strays.length > 0) {
      line += ` Left out: ${beCount(strays.length, '\u201Cchapter\u201D', '\u201Cchapters\u201D')} under ${BE_STRAY_WORDS} words (a stray heading, most likely).`;
    }
    body.push(pa('p', { class: 'pa-say' }, line, ' Wrong chapter breaks? ', paButton('to-birdseye-settings', 'Bird\u2019s Eye settings \u2191')));
  }
  body.push(help);
  return beRow('be-lengths', 'Chapter lengths', 1, light, verdict, body);
}

// ---- characters gone too long ----

function beGapLine(g) {
  const strip = typeof g.strip === 'string' && g.strip !== ''
    ? pa('span', { class: `gap-strip${g.strip.length > 60 ? ' dense' : ''}`, 'aria-hidden': 'true' }, [...g.strip].map((c) => pa('i', { class: `s-${c}` })))
    : null;
  return pa('div', { class: 'gap-line' }, pa('strong', {}, g.name), ' ',
    pa('span', { class: `gap-${g.light}` }, `gone ${paNum(roundWords(g.words))} words`), strip);
}

// c: {names, scanned, gaps ([{name, words, light, strip}]), left ([{name, count, label, share}]), columns}
function beCharactersRow(c) {
  const help = beHelp('characters/', 'gone-too-long');
  const title = 'Characters gone too long';
  if (c.names.length === 0) {
    return beRow('be-characters', title, 1, null, 'Pick your characters',
      [pa('p', { class: 'pa-say' }, 'Pick your characters first. Tick them under ', paButton('to-characters', 'Characters \u2193')), help]);
  }
  const names = c.names.join(', ');
  if (!c.scanned) {
    return beRow('be-characters', title, 1, null, 'Needs a character scan',
      [pa('p', { class: 'pa-say' }, `Checking ${names} once Characters has read the book. `, paButton('scan-characters', 'Scan characters \u2193')), help]);
  }
  const gaps = c.gaps || [];
  const left = c.left || [];
  let light = 'green';
  if (gaps.some((g) => g.light === 'red')) light = 'red';
  else if (gaps.length > 0 || left.length > 0) light = 'orange';
  const parts = [
    gaps.length > 0 ? `${beCount(gaps.length, 'gap', 'gaps')} too long` : null,
    left.length > 0 ? `${paNum(left.length)} not seen again` : null,
  ].filter(Boolean);
  const body = [paLine(`Checking ${names}.`)];
  if (gaps.length > 0) body.push(pa('div', { class: 'pa-gaps' }, gaps.map(beGapLine)));
  if (left.length > 0) {
    body.push(paLine('Not seen again after the first half:'));
    for (const f of left) {
      body.push(paLine(`${f.name}: named ${paNum(f.count)}\u00d7, last seen in ${f.label} of ${paNum(c.columns)} (${Math.round(f.share * 100)}% in).`));
    }
  }
  body.push(pa('p', { class: 'pa-say' }, 'Who appears where, and the setting: ', paButton('to-characters', 'Characters \u2193')), help);
  return beRow('be-characters', title, 1, light, parts.length > 0 ? parts.join(', ') : 'No one gone too long', body);
}

// ---- looks they share ----

// l: {people (number of characters), worked (looks worked out for this document), few, found ([{title, group}])}
function beLooksRow(l) {
  const help = beHelp('characters/', 'looks-they-share');
  const title = 'Looks they share';
  if (l.people === 0) {
    return beRow('be-looks', title, 2, null, 'Pick your characters',
      [pa('p', { class: 'pa-say' }, 'Pick your characters first. Tick them under ', paButton('to-characters', 'Characters \u2193')), help]);
  }
  if (!l.worked) {
    return beRow('be-looks', title, 2, null, 'Needs a character scan',
      [pa('p', { class: 'pa-say' }, 'Checking once Characters has read the book. ', paButton('scan-characters', 'Scan characters \u2193')), help]);
  }
  if (l.few) {
    return beRow('be-looks', title, 2, null, 'Too few described',
      [paLine('Fewer than 3 of your characters have their hair, eyes or build described.'), help]);
  }
  if (l.found.length === 0) {
    return beRow('be-looks', title, 2, 'green', 'None alike',
      [paLine('No hair, eyes or build that most of your women, men or cast share.'), help]);
  }
  return beRow('be-looks', title, 2, 'orange', `${paNum(l.found.length)} shared`, [
    pa('p', { class: 'pa-chips' }, l.found.map((f) => pa('span', { class: 'pa-chip pa-chip-plain' }, `${f.title}: ${f.group}`))),
    pa('p', { class: 'pa-say' }, paButton('to-lookalikes', 'See who in Characters \u2193')), help]);
}

// ---- dropped threads ----

// t: null (the book not read), or {card (the Characters card has its own
// list), labels, findings ([{name, kind, col, share, ...}]), payoffs ([{word, count, label, said}])}
function beThreadsRow(t) {
  const help = beHelp('characters/', 'dropped-threads');
  const title = 'Dropped threads';
  if (!t) {
    return beRow('be-threads', title, 1, null, 'Needs Bird\u2019s Eye', [pa('p', { class: 'pa-say' },
      'Bird\u2019s Eye reads the book, then the words of your world that drop away and the things it handles are here. ',
      paButton('to-birdseye', 'Scan now \u2191')), help]);
  }
  const findings = t.findings || [];
  const payoffs = t.payoffs || [];
  const parts = [
    findings.length > 0 ? `${paNum(findings.length)} dropped` : null,
    payoffs.length > 0 ? `${paNum(payoffs.length)} to check for a payoff` : null,
  ].filter(Boolean);
  const light = parts.length > 0 ? 'orange' : 'green';
  const body = [];
  if (t.card) {
    if (findings.length > 0) body.push(pa('p', { class: 'pa-chips' }, 'Dropped: ', findings.map((f) => pa('span', { class: 'pa-chip pa-chip-plain' }, f.name))));
    if (payoffs.length > 0) body.push(pa('p', { class: 'pa-chips' }, 'Did it pay off? ', payoffs.map((p) => pa('span', { class: 'pa-chip pa-chip-plain' }, p.word))));
    body.push(pa('p', { class: 'pa-say' }, paButton('to-threads', 'Go through them in Characters \u2193')));
  } else {
    for (const f of findings) {
      body.push(pa('p', { class: 'pa-say' }, pa('strong', {}, f.name), ' ', threadFindingLine(f, t.labels), ' ',
        paButton('thread-ok', 'That\u2019s fine', { data: { name: f.name } })));
    }
    for (const p of payoffs) {
      const said = typeof p.said === 'string' && p.said !== '' ? p.said : null;
      body.push(pa('p', { class: 'pa-say' }, pa('strong', {}, p.word), said ? ` \u2013 \u201C${said}\u201D${p.label ? ` (${p.label})` : ''} ` : ' ',
        said ? paButton('pay-yes', 'Yes, that\u2019s it', { data: { word: p.word, said } }) : null, said ? ' ' : null,
        said ? paButton('pay-no', 'Not this one', { data: { word: p.word, said } }) : null, said ? ' ' : null,
        paButton('thread-ok', 'That\u2019s fine', { data: { name: p.word } })));
    }
    body.push(pa('p', { class: 'pa-say' }, 'To see a sentence in your text, or plan where something is set up and pays off: ',
      paButton('to-threads', 'Characters \u2193')));
  }
  body.push(help);
  return beRow('be-threads', title, 1, light, parts.length > 0 ? parts.join(' and ') : 'None dropped', body);
}

// ---- from the page ----

function beLengthsInput() {
  const total = totalAsNumber(shownTotal) || 0;
  return buildChapterSegments(total).map((seg) => {
    const label = seg.open ? outlineChapterLabel(seg, docValues.openChapterLabel) : seg.label;
    return { label, short: paShortName(label), words: segmentWords(seg), open: seg.open };
  });
}

// The "not seen again" findings with their chapter labels, as the matrix shows its columns.
function beLeftInput() {
  const left = Array.isArray(lastCharacterLeft) ? lastCharacterLeft : [];
  if (left.length === 0) return { left: [], columns: 0 };
  const data = getMatrixData();
  const anyScene = data && ((data.segmentIsScene || []).some(Boolean) || (data.segmentChapters || []).some((c, i) => c !== data.segmentLabels[i]));
  const labels = data ? aggregateMatrixColumns(data, matrixIncludeScenes && anyScene).segmentLabels : [];
  return { left: left.map((f) => ({ ...f, label: labels[f.col] || '' })), columns: labels.length };
}

function beThreadsInput() {
  const found = typeof lastThreadFindings !== 'undefined' ? lastThreadFindings : null;
  if (found && found.doc === currentDocKey) {
    const payoffs = typeof lastThreadPayoffs !== 'undefined' && Array.isArray(lastThreadPayoffs) ? lastThreadPayoffs : [];
    return { card: true, labels: found.labels || [], findings: found.findings || [], payoffs };
  }
  const by = proseCallIf('threadsByChapter', false);
  if (!by || !by.found) return null;
  return { card: false, labels: by.found.labels || [], findings: by.found.findings || [], payoffs: by.payoffs || [] };
}

// Bird's Eye's rows for the report, from what the page holds now.
function structureRows() {
  if (!popupLoaded()) return [];
  const names = shownCharacters();
  const saved = docValues.lastCharacterScanResult;
  const scanned = lastScanText() !== null || Boolean(saved && Array.isArray(saved.segmentLabels));
  const looks = lastLookalikes && lastLookalikes.doc === currentDocKey ? lastLookalikes : null;
  return [
    beLengthsRow(beLengthsInput(), Number(docValues.chapterTargetWords) || 0),
    beCharactersRow({ names, scanned, gaps: lastCharacterWarnings || [], ...beLeftInput() }),
    beLooksRow({
      people: trackedNames().length, worked: Boolean(looks), few: Boolean(looks && looks.few),
      found: looks ? looks.found.map((f) => ({ title: lookalikeTitle(f), group: lookalikeGroup(f) })) : [],
    }),
    beThreadsRow(beThreadsInput()),
  ];
}
