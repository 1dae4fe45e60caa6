'use strict';
// Reads a Vellum book's content file (a binary property list holding a keyed archive)
// into the panel's paragraphs: the story's chapters, with their titles as headings.

const VELLUM_UNREADABLE = 'This Vellum book is in a format Quillbrook can\u2019t read yet.';
const VELLUM_STORY = ['prologue', 'chapter', 'epilogue'];
const VELLUM_GROUPS = ['part', 'volume'];

// Deeper nesting than this is no property list a book would write.
const VELLUM_MAX_NESTING = 64;
const VELLUM_ATTACHMENT = '\ufffc';
const VELLUM_BREAK_CELL = 'OGOrnamentalBreakAttachmentCell';

// The UID objects parseBplist makes, told apart from dictionaries that merely hold a "UID".
const vellumUids = new WeakSet();

function vellumFail() {
  throw new Error(VELLUM_UNREADABLE);
}

function vellumBytes(input) {
  if (ArrayBuffer.isView(input)) return new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
  if (Object.prototype.toString.call(input) === '[object ArrayBuffer]') return new Uint8Array(input);
  if (Array.isArray(input)) return Uint8Array.from(input);
  return vellumFail();
}

function vellumFromBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function vellumUnsigned(bytes, at, width) {
  if (at < 0 || at + width > bytes.length) vellumFail();
  let value = 0;
  for (let i = 0; i < width; i++) value = value * 256 + bytes[at + i];
  return value;
}

function vellumCharCodes(codes) {
  const parts = [];
  for (let i = 0; i < codes.length; i += 8192) parts.push(String.fromCharCode(...codes.subarray(i, i + 8192)));
  return parts.join('');
}

// A binary property list ("bplist00") as plain values; UIDs come back as {UID: n}.
function parseBplist(input) {
  const bytes = vellumBytes(input);
  const n = bytes.length;
  if (n < 40 || vellumCharCodes(bytes.subarray(0, 8)) !== 'bplist00') vellumFail();
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const offsetSize = bytes[n - 26];
  const refSize = bytes[n - 25];
  const count = vellumUnsigned(bytes, n - 24, 8);
  const top = vellumUnsigned(bytes, n - 16, 8);
  const tableStart = vellumUnsigned(bytes, n - 8, 8);
  if (offsetSize === 0 || refSize === 0 || top >= count || tableStart + count * offsetSize > n - 32) vellumFail();
  const need = (at, length) => { if (at + length > n) vellumFail(); };
  const decoded = new Map();

  const read = (index, nesting) => {
    if (index >= count || nesting > VELLUM_MAX_NESTING) vellumFail();
    if (decoded.has(index)) return decoded.get(index);
    const at = vellumUnsigned(bytes, tableStart + index * offsetSize, offsetSize);
    need(at, 1);
    const marker = bytes[at];
    const type = marker >> 4;
    let size = marker & 15;
    let pos = at + 1;
    if (size === 15 && ![0, 1, 2, 3, 8].includes(type)) {
      need(pos, 1);
      const sizeMarker = bytes[pos];
      if (sizeMarker >> 4 !== 1 || (sizeMarker & 15) > 3) vellumFail();
      const width = 1 << (sizeMarker & 15);
      size = vellumUnsigned(bytes, pos + 1, width);
      pos += 1 + width;
    }
    let value;
    switch (type) {
      case 0:
        value = marker === 0x09 ? true : marker === 0x08 ? false : null;
        break;
      case 1: {
        if (size > 4) vellumFail();
        const width = 1 << size;
        need(pos, width);
        if (width === 16) value = Number(view.getBigUint64(pos + 8));
        else if (width === 8) value = Number(view.getBigInt64(pos));
        else value = vellumUnsigned(bytes, pos, width);
        break;
      }
      case 2: {
        const width = 1 << size;
        if (width !== 4 && width !== 8) vellumFail();
        need(pos, width);
        value = width === 4 ? view.getFloat32(pos) : view.getFloat64(pos);
        break;
      }
      case 3:
        need(pos, 8);
        value = view.getFloat64(pos);
        break;
      case 4:
        need(pos, size);
        value = bytes.slice(pos, pos + size);
        break;
      case 5:
        need(pos, size);
        value = vellumCharCodes(bytes.subarray(pos, pos + size));
        break;
      case 6: {
        need(pos, size * 2);
        const units = new Uint16Array(size);
        for (let i = 0; i < size; i++) units[i] = view.getUint16(pos + i * 2);
        value = vellumCharCodes(units);
        break;
      }
      case 7:
        need(pos, size);
        value = new TextDecoder('utf-8').decode(bytes.subarray(pos, pos + size));
        break;
      case 8:
        value = { UID: vellumUnsigned(bytes, pos, size + 1) };
        vellumUids.add(value);
        break;
      case 10:
      case 12: {
        need(pos, size * refSize);
        value = [];
        // Remembered before its members, so a list that holds itself does not loop.
        decoded.set(index, value);
        for (let i = 0; i < size; i++) value.push(read(vellumUnsigned(bytes, pos + i * refSize, refSize), nesting + 1));
        break;
      }
      case 13: {
        need(pos, size * 2 * refSize);
        value = Object.create(null);
        decoded.set(index, value);
        for (let i = 0; i < size; i++) {
          const key = read(vellumUnsigned(bytes, pos + i * refSize, refSize), nesting + 1);
          if (key === null || typeof key === 'object') vellumFail();
          const member = read(vellumUnsigned(bytes, pos + (size + i) * refSize, refSize), nesting + 1);
          value[String(key)] = member;
        }
        break;
      }
      default:
        vellumFail();
    }
    decoded.set(index, value);
    return value;
  };
  return read(top, 1);
}

