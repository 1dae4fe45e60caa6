'use strict';
// Hooks the panel calls for cloud sync, for saving files and for the rules area.

const SHIM_SAVE_FILE_CHUNK = 32768;

const SHIM_DRIVE_APPDATA_SCOPE = 'https://www.googleapis.com/auth/drive.appdata';

// The Drive API's two prefixes on the Drive host the program was given (a
// setting, so tests point it at a fake); none when the page was given none.
function shimDrivePrefixes() {
  const cloud = window.__QB_SHELL__ && window.__QB_SHELL__.settings && window.__QB_SHELL__.settings.cloud;
  const origin = cloud && typeof cloud.driveApiOrigin === 'string' ? cloud.driveApiOrigin : '';
  return origin ? [`${origin}/drive/v3/`, `${origin}/upload/drive/v3/`] : [];
}

function shimInstallCloudHooks() {
  window.quilmoGoogleToken = async ({ interactive = false, scopes = [] } = {}) => {
    if (![].concat(scopes).every((s) => s === SHIM_DRIVE_APPDATA_SCOPE)) throw 'Only Google Drive sync signs in here';
    return shimInvoke('google_token', { interactive: interactive === true });
  };
  window.quilmoForgetGoogleToken = () => shimInvoke('google_forget_token').catch(shimIgnore);
  window.__quilmoSignOut = () => shimInvoke('google_sign_out').catch(shimIgnore);
  window.__quilmoGoogleAccount = () => shimInvoke('google_account');

  window.__quilmoFetch = async (url, { method = 'GET', headers = {}, body } = {}) => {
    const address = String(url);
    const text = body === undefined || body === null ? null : String(body);
    let answer;
    if (shimDrivePrefixes().some((prefix) => address.startsWith(prefix))) {
      const auth = headers && typeof headers.Authorization === 'string' ? headers.Authorization : '';
      const token = auth.startsWith('Bearer ') ? auth.slice('Bearer '.length) : auth;
      answer = await shimInvoke('drive_request', { method, url: address, token, body: text });
    } else {
      answer = await shimInvoke('cloud_request', { method, url: address, headers, body: text });
    }
    const status = answer.status;
    return { ok: status >= 200 && status <= 299, status, text: () => Promise.resolve(answer.body) };
  };

  window.quilmoCloudCode = async ({ place, interactive, url } = {}) => {
    // A sign-in in the background would open the browser out of nowhere.
    if (!interactive) throw 'Sign-in needed';
    return shimInvoke('cloud_sign_in', { url: url('__STATE__'), service: place === 'dropbox' ? 'Dropbox' : 'OneDrive' });
  };

  // The web view saves no clicked download, so the panel's files go through the
  // native Save dialog; answers false when the writer cancelled it.
  window.__quilmoSaveFile = async (name, blob) => {
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let binary = '';
    for (let at = 0; at < bytes.length; at += SHIM_SAVE_FILE_CHUNK) {
      binary += String.fromCharCode.apply(null, bytes.subarray(at, at + SHIM_SAVE_FILE_CHUNK));
    }
    return (await shimInvoke('save_file', { name: String(name), data: btoa(binary) })) === true;
  };

  // The "rules" storage area: the checks' rules kept from the maker's site,
  // loaded and saved whole (its text, or null when never saved).
  window.__quilmoRulesArea = Object.freeze({
    load: () => shimInvoke('ext_storage_load', { area: 'rules' }),
    save: (text) => shimInvoke('ext_storage_save', { area: 'rules', json: String(text) }),
  });

  // A line for the program's log, from the panel's own diagnostics.
  window.__quilmoLog = (line) => shimLogLine(String(line));
}
