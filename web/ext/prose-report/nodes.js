'use strict';
// Plain nodes for the report card: the card is built as a tree of plain
// objects {tag, attrs, kids} by pure functions, which tests read as they are,
// and made into elements in one place (`paMake`). Every text goes in as a text
// node and every attribute through setAttribute, so the writer's words, file
// names and headings are only ever text.

// A node: pa('button', {class: 'pa-chip', 'data-key': key}, 'label', child, ...).
// Kids that are null, undefined or false are left out; arrays are flattened.
function pa(tag, attrs, ...kids) {
  const list = [];
  const add = (kid) => {
    if (kid === null || kid === undefined || kid === false) return;
    if (Array.isArray(kid)) kid.forEach(add);
    else list.push(typeof kid === 'object' ? kid : String(kid));
  };
  add(kids);
  return { tag, attrs: attrs || {}, kids: list };
}

// The text a node shows, its kids' texts joined.
function paText(node) {
  if (node === null || node === undefined) return '';
  if (typeof node === 'string') return node;
  if (Array.isArray(node)) return node.map(paText).join('');
  return node.kids.map(paText).join('');
}

// Every node under `node` (itself first) that `test` accepts.
function paFind(node, test) {
  const found = [];
  const walk = (n) => {
    if (!n || typeof n !== 'object') return;
    if (Array.isArray(n)) {
      n.forEach(walk);
      return;
    }
    if (test(n)) found.push(n);
    n.kids.forEach(walk);
  };
  walk(node);
  return found;
}

// The nodes carrying a data-action (and, when given, that action).
function paActions(node, action) {
  return paFind(node, (n) => n.attrs['data-action'] !== undefined && (action === undefined || n.attrs['data-action'] === action));
}

// ---- into the page ----

// Attributes taken as element properties rather than attributes.
const PA_PROPERTIES = Object.freeze(['value', 'selected', 'hidden', 'disabled']);

function paMake(node, doc = document) {
  if (typeof node === 'string') return doc.createTextNode(node);
  const el = doc.createElement(node.tag);
  for (const [name, value] of Object.entries(node.attrs)) {
    if (value === null || value === undefined || value === false) continue;
    if (name === 'style') {
      for (const [prop, v] of Object.entries(value)) el.style.setProperty(prop, String(v));
    } else if (PA_PROPERTIES.includes(name)) {
      el[name] = value;
    } else {
      el.setAttribute(name, value === true ? '' : String(value));
    }
  }
  for (const kid of node.kids) el.appendChild(paMake(kid, doc));
  return el;
}
