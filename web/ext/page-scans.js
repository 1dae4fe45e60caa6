'use strict';
// The scans the panel asks to run on its document "tab". The bridge knows them
// by name and answers each from the shown document's paragraphs, so their
// bodies never run on this host; they exist so the panel can name them.

function scrapeWordCountInPage() {
  return null;
}

function scrapeFullTextInPage() {
  return null;
}

function scrapeBlocksInPage() {
  return null;
}

function scrapeHeadingsInPage() {
  return null;
}
