'use strict';
// The three places the sync file is kept in, in their fixed order, with the
// local keys and alarms of each, and the one way a place's failure says the
// writer has to sign in again.

const SYNC_FILE_NAME = 'quillbrook-sync.json';

const SYNC_PLACES = Object.freeze([
  Object.freeze({
    place: 'drive', name: 'Google Drive', onKey: 'driveSyncEnabled', statusKey: 'driveStatus',
    pushAlarm: 'quilmoDrivePush', pullAlarm: 'quilmoDrivePull',
  }),
  Object.freeze({
    place: 'dropbox', name: 'Dropbox', onKey: 'dropboxSyncEnabled', statusKey: 'dropboxStatus',
    pushAlarm: 'quilmoDropboxPush', pullAlarm: 'quilmoDropboxPull',
  }),
  Object.freeze({
    place: 'onedrive', name: 'OneDrive', onKey: 'onedriveSyncEnabled', statusKey: 'onedriveStatus',
    pushAlarm: 'quilmoOnedrivePush', pullAlarm: 'quilmoOnedrivePull',
  }),
]);

// The place's row, or none for any other name.
function syncPlaceOf(place) {
  return SYNC_PLACES.find((p) => p.place === place);
}

function syncPlaceName(place) {
  const row = syncPlaceOf(place);
  return row ? row.name : String(place);
}

// A failure that the writer mends by signing in again (a refused or expired
// grant, a missing permission, no token without a window), as against one
// the next round may get past by itself.
class SyncSignInNeeded extends Error {
  constructor(message) {
    super(message);
    this.name = 'SyncSignInNeeded';
  }
}

function syncIsSignInNeeded(e) {
  return e instanceof SyncSignInNeeded;
}

// The text of a failure with every secret in `secrets` (tokens, codes)
// blotted out: services have been known to echo what they were sent, and
// failures end up in the status line, the console and the log.
function syncWithoutSecrets(text, secrets) {
  let out = String(text);
  for (const secret of secrets) {
    if (typeof secret === 'string' && secret.length >= 4) out = out.split(secret).join('[hidden]');
  }
  return out;
}

// A service's words as a failure shows them: the first line, at most 300
// characters (never cutting a character in two).
function syncFirstLine(text) {
  const line = String(text).split(/\r\n|\r|\n/)[0];
  return Array.from(line).slice(0, 300).join('');
}

// The endpoints and public client ids the program was given (its settings),
// or a failure naming the place when the program has none for it.
function syncCloudSettings() {
  const shell = typeof window !== 'undefined' ? window.__QB_SHELL__ : undefined;
  const cloud = shell && shell.settings && shell.settings.cloud;
  return syncIsObj(cloud) ? cloud : {};
}

function syncSetting(name, place) {
  const value = syncCloudSettings()[name];
  if (typeof value !== 'string' || value === '') throw new Error(`Sync with ${syncPlaceName(place)} isn’t set up in this program (no ${name})`);
  return value;
}
