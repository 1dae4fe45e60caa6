'use strict';
// The writer's chosen edits of the checks' text as the smallest change per
// paragraph, each paragraph named by its number and its text as the file has
// it; the edits that cannot be made that way are refused with a reason.

const WW_LINE_BREAKS = /[\r\n\v]/;

function wordFixChanges(paragraphs, edits) {
  const refused = [];
  const byParagraph = new Map();
  for (const edit of edits) {
    let paragraph = wwSpanParagraph(paragraphs, edit.start, edit.end);
    if (typeof paragraph !== 'string' && WW_LINE_BREAKS.test(String(edit.with))) paragraph = 'a line break';
    if (typeof paragraph === 'string') {
      refused.push({ target: edit.target, why: paragraph });
      continue;
    }
    if (!byParagraph.has(paragraph)) byParagraph.set(paragraph, []);
    byParagraph.get(paragraph).push(edit);
  }
  const changes = [];
  for (const [paragraph, own] of byParagraph) {
    let want = paragraph.text;
    for (const edit of [...own].sort((a, b) => b.start - a.start)) {
      want = want.slice(0, edit.start - paragraph.start) + String(edit.with) + want.slice(edit.end - paragraph.start);
    }
    if (want === paragraph.text) continue;
    const { prefix, suffix, newMid } = paraChange(paragraph.text, want);
    changes.push({
      n: paragraph.n, expected: paragraph.text, prefix, suffix, mid: newMid, want, targets: own.map((e) => e.target),
    });
  }
  changes.sort((a, b) => a.n - b.n);
  return { changes, refused };
}

// The changes whose paragraph text stands more than once among the
// paragraphs and the changes' new texts: which one is meant cannot be told.
function wwTwice(paragraphs, changes) {
  const counts = new Map();
  const count = (text) => counts.set(text, (counts.get(text) || 0) + 1);
  for (const p of paragraphs) count(p.text);
  for (const c of changes) count(c.want);
  return new Set(changes.filter((c) => counts.get(c.expected) > 1));
}

function wwRefuse(refused, change, why) {
  for (const target of change.targets) refused.push({ target, why });
}