function vellumIsDict(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value) &&
    !(value instanceof Uint8Array) && !vellumUids.has(value);
}

// The keyed archive's object graph, read through references.
function vellumArchive(archive) {
  if (!vellumIsDict(archive) || !Array.isArray(archive.$objects) || !vellumIsDict(archive.$top)) vellumFail();
  const objects = archive.$objects;
  if (!('book' in archive.$top)) vellumFail();
  const ref = (value) => {
    if (!vellumUids.has(value)) return value;
    if (value.UID >= objects.length) vellumFail();
    const object = objects[value.UID];
    return object === '$null' ? null : object;
  };
  const string = (value) => {
    const v = ref(value);
    if (typeof v === 'string') return v;
    if (!vellumIsDict(v)) return '';
    const inner = ref(v['NS.string']);
    if (typeof inner === 'string') return inner;
    const utf8 = ref(v['NS.bytes']);
    return utf8 instanceof Uint8Array ? new TextDecoder('utf-8').decode(utf8) : '';
  };
  // A dictionary has "NS.objects" too, beside its "NS.keys".
  const isList = (value) => Array.isArray(value) || (vellumIsDict(value) && 'NS.objects' in value && !('NS.keys' in value));
  const list = (value) => {
    const v = ref(value);
    const members = Array.isArray(v) ? v : vellumIsDict(v) ? ref(v['NS.objects']) : null;
    return Array.isArray(members) ? members.map(ref) : [];
  };
  const dict = (value) => {
    const v = ref(value);
    if (!vellumIsDict(v)) return Object.create(null);
    if (!('NS.keys' in v)) return v;
    const keys = ref(v['NS.keys']);
    const values = ref(v['NS.objects']);
    const out = Object.create(null);
    if (!Array.isArray(keys) || !Array.isArray(values)) return out;
    keys.forEach((key, i) => { out[string(key)] = ref(values[i]); });
    return out;
  };
  const className = (value) => {
    const v = ref(value);
    const cls = vellumIsDict(v) ? ref(v.$class) : null;
    return vellumIsDict(cls) && typeof ref(cls.$classname) === 'string' ? ref(cls.$classname) : '';
  };
  return { book: ref(archive.$top.book), ref, string, isList, list, dict, className };
}

// Style runs of an attributed string: unsigned numbers, 7 bits a byte, least
// significant first, read in pairs (length in UTF-16 units, style index).
function vellumRuns(bytes) {
  const numbers = [];
  let value = 0;
  let scale = 1;
  for (const byte of bytes) {
    value += (byte & 127) * scale;
    scale *= 128;
    if ((byte & 128) === 0) {
      numbers.push(value);
      value = 0;
      scale = 1;
    }
  }
  const runs = [];
  let start = 0;
  for (let i = 0; i + 1 < numbers.length; i += 2) {
    runs.push({ start, end: start + numbers[i], style: numbers[i + 1] });
    start += numbers[i];
  }
  return runs;
}

// Positions of the attachment characters that are scene breaks.
function vellumSceneBreaks(archive, attributed, text) {
  const breaks = new Set();
  if (text.indexOf(VELLUM_ATTACHMENT) < 0) return breaks;
  const attributes = archive.ref(attributed.NSAttributes);
  const styles = archive.isList(attributes) ? archive.list(attributes) : [attributes];
  const info = archive.ref(attributed.NSAttributeInfo);
  const runBytes = info instanceof Uint8Array ? info : vellumIsDict(info) ? archive.ref(info['NS.data']) : null;
  const runs = runBytes instanceof Uint8Array ? vellumRuns(runBytes) : [{ start: 0, end: text.length, style: 0 }];
  const isBreak = new Map();
  const styleIsBreak = (index) => {
    if (!isBreak.has(index)) {
      const attachment = index < styles.length ? archive.ref(archive.dict(styles[index]).NSAttachment) : null;
      isBreak.set(index, vellumIsDict(attachment) && archive.className(attachment.NSCell) === VELLUM_BREAK_CELL);
    }
    return isBreak.get(index);
  };
  let run = 0;
  for (let at = text.indexOf(VELLUM_ATTACHMENT); at >= 0; at = text.indexOf(VELLUM_ATTACHMENT, at + 1)) {
    while (run < runs.length && runs[run].end <= at) run++;
    if (run < runs.length && runs[run].start <= at && styleIsBreak(runs[run].style)) breaks.add(at);
  }
  return breaks;
}

