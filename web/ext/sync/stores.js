'use strict';
// Where the sync file lies in each place and how it is found, read, written
// and removed there (`STORES`). Every operation takes the round's context
// (syncPlaceContext). load answers every copy, oldest first, as {ref,
// content}; read answers a copy's content, or none when it is not there;
// create answers where a new copy goes. A content that is not a plain object
// counts as {}; one that did not arrive whole, or is not JSON, fails the
// round, so the shared file is never written from half a read.

const SYNC_DRIVE_LIST_SIZE = 20;

// A copy's content from its text. An empty text is a copy made but not yet
// written (Google Drive makes the file before its first upload).
function syncFileContent(place, text) {
  if (text === '') return {};
  let content;
  try {
    content = syncParseFile(text);
  } catch {
    throw new Error(`the file in ${syncPlaceName(place)} isn’t JSON, so this round stopped; it’s left as it is`);
  }
  return syncIsObj(content) ? content : {};
}

// The copies of a place with one path, as load answers them.
async function syncLoadOne(store, ctx, ref) {
  const content = await store.read(ctx, ref);
  return content === null ? [] : [{ ref, content }];
}

// Drive's list answer as ids, oldest first. The service sorts them already;
// this keeps the order right whatever it did, a copy without a time counting
// as the youngest.
function syncDriveCopies(data) {
  const files = syncIsObj(data) && Array.isArray(data.files) ? data.files : [];
  const copies = files.filter((f) => syncIsObj(f) && typeof f.id === 'string' && f.id !== '').map((f, at) => {
    const time = typeof f.createdTime === 'string' ? Date.parse(f.createdTime) : NaN;
    return { id: f.id, at, time: Number.isFinite(time) ? time : Infinity };
  });
  copies.sort((a, b) => (a.time === b.time ? a.at - b.at : a.time - b.time));
  return copies.map((f) => f.id);
}

const SYNC_DRIVE_STORE = Object.freeze({
  async load(ctx) {
    const base = syncSetting('driveApiOrigin', 'drive');
    const query = new URLSearchParams([
      ['spaces', 'appDataFolder'],
      ['q', `name='${SYNC_FILE_NAME}' and trashed=false`],
      ['fields', 'files(id,createdTime)'],
      ['orderBy', 'createdTime'],
      ['pageSize', String(SYNC_DRIVE_LIST_SIZE)],
    ]);
    const listed = await syncPlaceCall(ctx, 'GET', `${base}/drive/v3/files?${query}`);
    const copies = [];
    for (const id of syncDriveCopies(listed)) copies.push(...await syncLoadOne(SYNC_DRIVE_STORE, ctx, id));
    return copies;
  },
  async read(ctx, id) {
    const base = syncSetting('driveApiOrigin', 'drive');
    const answer = await syncPlaceSend(ctx, 'GET', `${base}/drive/v3/files/${encodeURIComponent(id)}?alt=media`, { allow: [404] });
    return answer.status === 404 ? null : syncFileContent('drive', answer.text);
  },
  async save(ctx, id, content) {
    const base = syncSetting('driveApiOrigin', 'drive');
    await syncPlaceCall(ctx, 'PATCH', `${base}/upload/drive/v3/files/${encodeURIComponent(id)}?uploadType=media`, { json: content });
  },
  async create(ctx) {
    const base = syncSetting('driveApiOrigin', 'drive');
    const made = await syncPlaceCall(ctx, 'POST', `${base}/drive/v3/files?fields=id`, {
      json: { name: SYNC_FILE_NAME, parents: ['appDataFolder'], mimeType: 'application/json' },
    });
    if (!syncIsObj(made) || typeof made.id !== 'string' || made.id === '') throw new Error('Google Drive made the file but named no id for it');
    return made.id;
  },
  async remove(ctx, id) {
    const base = syncSetting('driveApiOrigin', 'drive');
    await syncPlaceCall(ctx, 'DELETE', `${base}/drive/v3/files/${encodeURIComponent(id)}`);
  },
});

const SYNC_DROPBOX_PATH = `/${SYNC_FILE_NAME}`;

const SYNC_DROPBOX_STORE = Object.freeze({
  load: (ctx) => syncLoadOne(SYNC_DROPBOX_STORE, ctx, SYNC_DROPBOX_PATH),
  async read(ctx, path) {
    const content = syncSetting('dropboxContentOrigin', 'dropbox');
    const answer = await syncPlaceSend(ctx, 'POST', `${content}/2/files/download`, {
      headers: { 'Dropbox-API-Arg': JSON.stringify({ path }) }, allow: [409],
    });
    if (answer.status !== 409) return syncFileContent('dropbox', answer.text);
    const summary = syncIsObj(answer.data) && typeof answer.data.error_summary === 'string' ? answer.data.error_summary : '';
    if (summary.includes('not_found')) return null;
    throw new Error(`Dropbox answered 409${summary ? `: ${syncFirstLine(summary)}` : ''}`);
  },
  async save(ctx, path, content) {
    const origin = syncSetting('dropboxContentOrigin', 'dropbox');
    await syncPlaceCall(ctx, 'POST', `${origin}/2/files/upload`, {
      headers: { 'Dropbox-API-Arg': JSON.stringify({ path, mode: 'overwrite', mute: true }) },
      contentType: 'application/octet-stream',
      body: JSON.stringify(content),
    });
  },
  create: async () => SYNC_DROPBOX_PATH,
  async remove(ctx, path) {
    const api = syncSetting('dropboxApiOrigin', 'dropbox');
    await syncPlaceCall(ctx, 'POST', `${api}/2/files/delete_v2`, { json: { path }, allow: [409] });
  },
});

// The Graph item of the file in the app folder.
function syncOnedriveItem() {
  return `${syncSetting('graphOrigin', 'onedrive')}/v1.0/me/drive/special/approot:/${encodeURIComponent(SYNC_FILE_NAME)}`;
}

const SYNC_ONEDRIVE_STORE = Object.freeze({
  load: (ctx) => syncLoadOne(SYNC_ONEDRIVE_STORE, ctx, syncOnedriveItem()),
  async read(ctx, item) {
    const found = await syncPlaceSend(ctx, 'GET', item, { allow: [404] });
    if (found.status === 404) return null;
    const meta = syncIsObj(found.data) ? found.data : {};
    const named = meta['@microsoft.graph.downloadUrl'] !== undefined ? meta['@microsoft.graph.downloadUrl'] : meta['@content.downloadUrl'];
    // A download address carries its own short-lived grant: the token stays here.
    const answer = typeof named === 'string' && named.startsWith('https://')
      ? await syncPlaceSend(ctx, 'GET', named, { anonymous: true })
      : await syncPlaceSend(ctx, 'GET', `${item}:/content`);
    return syncFileContent('onedrive', answer.text);
  },
  async save(ctx, item, content) {
    await syncPlaceCall(ctx, 'PUT', `${item}:/content`, { contentType: 'application/json', body: JSON.stringify(content) });
  },
  create: async () => syncOnedriveItem(),
  async remove(ctx, item) {
    await syncPlaceCall(ctx, 'DELETE', item, { allow: [404] });
  },
});

// `STORES`: the store of each place.
const SYNC_STORES = Object.freeze({ drive: SYNC_DRIVE_STORE, dropbox: SYNC_DROPBOX_STORE, onedrive: SYNC_ONEDRIVE_STORE });
