'use strict';
// Run by osascript as JavaScript for Automation with a document path as its
// only argument: answers, as JSON, the body text of the document that a
// running Pages has open at that path, or why there is none. Never starts Pages.

// Pages is installed under one of these identifiers, or both, and both may run.
const PAGES_APPS = ['com.apple.Pages', 'com.apple.iWork.Pages'];

// Below the home folder, where iCloud Drive keeps the Desktop and Documents folders.
const PAGES_ICLOUD_DRIVE = 'Library/Mobile Documents/com~apple~CloudDocs/';

// Symbolic links resolved and the path standardised by Foundation (the path
// as given when that fails), in Unicode NFC, without trailing slashes (a
// .pages document may be a folder).
function canonical(path) {
  let resolved = path;
  try {
    const standard = $(path).stringByResolvingSymlinksInPath.stringByStandardizingPath.js;
    if (typeof standard === 'string' && standard !== '') resolved = standard;
  } catch (e) {
    resolved = path;
  }
  return resolved.normalize('NFC').replace(/\/+$/, '');
}

function baseName(path) {
  return path.slice(path.lastIndexOf('/') + 1);
}

function parent(path) {
  return path.slice(0, path.lastIndexOf('/') + 1);
}

// iCloud Drive's Desktop & Documents folder stands for the home folder, so
// <home>/Library/Mobile Documents/com~apple~CloudDocs/Documents/ compares equal
// to <home>/Documents/.
function asHomeFolder(folder) {
  const at = folder.indexOf('/' + PAGES_ICLOUD_DRIVE);
  if (at < 0) return folder;
  return folder.slice(0, at + 1) + folder.slice(at + 1 + PAGES_ICLOUD_DRIVE.length);
}

// The open document at the target path; failing that, the only open document
// of the same name in the same folder (iCloud Drive's or the home folder's).
// A document of the same name elsewhere is another book's chapter.
function openDocument(app, target) {
  const others = [];
  for (const doc of app.documents()) {
    let path;
    try {
      const file = doc.file();
      if (!file) continue; // never saved
      path = canonical(file.toString());
    } catch (e) {
      continue;
    }
    if (path === target) return doc;
    others.push({ doc, path });
  }
  const folder = asHomeFolder(parent(target));
  const sameName = others.filter(
    (other) => baseName(other.path) === baseName(target) && asHomeFolder(parent(other.path)) === folder,
  );
  return sameName.length === 1 ? sameName[0].doc : null;
}

// The body text one paragraph a line, each without its own trailing breaks;
// the body text as one piece when Pages gives no paragraphs. Throws for a
// page-layout document, which has no body text.
function paragraphsOf(doc) {
  let paragraphs = null;
  try {
    paragraphs = doc.bodyText.paragraphs();
  } catch (e) {
    paragraphs = null;
  }
  if (Array.isArray(paragraphs) && paragraphs.length > 0) {
    return paragraphs.map((paragraph) => String(paragraph).replace(/[\r\n\u2028\u2029]+$/, '')).join('\n');
  }
  return String(doc.bodyText());
}

function run(argv) {
  const target = canonical(String(argv[0]));
  const running = [];
  for (const id of PAGES_APPS) {
    try {
      const app = Application(id);
      // Asking whether it runs does not start it; anything else would.
      if (app.running()) running.push(app);
    } catch (e) {
      // not installed under this identifier
    }
  }
  if (running.length === 0) return JSON.stringify({ error: 'not-running' });
  for (const app of running) {
    const doc = openDocument(app, target);
    if (!doc) continue;
    try {
      return JSON.stringify({ text: paragraphsOf(doc) });
    } catch (e) {
      return JSON.stringify({ error: 'no-body' });
    }
  }
  return JSON.stringify({ error: 'not-open' });
}