function vellumHeading(text, level) {
  return { text, level, bold: false, center: false, size: 0, counted: false };
}

// A chapter's text as paragraphs; a paragraph holding only an ornamental break reads "***".
function vellumTextParagraphs(text, breaks, out) {
  const pieces = [];
  let start = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c === 13 || c === 10 || c === 0x2028 || c === 0x2029) {
      pieces.push([start, i]);
      if (c === 13 && text.charCodeAt(i + 1) === 10) i++;
      start = i + 1;
    }
  }
  if (start < text.length || text.length === 0) pieces.push([start, text.length]);
  for (const [from, to] of pieces) {
    const piece = text.slice(from, to);
    const rest = piece.split(VELLUM_ATTACHMENT).join('');
    let sceneBreak = false;
    if (breaks.size > 0 && rest.length < piece.length) {
      for (let at = piece.indexOf(VELLUM_ATTACHMENT); at >= 0 && !sceneBreak; at = piece.indexOf(VELLUM_ATTACHMENT, at + 1)) {
        sceneBreak = breaks.has(from + at);
      }
    }
    if (sceneBreak && rest.trim() === '') {
      out.push({ text: '***', level: null, bold: false, center: true, size: 0, counted: true });
    } else {
      out.push({ text: rest, level: null, bold: false, center: false, size: 0, counted: true });
    }
  }
}

function vellumWalk(archive) {
  const { book } = archive;
  if (!vellumIsDict(book)) vellumFail();
  const root = archive.ref(book.rootElementContainer);
  if (!vellumIsDict(root)) vellumFail();
  const initialValue = archive.ref(book.initialChapterNumber);
  const initial = typeof initialValue === 'number' && Number.isFinite(initialValue) && initialValue !== 0 ? initialValue : 1;
  const resetValue = archive.ref(book.resetNumberingPerPart);
  const resetPerPart = resetValue === true || (typeof resetValue === 'number' && resetValue !== 0);
  let chapterNumber = initial;
  let partNumber = 1;
  const out = [];
  // Every element is walked once: a children list that holds an ancestor, or one element
  // shared many times, is no book Vellum writes and would loop or walk without end.
  const seen = new Set([root]);
  const frames = [{ items: archive.list(root.children), next: 0, depth: 1 }];
  while (frames.length) {
    const frame = frames[frames.length - 1];
    if (frame.next >= frame.items.length) { frames.pop(); continue; }
    const element = frame.items[frame.next++];
    if (!vellumIsDict(element)) continue;
    if (seen.has(element)) vellumFail();
    seen.add(element);
    if (archive.ref(element.includeInEBook) === false && archive.ref(element.includeInPrint) === false) continue;
    const type = archive.className(element) === 'OGTypedTextElement' ? archive.string(element.typeName) : null;
    const title = archive.string(element.title).trim();
    const depth = frame.depth;
    if (VELLUM_GROUPS.includes(type)) {
      out.push(vellumHeading(title || 'Part ' + partNumber, depth));
      partNumber++;
      if (resetPerPart) chapterNumber = initial;
      frames.push({ items: archive.list(element.children), next: 0, depth: depth + 1 });
      continue;
    }
    if (!VELLUM_STORY.includes(type)) continue;
    let number = null;
    if (type === 'chapter' && archive.ref(element.numbered) !== false) number = chapterNumber++;
    const heading = title || (number !== null ? 'Chapter ' + number : type[0].toUpperCase() + type.slice(1));
    out.push(vellumHeading(heading, depth));
    const attributed = archive.ref(element.text);
    const text = vellumIsDict(attributed) ? archive.string(attributed.NSString) : '';
    const breaks = vellumIsDict(attributed) ? vellumSceneBreaks(archive, attributed, text) : new Set();
    vellumTextParagraphs(text, breaks, out);
    frames.push({ items: archive.list(element.children), next: 0, depth: depth + 1 });
  }
  return out;
}

// The book's story as paragraphs, from its content file as base64 text or bytes.
function vellumParagraphs(content) {
  try {
    const bytes = typeof content === 'string' ? vellumFromBase64(content) : content;
    return vellumWalk(vellumArchive(parseBplist(bytes)));
  } catch (error) {
    throw new Error(VELLUM_UNREADABLE);
  }
}
