'use strict';
// The character sheet's rules: how the chapters a look or a character is in
// are listed.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness.js');

const page = loadPage(['ext/bible.js']);
const bibleChapterList = page.get('bibleChapterList');
const ch = (...ns) => ns.map((n) => `Chapter ${n}`);

test('chapter lists: runs, numbers after numbers, three or fewer as they are', () => {
  const cases = [
    [[], ''],
    [['', '  ', 'Prologue'], 'Prologue'],
    [['Prologue', ...ch(1, 2, 3, 4, 5, 6, 7, 8, 10)], 'Prologue, Chapters 1–8, 10'],
    [ch(3, 6, 7, 8, 9, 10, 11), 'Chapters 3, 6–11'],
    [ch(1, 2, 3), 'Chapter 1, Chapter 2, Chapter 3'],
    [['Prologue', '', ...ch(1, 2)], 'Prologue, Chapter 1, Chapter 2'],
    [ch(2, 4, 6, 8), 'Chapters 2, 4, 6, 8'],
    [['CHAPTER 1', 'chapter 2', 'Interlude', 'Chapter 3'], 'Chapters 1–2, Interlude, Chapter 3'],
    [['Chapter 5', 'Interlude', 'Chapter 6', 'Epilogue'], 'Chapter 5, Interlude, Chapter 6, Epilogue'],
    [['Chapter One', 'Chapter Two', ...ch(1, 2)], 'Chapter One, Chapter Two, Chapters 1–2'],
    [[...ch(1, 2), 'Part 2', ...ch(3, 4, 9)], 'Chapters 1–2, Part 2, Chapters 3–4, 9'],
  ];
  for (const [labels, expected] of cases) assert.equal(bibleChapterList(labels), expected, JSON.stringify(labels));
});
